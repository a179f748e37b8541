// The record reader and the saved lists: any text is refused with a message or read; what is read writes
// back to text that reads as the same value; a stored text that is not a list loads as an empty list and
// is copied aside, unchanged, to its ".corrupt" key.
#include "FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/RecordSerializer.h"
#include "shared/helpers/SerializedList.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace platform;
using Keldo::Helpers::SerializedList;

namespace {
struct Part {
    int8_t small = 0;
    uint32_t count = 0;
    std::string name;
    template <class V>
    void Visit(V& v) {
        v("small", small);
        v("count", count);
        v("name", name);
    }
    bool operator==(const Part&) const = default;
};

// The 64-bit fields expose a writer that goes through double: 9007199254740993 (2^53 + 1), read
// exactly, would be written as 9007199254740992 and fail the comparison.
struct Unit {
    int id = 0;
    int64_t big = 0;
    uint64_t ubig = 0;
    bool on = false;
    float f = 0;
    double d = 0;
    std::vector<float> floats;
    std::array<int, 2> pair{};
    std::vector<Part> parts;
    template <class V>
    void Visit(V& v) {
        v("id", id);
        v("big", big);
        v("ubig", ubig);
        v("on", on);
        v("f", f);
        v("d", d);
        v("floats", floats);
        v("pair", pair);
        v("parts", parts);
    }
    // Compares member by member, so a NaN that was read would count as a change, since NaN differs
    // from itself, while -0 and 0 count as equal.
    bool operator==(const Unit&) const = default;
};

template <class R>
bool Same(const R& a, const R& b) {
    return a == b;
}
// Chosen over the general template for lists, as the more specialised one; only the elements are
// compared.
template <class T>
bool Same(const SerializedList<T>& a, const SerializedList<T>& b) {
    return a.list() == b.list();
}

// The second value is compared with the first, not the written text with the input, so spacing or
// key order may change but no field may.
template <class R>
void RoundTrip(std::string_view text, const char* kind) {
    R value{};
    std::string error;
    if (!FromJson(text, value, &error)) {
        Require(!error.empty(), std::string(kind) + ": refused without a message");
        return;
    }
    std::string written;
    Require(TryToJson(value, written, &error),
            std::string(kind) + ": what was read does not write: " + error);
    R again{};
    Require(FromJson(written, again, &error),
            std::string(kind) + ": what was written does not read: " + error + "\n" + written);
    Require(Same(again, value), std::string(kind) + ": the value changed through its text: " + written);
}

template <class T>
void LoadList(PrefsStore& store, std::string_view text, const char* kind) {
    // Clears what an earlier call left: an old "list.corrupt" could otherwise pass for the copy
    // this Load must make.
    store.DeleteAll();
    store.SetString("list", text);
    SerializedList<T> list;
    list.Load("list");
    Require(store.GetString("list") == text, std::string(kind) + ": Load changed the stored text");
    std::string error;
    SerializedList<T> direct;
    // Parsing the same text directly decides which outcome Load owed: an empty list and a copy, or
    // these very elements.
    if (!FromJson(text, direct, &error)) {
        Require(list.Count() == 0, std::string(kind) + ": an unreadable list loaded elements");
        Require(store.GetString("list.corrupt") == text, std::string(kind) + ": no faithful .corrupt copy");
        return;
    }
    Require(list.list() == direct.list(), std::string(kind) + ": Load read another list");
    // Saved under a second key, so the reload can't simply find the original text again.
    Require(list.Save("again"), std::string(kind) + ": a loaded list does not save");
    SerializedList<T> back;
    back.Load("again");
    Require(back.list() == list.list(), std::string(kind) + ": the list changed through the store");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store and a quiet log, installed as the services the saved lists reach.
    static PrefsStore store = PrefsStore::InMemory();
    static Log log;
    // Holds pointers to the store and log, so both are declared before it; statics are destroyed
    // in reverse order, which ends the scope first.
    static Services services = [] {
        log.SetEcho(false);
        Services s;
        s.prefs = &store;
        s.log = &log;
        return s;
    }();
    static ServicesScope scope(services);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Each shape gets the same text, so one input may be read by some and refused by others.
    RoundTrip<Unit>(text, "Unit");
    RoundTrip<SerializedList<float>>(text, "list of floats");
    RoundTrip<SerializedList<std::string>>(text, "list of strings");
    LoadList<float>(store, text, "list of floats");
    LoadList<std::string>(store, text, "list of strings");
    LoadList<Unit>(store, text, "list of units");
    return 0;
}
