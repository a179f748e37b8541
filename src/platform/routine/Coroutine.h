#pragma once
// The C++20 coroutine library as platform::coro: <coroutine>, or <experimental/coroutine> where the C++
// library has only that (the web build's), whose compiler finds it there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace platform::coro
#endif
