/*
 * Reads JSON data files and hands out checked nodes whose errors say which field of which file is
 * wrong. Load resolves the root folder, reads the bytes through ReadRegularFile and passes them to
 * Parse, which wraps the JSON in a DataNode with an empty path. Each lookup by key or index then
 * returns a child with its own copy of the value and a longer path. The set root and the kept
 * files are shared by the whole program, so SetRoot and KeepLoaded change later loads but not
 * nodes already handed out.
 */
#include "platform/core/DataFile.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// A value as written, cut short so a huge one does not flood the message.
std::string Shown(const Json& value) {
    std::string text = value.Dump();
    return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}
} // namespace

DataNode::DataNode(Json value, std::string file, std::string path)
    : value_(std::move(value)), file_(std::move(file)), path_(std::move(path)) {
}

// An empty path means the top of the file, so only the file is named; otherwise the result reads
// like "data/a.json: field 'units[2].speed'".
std::string DataNode::Where() const {
    return file_ + (path_.empty() ? "" : ": field '" + path_ + "'");
}

void DataNode::Fail(std::string_view expected) const {
    throw DataError(Where() + ": expected " + std::string(expected) + ", found " + ToString(value_.kind()));
}

// Keys() throws first when this node is not an object, so a list or a number here is reported as
// the wrong kind.
void DataNode::OnlyFields(std::initializer_list<std::string_view> known) const {
    for (const std::string& k : Keys())
        if (std::find(known.begin(), known.end(), k) == known.end()) {
            std::string list;
            for (std::string_view f : known)
                list += (list.empty() ? "" : ", ") + std::string(f);
            throw DataError(Where() + ": expected only the fields " + list + ", found '" + k + "'");
        }
}

// Joins the key to the path with a dot, so "speed" under "units[2]" becomes "units[2].speed". The
// child copies its whole subtree, so keep the node when reading several fields from a large
// object.
DataNode DataNode::operator[](std::string_view key) const {
    if (!value_.IsObject()) Fail("an object");
    auto v = value_.Get(key);
    std::string p = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    // Uses p and not Where(), which would name the parent instead of the absent field. A member
    // that is present but null passes here and fails later in the typed accessor.
    if (!v) throw DataError(file_ + ": field '" + p + "' is missing");
    return DataNode(*v, file_, p);
}

DataNode DataNode::operator[](size_t index) const {
    if (!value_.IsArray()) Fail("an array");
    std::string p = path_ + "[" + std::to_string(index) + "]";
    // Json::At returns null for a bad index, so without this check a short array would be reported
    // as holding a null.
    if (index >= value_.Size()) throw DataError(file_ + ": field '" + p + "' is missing");
    return DataNode(value_.At(index), file_, p);
}

size_t DataNode::Size() const {
    if (!value_.IsArray() && !value_.IsObject()) Fail("an array");
    return value_.Size();
}

size_t DataNode::SizeAtMost(size_t max) const {
    if (!value_.IsArray()) Fail("an array");
    if (value_.Size() > max)
        throw DataError(Where() + ": expected at most " + std::to_string(max) + " entries, found " +
                        std::to_string(value_.Size()));
    return value_.Size();
}

std::vector<std::string> DataNode::Keys() const {
    if (!value_.IsObject()) Fail("an object");
    return value_.Keys();
}

float DataNode::Float() const {
    if (!value_.IsNumber()) Fail("a number");
    double v = value_.AsDouble();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. A value
    // such as 1e39 fits a double but not a float, and casting it would be undefined.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
        throw DataError(Where() + ": " + Shown(value_) +
                        " is out of range (expected a number from -3.4e38 to 3.4e38)");
    return static_cast<float>(v);
}
int DataNode::Int() const {
    if (!value_.IsInteger()) Fail("an integer");
    int64_t v = value_.AsInt();
    // Compared while still 64 bits wide, since 3000000000 would change its value in the cast.
    // Json::AsInt clamps larger unsigned numbers to the int64 maximum, which is still refused
    // here.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DataError(Where() + ": " + Shown(value_) + " is out of range (expected an integer from " +
                        std::to_string(std::numeric_limits<int>::min()) + " to " +
                        std::to_string(std::numeric_limits<int>::max()) + ")");
    return static_cast<int>(v);
}
bool DataNode::Bool() const {
    if (!value_.IsBool()) Fail("true or false");
    return value_.AsBool();
}
std::string DataNode::String() const {
    if (!value_.IsString()) Fail("a string");
    return value_.AsString();
}
Vector3 DataNode::Vec3() const {
    if (!value_.IsArray() || value_.Size() != 3) Fail("an array of three numbers");
    // Elements are read through operator[], so a bad one is named by its own path, such as
    // "pos[1]".
    return {(*this)[size_t{0}].Float(), (*this)[size_t{1}].Float(), (*this)[size_t{2}].Float()};
}
Color DataNode::Colour() const {
    if (value_.IsString()) {
        std::string s = value_.AsString();
        // The digits are checked before std::stoul sees them, because it would accept leading
        // spaces or a sign and throws its own exception type on text it cannot read.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // "#ff800080" gives rgb 0xff8000 and alpha 0x80 / 255, about 0.5; the seven-character
            // form is opaque.
            uint32_t rgb = static_cast<uint32_t>(std::stoul(s.substr(1, 6), nullptr, 16));
            float a =
                s.size() == 9 ? static_cast<float>(std::stoul(s.substr(7, 2), nullptr, 16)) / 255.0f : 1.0f;
            return Color::FromHex(rgb, a);
        }
        // Fail does not return, so a malformed string never reaches the array branch below.
        Fail("a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    if (value_.IsArray() && (value_.Size() == 3 || value_.Size() == 4)) {
        // Components are taken as written, with no scaling or clamping; three of them leave alpha
        // at 1.
        Color c{(*this)[size_t{0}].Float(), (*this)[size_t{1}].Float(), (*this)[size_t{2}].Float(), 1.0f};
        if (value_.Size() == 4) c.a = (*this)[size_t{3}].Float();
        return c;
    }
    Fail("a colour \"#rrggbb\" or [r, g, b, a]");
}

