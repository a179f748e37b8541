#pragma once
#include "platform/core/DataFile.h"
#include <functional>
#include <string>

// The message of the DataError that `read` throws (a data file refused), or empty when it throws none.
inline std::string DataErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const platform::DataError& e) {
        return e.what();
    }
    return "";
}
