#pragma once
#include "platform/core/Random.h"
#include <stdexcept>
#include <string>
#include <vector>

namespace Keldo::Helpers {

// List conveniences. A list is a std::vector<T> reached through a pointer; a null pointer is a missing list.
struct ListExtensions {
    // The element at an index drawn uniformly from [from, to) with the run's generator; to = -1 stands for
    // the length. A missing or empty list gives T{}. A drawn index outside the list throws std::out_of_range.
    template <class T>
    static T GetRandomElement(const std::vector<T>* list, int from = 0, int to = -1);
};

template <class T>
T ListExtensions::GetRandomElement(const std::vector<T>* list, int from, int to) {
    if (!list || list->empty()) return T{};
    int length = static_cast<int>(list->size());
    int index = platform::Random::Current().Range(from, to == -1 ? length : to);
    if (index < 0 || index >= length)
        throw std::out_of_range("GetRandomElement: index " + std::to_string(index) + " drawn from [" +
                                std::to_string(from) + ", " + std::to_string(to) +
                                ") is outside a collection of " + std::to_string(length));
    return (*list)[static_cast<size_t>(index)];
}

} // namespace Keldo::Helpers
