#pragma once
#include "platform/core/DataFile.h"
#include <initializer_list>
#include <string>

// Checks of the fields of a data file shared by its loaders; each failure is a DataError naming the file,
// the field, what was expected and what was found.
namespace content::fields {

[[noreturn]] void Bad(const platform::DataNode& n, const std::string& expected, const std::string& found);
std::string Text(float v);
float Ranged(const platform::DataNode& n, float lo, float hi);
int RangedInt(const platform::DataNode& n, int lo, int hi);
const platform::DataNode& Sized(const platform::DataNode& n, size_t count);
// A field the loader does not know is a typo: refuse it, naming the fields there are.
void OnlyFields(const platform::DataNode& n, std::initializer_list<const char*> known);

} // namespace content::fields
