// Opening damaged save data: the input is a store file and its write-ahead log (its first four bytes give the
// store file's length, the rest past it is the log), laid in a data folder and opened through the store's
// public interface. A store that opens reads every key as its kind and opens again, after closing, with the
// same keys; one that is refused names why and leaves the store file as it was. The same bytes as the
// analytics file: the sink goes on after whatever the file holds, and its new line reads back.
#include "FuzzCheck.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/storage/PrefsStore.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

using namespace platform;
namespace fs = std::filesystem;

namespace {
const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string tmpl = (fs::temp_directory_path() / "tf-fuzz-store-XXXXXX").string();
        fs::path made = mkdtemp(tmpl.data());
        std::atexit([] { fs::remove_all(Folder()); });
        return made;
    }();
    return folder;
}

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> ReadAll(const PrefsStore& store) {
    std::vector<std::string> seen;
    for (const std::string& key : store.Keys()) {
        auto kind = store.KindOf(key);
        Require(kind.has_value(), "a listed key '" + key + "' has no kind");
        std::string value = *kind == PrefsStore::Kind::Int     ? std::to_string(store.GetInt(key))
                            : *kind == PrefsStore::Kind::Float ? std::to_string(store.GetFloat(key))
                                                               : store.GetString(key);
        seen.push_back(key + "=" + value);
    }
    return seen;
}

void OpenStore(std::string_view db, std::string_view wal) {
    const fs::path dir = Folder() / "store";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / PrefsStore::kFileName;
    Write(file, db);
    if (!wal.empty()) Write(dir / (std::string(PrefsStore::kFileName) + "-wal"), wal);
    std::string error;
    std::vector<std::string> first;
    {
        auto store = PrefsStore::OpenIn(dir, &error);
        if (!store) {
            Require(!error.empty(), "a store refused without a message");
            Require(Read(file) == db, "a refused store file was changed: " + error);
            return;
        }
        first = ReadAll(*store);
    }
    auto again = PrefsStore::OpenIn(dir, &error);
    Require(again.has_value(), "a store that opened does not open again: " + error);
    Require(ReadAll(*again) == first, "a store read other keys the second time it opened");
}

void AppendAnalytics(std::string_view bytes) {
    const fs::path dir = Folder() / "analytics";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / AnalyticsFileSink::kFileName;
    Write(file, bytes);
    {
        AnalyticsFileSink sink(dir);
        sink.LevelStarted(3);
    }
    std::string text = Read(file);
    Require(text.size() > bytes.size() && text.back() == '\n', "the analytics file got no whole new line");
    size_t start = text.rfind('\n', text.size() - 2);
    std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
    last.pop_back();
    auto j = Json::Parse(last);
    Require(j && j->Get("seq") && j->Get("seq")->IsInteger() && j->Get("seq")->AsInt() >= 1,
            "the analytics line written after the file's bytes does not read back: " + last);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A quiet log as the services the store and the sink report to.
    static Log log;
    static Services services = [] {
        log.SetEcho(false);
        Services s;
        s.log = &log;
        return s;
    }();
    static ServicesScope scope(services);
    if (size < 4) return 0;
    size_t length = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8 |
                    static_cast<size_t>(data[2]) << 16 | static_cast<size_t>(data[3]) << 24;
    std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
    length = std::min(length, rest.size());
    OpenStore(rest.substr(0, length), rest.substr(length));
    AppendAnalytics(rest.substr(0, std::min<size_t>(length, 8192)));
    return 0;
}