// The fallback covers only an absent field. One that is present with the wrong kind, null
// included, still throws. Has is false on a node that is not an object, so that yields the
// fallback as well. The three overloads below work the same way.
float DataNode::Float(std::string_view key, float fallback) const {
    return Has(key) ? (*this)[key].Float() : fallback;
}
int DataNode::Int(std::string_view key, int fallback) const {
    return Has(key) ? (*this)[key].Int() : fallback;
}
bool DataNode::Bool(std::string_view key, bool fallback) const {
    return Has(key) ? (*this)[key].Bool() : fallback;
}
std::string DataNode::String(std::string_view key, std::string fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
}

namespace DataFiles {
namespace {
// A function-local static is built on first use, so it is ready even when called during static
// initialisation elsewhere.
std::filesystem::path& RootSlot() {
    static std::filesystem::path root;
    return root;
}
// The files kept by KeepLoaded, by their name under the root.
struct KeptFiles {
    bool on = false;
    std::map<std::string, DataNode> files;
    // Runs on for the life of the program; neither SetRoot nor KeepLoaded resets it.
    size_t diskReads = 0;
};
KeptFiles& Kept() {
    static KeptFiles kept;
    return kept;
}

// The whole of a regular file, read in pieces up to the bound. The file is opened without waiting, so a
// pipe with no writer is named instead of hanging the program, and only then checked for what it is.
std::string ReadRegularFile(const std::filesystem::path& path, const std::string& shown) {
    const std::string where = " (looked in " + path.string() + ")";
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw DataError(shown + ": cannot open the file" + where);
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) throw DataError(shown + ": cannot read the file" + where);
    if (S_ISDIR(st.st_mode)) throw DataError(shown + ": is a folder, not a data file" + where);
    if (!S_ISREG(st.st_mode))
        throw DataError(shown + ": is not a regular file (a device, pipe or socket)" + where);
    // Refuses an oversized file before any of it is read.
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize)
        throw DataError(shown + ": the file is larger than " + std::to_string(kMaxFileSize >> 20) + " MB");
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw DataError(shown + ": cannot read the file" + where);
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same bound.
        if (text.size() > kMaxFileSize)
            throw DataError(shown + ": the file is larger than " + std::to_string(kMaxFileSize >> 20) +
                            " MB");
    }
    return text;
}
} // namespace

void SetRoot(std::filesystem::path root) {
    RootSlot() = std::move(root);
    // Kept files are keyed by relative name alone, so entries from the old root would otherwise
    // answer for the new one.
    Kept().files.clear();
}

std::vector<std::pair<std::string, std::filesystem::path>> Places() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("TF_DATA_DIR"); env && *env) return {{"TF_DATA_DIR", env}};
    std::vector<std::pair<std::string, fs::path>> places;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Two parent steps lead from /opt/g/bin/x to /opt/g. If the link cannot be read, this place is
    // left out.
    if (!ec) places.emplace_back("the installed data", exe.parent_path().parent_path() / TF_INSTALLED_DATA);
    places.emplace_back("the source tree", TF_SOURCE_DATA);
    return places;
}

std::filesystem::path Root() {
    // A set root is returned without checking that it exists; a wrong one shows up when a file
    // fails to open. Setting an empty path brings back the search.
    if (!RootSlot().empty()) return RootSlot();
    auto places = Places();
    std::string looked;
    for (const auto& [what, path] : places) {
        std::error_code ec;
        // The error code form makes an unreadable path count as no folder instead of throwing a
        // filesystem error.
        if (std::filesystem::is_directory(path, ec)) return path;
        looked += (looked.empty() ? "" : ", ") + what + " " + path.string();
    }
    throw DataError("the game's data folder is missing: looked in " + looked +
                    " (set TF_DATA_DIR to the folder that holds the data files)");
}

void KeepLoaded(bool keep) {
    Kept().on = keep;
    if (!keep) Kept().files.clear();
}

size_t DiskReads() {
    return Kept().diskReads;
}

DataNode Load(const std::string& relative) {
    KeptFiles& kept = Kept();
    if (kept.on) {
        auto it = kept.files.find(relative);
        if (it != kept.files.end()) return it->second;
    }
    std::string shown = "data/" + relative;
    ++kept.diskReads;
    DataNode node = Parse(ReadRegularFile(Root() / relative, shown), shown);
    // Reached only after a successful parse, so a file that failed is read again next time.
    if (kept.on) kept.files.emplace(relative, node);
    return node;
}

DataNode Parse(std::string_view text, const std::string& shown) {
    std::string err;
    auto j = Json::Parse(text, &err);
    if (!j) throw DataError(shown + ": not valid JSON: " + err);
    return DataNode(*j, shown);
}
} // namespace DataFiles

} // namespace platform
