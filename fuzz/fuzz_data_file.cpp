// The data-file loader: any text is refused with a DataError or read, and every accessor on every node
// either throws a DataError or returns a value in its kind's range.
#include "FuzzCheck.h"
#include "platform/core/DataFile.h"
#include <cmath>
#include <cstdint>
#include <string_view>

using namespace platform;

namespace {
template <class F>
void Try(F&& read) {
    try {
        read();
    } catch (const DataError&) {
    }
}

void Walk(const DataNode& node) {
    Try([&] { Require(std::isfinite(node.Float()), node.path() + ": Float() is not finite"); });
    Try([&] { (void)node.Int(); });
    Try([&] { (void)node.Bool(); });
    Try([&] { (void)node.String(); });
    Try([&] {
        Vector3 v = node.Vec3();
        Require(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z), node.path() + ": Vec3");
    });
    Try([&] { (void)node.Colour(); });
    Try([&] { (void)node.Float("length", 1); });
    Try([&] { (void)node.Int("count", 0); });
    Try([&] { (void)node[size_t{3}]; });
    Try([&] { (void)node["name"]; });
    if (node.json().IsArray()) {
        for (size_t i = 0; i < node.Size(); ++i)
            Walk(node[i]);
    } else if (node.json().IsObject()) {
        for (const std::string& key : node.Keys())
            Walk(node[key]);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Walk(DataFiles::Parse(text, "data/fuzz.json"));
    } catch (const DataError&) {
    }
    return 0;
}
