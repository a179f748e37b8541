#pragma once
#include "shared/helpers/ListExtensions.h"
#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Keldo::Helpers {

// Array conveniences. An array is a std::vector<T> reached through a pointer; a null pointer is a missing
// array, which every operation here leaves alone. Refused indices throw std::out_of_range and change nothing.
struct ArrayExtensions {
    // Grows the array by one. index -1 appends value; 0 up to the old length inserts it there; any other
    // negative index leaves a default element at the end (value dropped); above the old length is refused.
    template <class T>
    static void Add(std::vector<T>* array, std::type_identity_t<T> value, int index = -1);
    // Removes the element at index, keeping the others in order; an index at or past the end removes the
    // last. A one-element array becomes empty whatever the index; otherwise a negative index is refused.
    template <class T>
    static void Remove(std::vector<T>* array, int index);
    // Exchanges two elements; nothing when either index is outside the array.
    template <class T>
    static void Swap(std::vector<T>* array, int from, int to);
    // As ListExtensions::GetRandomElement.
    template <class T>
    static T GetRandomElement(const std::vector<T>* array, int from = 0, int to = -1) {
        return ListExtensions::GetRandomElement(array, from, to);
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* array) {
        return !array || array->empty();
    }
};

template <class T>
void ArrayExtensions::Add(std::vector<T>* array, std::type_identity_t<T> value, int index) {
    if (!array) return;
    int oldLength = static_cast<int>(array->size());
    if (index > oldLength)
        throw std::out_of_range("ArrayExtensions::Add: index " + std::to_string(index) +
                                " is above the array's length " + std::to_string(oldLength));
    if (index == -1)
        array->push_back(std::move(value));
    else if (index >= 0)
        array->insert(array->begin() + index, std::move(value));
    else
        array->emplace_back();
}

template <class T>
void ArrayExtensions::Remove(std::vector<T>* array, int index) {
    if (!array || array->empty()) return;
    if (array->size() == 1) {
        *array = std::vector<T>();
        return;
    }
    if (index < 0)
        throw std::out_of_range("ArrayExtensions::Remove: index " + std::to_string(index) + " is negative");
    size_t i = std::min(static_cast<size_t>(index), array->size() - 1);
    std::rotate(array->begin() + static_cast<std::ptrdiff_t>(i),
                array->begin() + static_cast<std::ptrdiff_t>(i) + 1, array->end());
    array->pop_back();
}

template <class T>
void ArrayExtensions::Swap(std::vector<T>* array, int from, int to) {
    if (!array) return;
    int length = static_cast<int>(array->size());
    if (from < 0 || to < 0 || from >= length || to >= length) return;
    T held = std::move((*array)[static_cast<size_t>(from)]);
    (*array)[static_cast<size_t>(from)] = std::move((*array)[static_cast<size_t>(to)]);
    (*array)[static_cast<size_t>(to)] = std::move(held);
}

} // namespace Keldo::Helpers
