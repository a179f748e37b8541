#pragma once
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/RecordSerializer.h"
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Keldo::Helpers {

// A growable list kept in the store as one compact JSON text, {"list":[...]}, under a key of the caller's.
// Copies of a wrapper, and a wrapper built from a shared list, all see the same list. Elements are what the
// record serializer writes: bools, numbers, strings, records. A bad index throws std::out_of_range.
template <class T>
class SerializedList {
public:
    SerializedList() : list_(std::make_shared<std::vector<T>>()) {}
    // Wraps the given list itself (not a copy); a null pointer gets a new empty list.
    explicit SerializedList(std::shared_ptr<std::vector<T>> _list)
        : list_(_list ? std::move(_list) : std::make_shared<std::vector<T>>()) {}

    int Count() const { return static_cast<int>(list_->size()); }
    void Add(T item) { list_->push_back(std::move(item)); }

    typename std::vector<T>::reference operator[](int index) { return (*list_)[Checked(index)]; }
    typename std::vector<T>::const_reference operator[](int index) const { return (*list_)[Checked(index)]; }

    operator std::vector<T>&() { return *list_; }
    operator const std::vector<T>&() const { return *list_; }
    std::vector<T>& list() { return *list_; }
    const std::vector<T>& list() const { return *list_; }

    // Stores this wrapper's JSON text under `keyword`. A list that could not be read back (a real that is
    // not finite, a string that is not valid UTF-8) is refused with a logged message and the stored value
    // kept; false then, or when the store could not commit it.
    bool Save(const std::string& keyword) const {
        std::string text, error;
        if (!platform::TryToJson(*this, text, &error)) {
            platform::Log::Error("SerializedList: not saving the list under '" + keyword + "': " + error +
                                 "; the stored value is kept");
            return false;
        }
        return platform::PrefsStore::Current().SetString(keyword, text);
    }

    // Takes the list stored under `keyword`, or a new empty list when the key is absent. Text that is not
    // a saved list is logged and copied aside to a backup key; the wrapper then gets an empty list and
    // the key keeps its text.
    void Load(const std::string& keyword) {
        auto& store = platform::PrefsStore::Current();
        SerializedList loaded;
        if (store.HasKey(keyword)) {
            std::string error = "it is not a text value";
            bool ok = store.KindOf(keyword) == platform::PrefsStore::Kind::String &&
                      platform::FromJson(store.GetString(keyword), loaded, &error);
            if (!ok) {
                loaded = SerializedList();
                ReportUnreadable(keyword, error);
            }
        }
        list_ = loaded.list_;
    }

    static bool SaveStatic(const SerializedList& list, const std::string& keyword) {
        return list.Save(keyword);
    }
    // Replaces the caller's wrapper with a new one read as Load does.
    static void LoadStatic(SerializedList& list, const std::string& keyword) {
        SerializedList loaded;
        loaded.Load(keyword);
        list = loaded;
    }

    template <class V>
    void Visit(V& v) {
        v("list", *list_);
    }

private:
    size_t Checked(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= list_->size())
            throw std::out_of_range("SerializedList: index " + std::to_string(index) +
                                    " is out of range (count " + std::to_string(list_->size()) + ")");
        return static_cast<size_t>(index);
    }

    static void ReportUnreadable(const std::string& keyword, const std::string& error);

    std::shared_ptr<std::vector<T>> list_;
};

namespace detail {

// Copies the value under `key` to a free backup key: key + ".corrupt", then ".corrupt2", ".corrupt3", ...;
// a backup that already holds the same value is reused. Returns the backup key, or nothing on failure.
inline std::optional<std::string> BackUpStoredValue(const std::string& key) {
    using Kind = platform::PrefsStore::Kind;
    auto& store = platform::PrefsStore::Current();
    auto kind = store.KindOf(key);
    if (!kind) return std::nullopt;
    auto same = [&](const std::string& other) {
        if (store.KindOf(other) != kind) return false;
        switch (*kind) {
        case Kind::Int:
            return store.GetInt(other) == store.GetInt(key);
        case Kind::Float:
            return store.GetFloat(other) == store.GetFloat(key);
        case Kind::String:
            return store.GetString(other) == store.GetString(key);
        }
        return false;
    };
    auto copy = [&](const std::string& to) {
        switch (*kind) {
        case Kind::Int:
            return store.SetInt(to, store.GetInt(key));
        case Kind::Float:
            return store.SetFloat(to, store.GetFloat(key));
        case Kind::String:
            return store.SetString(to, store.GetString(key));
        }
        return false;
    };
    for (int n = 1; n <= 1000; ++n) {
        std::string candidate = key + ".corrupt" + (n == 1 ? std::string() : std::to_string(n));
        if (!store.HasKey(candidate)) return copy(candidate) ? std::optional(candidate) : std::nullopt;
        if (same(candidate)) return candidate;
    }
    return std::nullopt;
}

} // namespace detail

template <class T>
void SerializedList<T>::ReportUnreadable(const std::string& keyword, const std::string& error) {
    auto backup = detail::BackUpStoredValue(keyword);
    std::string kept = backup ? "it is kept under '" + keyword + "' and copied to '" + *backup + "'"
                              : "it is kept under '" + keyword + "' (copying it aside failed)";
    platform::Log::Error("SerializedList: the value under '" + keyword + "' is not a saved list (" + error +
                         "); loaded an empty list instead; " + kept);
}

} // namespace Keldo::Helpers
