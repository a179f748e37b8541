#pragma once
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace Keldo::Helpers {

// A fixed-length array that can be authored as a tuning value (an array of arrays, say). Serialized by
// the record serializer as {"array":[...]}; never written to the store. A bad index throws
// std::out_of_range.
template <class T>
class SerializedArray {
public:
    SerializedArray() = default;
    // `length` elements, each at its default value.
    explicit SerializedArray(int length) : array_(length > 0 ? static_cast<size_t>(length) : 0) {}

    int Length() const { return static_cast<int>(array_.size()); }

    typename std::vector<T>::reference operator[](int index) { return array_[Checked(index)]; }
    typename std::vector<T>::const_reference operator[](int index) const { return array_[Checked(index)]; }

    operator std::vector<T>&() { return array_; }
    operator const std::vector<T>&() const { return array_; }
    std::vector<T>& array() { return array_; }
    const std::vector<T>& array() const { return array_; }

    // The text of the array kind itself, e.g. "int[]", not a list of the elements.
    std::string ToString() const {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return std::string(status == 0 && name ? name.get() : typeid(T).name()) + "[]";
    }

    template <class V>
    void Visit(V& v) {
        v("array", array_);
    }

private:
    size_t Checked(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= array_.size())
            throw std::out_of_range("SerializedArray: index " + std::to_string(index) +
                                    " is out of range (length " + std::to_string(array_.size()) + ")");
        return static_cast<size_t>(index);
    }

    std::vector<T> array_;
};

} // namespace Keldo::Helpers
