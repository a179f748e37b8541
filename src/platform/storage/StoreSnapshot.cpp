/*
 * Turns a store into lines of text, fills a store from such lines, and tells where two stores
 * differ. Lines escapes each key and text so that a line holds exactly two spaces, and Restore
 * relies on that to split it again. A text longer than kChunk spans several neighbouring lines of
 * the same key, which Restore joins in order. Restore writes to the store as it goes, so a failure
 * leaves the earlier lines' values in place, and keys that no line names are not cleared.
 */
#include "platform/storage/StoreSnapshot.h"
#include "platform/core/FloatChars.h"
#include "platform/storage/PrefsStore.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace platform::StoreSnapshot {

namespace {

using Kind = PrefsStore::Kind;

// Raw bytes of a text written a line each: with escapes the line stays well inside a script line's limit.
constexpr size_t kChunk = 1000;

// Percent escapes for every byte that could end a word or a line, start a comment, or is not plain ASCII;
// "%" alone stands for the empty text.
std::string Escape(std::string_view raw) {
    // Cannot be mistaken for real content, since a percent sign in the raw text is written as %25.
    // For example, "a b%" becomes "a%20b%25".
    if (raw.empty()) return "%";
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : raw) {
        if (c > 0x20 && c < 0x7F && c != '%' && c != '#') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    if (text == "%") return std::string();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // Two digits must follow the percent sign: in "%4" at index 0, 0 + 2 reaches the size 2
        // and the text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // The end check catches a bad second digit: "%4G" parses the 4 and stops one character
        // early.
        if (r.ec != std::errc() || r.ptr != text.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::string FloatText(float f) {
    char buf[32];
    auto r = ToChars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// How a value reads in a message: a text quoted and cut short.
std::string Shown(const PrefsStore& s, const std::string& key) {
    auto kind = s.KindOf(key);
    if (!kind) return "nothing";
    if (*kind == Kind::Int) return "the whole number " + std::to_string(s.GetInt(key));
    if (*kind == Kind::Float) return "the number " + FloatText(s.GetFloat(key));
    std::string text = s.GetString(key);
    return "\"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
}

bool Same(const PrefsStore& a, const PrefsStore& b, const std::string& key) {
    auto kind = a.KindOf(key);
    // A key that one store lacks has an empty kind there, so it differs from any kind in the
    // other; lacking in both counts as the same.
    if (kind != b.KindOf(key)) return false;
    if (!kind) return true;
    if (*kind == Kind::Int) return a.GetInt(key) == b.GetInt(key);
    if (*kind == Kind::Float) {
        float x = a.GetFloat(key), y = b.GetFloat(key);
        // NaN never equals itself, so without the second test two stores that both hold NaN would
        // be reported as different.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    return a.GetString(key) == b.GetString(key);
}

} // namespace

std::vector<std::string> Lines(const PrefsStore& store) {
    std::vector<std::string> lines;
    for (const std::string& key : store.Keys()) {
        const std::string k = Escape(key);
        switch (*store.KindOf(key)) {
        case Kind::Int:
            lines.push_back("int " + k + " " + std::to_string(store.GetInt(key)));
            break;
        case Kind::Float:
            lines.push_back("float " + k + " " + FloatText(store.GetFloat(key)));
            break;
        case Kind::String: {
            const std::string text = store.GetString(key);
            size_t at = 0;
            // Runs at least once, so an empty text still gets its line, with "%" as the value. A
            // text of 2500 bytes gives three lines, of 1000, 1000 and 500 raw bytes.
            do {
                lines.push_back("text " + k + " " + Escape(std::string_view(text).substr(at, kChunk)));
                at += kChunk;
            } while (at < text.size());
            break;
        }
        }
    }
    return lines;
}

bool Restore(PrefsStore& store, const std::vector<std::string>& lines, std::string* error) {
    std::set<std::string> seen;
    std::string last; // the key of the text being continued
    for (size_t n = 0; n < lines.size(); ++n) {
        auto fail = [&](const std::string& why) {
            if (error)
                *error =
                    "save data line " + std::to_string(n + 1) + " ('" + lines[n].substr(0, 60) + "'): " + why;
            return false;
        };
        const std::string& line = lines[n];
        // With no space at all, `b` becomes npos as well, so the next test covers both missing
        // spaces. In "int hp 5", `a` is 3 and `b` is 6, and the key is the 2 characters from index
        // 4.
        size_t a = line.find(' '), b = a == std::string::npos ? a : line.find(' ', a + 1);
        if (b == std::string::npos || line.find(' ', b + 1) != std::string::npos)
            return fail("not '<kind> <key> <value>'");
        const std::string kind = line.substr(0, a);
        auto key = Unescape(std::string_view(line).substr(a + 1, b - a - 1));
        auto value = Unescape(std::string_view(line).substr(b + 1));
        if (!key || !value) return fail("a broken % escape");
        // A text line continues the one before it when the key matches. Any other line in between
        // changes `last`, so a later text line for the earlier key is refused as a duplicate.
        const bool more = kind == "text" && *key == last;
        if (!more && !seen.insert(*key).second) return fail("key '" + *key + "' appears twice");
        bool ok = true;
        if (kind == "int") {
            int32_t v = 0;
            auto r = std::from_chars(value->data(), value->data() + value->size(), v);
            // The value must be used up to its end and fit 32 bits before the store is touched:
            // "12x" and "2147483648" both stop here.
            ok = r.ec == std::errc() && r.ptr == value->data() + value->size() && store.SetInt(*key, v);
        } else if (kind == "float") {
            float v = 0;
            auto r = FromChars(value->data(), value->data() + value->size(), v);
            ok = r.ec == std::errc() && r.ptr == value->data() + value->size() && store.SetFloat(*key, v);
        } else if (kind == "text") {
            ok = store.SetString(*key, more ? store.GetString(*key) + *value : *value);
        } else {
            return fail("no kind '" + kind + "' (int, float or text)");
        }
        if (!ok) return fail("not a value of its kind");
        last = kind == "text" ? *key : std::string();
    }
    return true;
}

std::optional<std::string> FirstDifference(const PrefsStore& a, const std::string& aName, const PrefsStore& b,
                                           const std::string& bName) {
    // The union of both key sets, so a key held by one store alone is compared too. The set's
    // ordering decides which difference counts as the first.
    std::set<std::string> keys;
    for (const auto* s : {&a, &b})
        for (const std::string& key : s->Keys())
            keys.insert(key);
    for (const std::string& key : keys)
        if (!Same(a, b, key))
            return "key '" + key + "' holds " + Shown(a, key) + " in " + aName + " but " + Shown(b, key) +
                   " in " + bName;
    return std::nullopt;
}

} // namespace platform::StoreSnapshot
