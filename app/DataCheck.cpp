/*
 * Walks every key of a save store and reports values the game's data does not allow, without
 * changing the store. FromData first gathers the limits from the tuning, stat, card and shop data;
 * Problems then applies the rules that fit each key's name and kind. Whole numbers go through one
 * range check, balances are parsed as decimal text, and text that looks like JSON must parse, with
 * the card list checked entry by entry. Findings add up, so one bad key does not hide the next.
 */
#include "DataCheck.h"
#include "content/GameTuning.h"
#include "content/ShopData.h"
#include "game/cards/Card.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/stats/StatTypes.h"
#include "platform/core/Json.h"
#include "platform/storage/PrefsStore.h"
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>

namespace {

// Searching backwards from position 0 can match only at the start, so the rest of a long key is
// not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

std::string Range(int64_t lo, int64_t hi) {
    return std::to_string(lo) + " to " + std::to_string(hi);
}

} // namespace

DataCheck::Limits DataCheck::Limits::FromData() {
    Limits limits;
    limits.levelCountOfGame = content::GameTuning::Load().levelCountOfGame;
    const auto stats = content::LoadStats();
    for (const Keldo::Stats::Stat& stat : stats->stats)
        limits.statMaxLevels[Keldo::Stats::ToString(stat.statType)] = stat.MaxLevel();
    auto cards = content::LoadCards();
    const content::ShopTuning shop = content::LoadShopTuning();
    limits.cardDatabase = cards->Name();
    // Pushed in id order, since Problems uses a card's id as the index into this list.
    for (int id = 0; id < cards->CardCount(); ++id)
        limits.cardMaxLevels.push_back(
            Keldo::Cards::Card::MaxLevel(shop.neededCardCountsPerRarity, *cards->GetCard(id)));
    return limits;
}

std::vector<std::string> DataCheck::Problems(const platform::PrefsStore& store, const Limits& limits) {
    using Kind = platform::PrefsStore::Kind;
    std::vector<std::string> out;
    // Call it only with a key the store holds, as the kind is dereferenced unchecked; the loop
    // below takes its keys from the store itself. A value of another kind is reported once and not
    // compared with the range.
    auto intIn = [&](const std::string& key, int64_t lo, int64_t hi) {
        if (store.KindOf(key) != Kind::Int) {
            out.push_back(key + ": stored as " + platform::ToString(*store.KindOf(key)) +
                          ", not as a whole number");
            return;
        }
        int v = store.GetInt(key);
        if (v < lo || v > hi) out.push_back(key + ": " + std::to_string(v) + " is outside " + Range(lo, hi));
    };
    const std::string cards = limits.cardDatabase;
    for (const std::string& key : store.Keys()) {
        // Comes before the other rules, so a kept-aside balance is not also judged as a live one.
        if (key.find(".corrupt") != std::string::npos) {
            out.push_back(key + ": a value that could not be read was kept aside here");
            continue;
        }
        if (StartsWith(key, "Currency_")) {
            if (store.KindOf(key) != Kind::String) {
                out.push_back(key + ": stored as " + platform::ToString(*store.KindOf(key)) +
                              ", not as the decimal text a balance is kept in; the game reads it as 0");
                continue;
            }
            std::string text = store.GetString(key);
            int64_t v = 0;
            // Text that is empty, has trailing characters ("12a") or exceeds 64 bits ends up in
            // the first message; only a fully read number is tested for its sign.
            auto r = std::from_chars(text.data(), text.data() + text.size(), v);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size())
                out.push_back(key + ": the balance \"" + text + "\" is not a whole number");
            else if (v < 0)
                out.push_back(key + ": the balance " + text + " is negative");
            continue;
        }
        if (key == "lastPlayedLevel") intIn(key, 1, limits.levelCountOfGame);
        if (key == "fakeLevel") intIn(key, 1, SaveLoadManager::kMaxDisplayedLevel);
        if (key == "incremental1") intIn(key, 0, 8);
        if (key == "incremental2" || key == "incremental3")
            intIn(key, 0, SaveLoadManager::kMaxIncrementalLevel);
        // Drops the five characters of "Stat_", so "Stat_Attack" looks up "Attack". A stat name
        // without a limit is passed over.
        if (StartsWith(key, "Stat_"))
            if (auto stat = limits.statMaxLevels.find(key.substr(5)); stat != limits.statMaxLevels.end())
                intIn(key, 0, stat->second);
        if (!cards.empty() && (key == cards + SaveLoadManager::boughtCards + "count" ||
                               key == cards + SaveLoadManager::boughtCards + "level"))
            intIn(key, 0, Keldo::Cards::Card::kMaxCount);
        // Lists and records are stored as JSON text.
        if (store.KindOf(key) != Kind::String) continue;
        std::string text = store.GetString(key);
        // The empty test guards front(), which is undefined on an empty string. Text with another
        // first character is taken as plain text and not parsed.
        if (text.empty() || (text.front() != '[' && text.front() != '{')) continue;
        const std::optional<platform::Json> json = platform::Json::Parse(text);
        if (!json) {
            out.push_back(key + ": the stored list or record does not read back as JSON");
            continue;
        }
        if (cards.empty() || key != cards + SaveLoadManager::cardLevels || !json->IsObject()) continue;
        const std::optional<platform::Json> list = json->Get("list");
        if (!list || !list->IsArray()) continue;
        // The card list: one entry per card, each level and count within what the card can reach.
        for (size_t k = 0; k < list->Size(); ++k) {
            const platform::Json entry = list->At(k);
            // A missing or non-integer field becomes INT64_MIN, which lies below every lower bound
            // here, so the range tests report it without a case of their own.
            auto field = [&](const char* name) -> int64_t {
                std::optional<platform::Json> v = entry.IsObject() ? entry.Get(name) : std::nullopt;
                return v && v->IsInteger() ? v->AsInt() : INT64_MIN;
            };
            const std::string where = key + ": entry " + std::to_string(k);
            const int64_t id = field("id"), level = field("level"), count = field("count");
            if (id < 0 || id >= static_cast<int64_t>(limits.cardMaxLevels.size())) {
                out.push_back(where + " names card " + (id == INT64_MIN ? "(none)" : std::to_string(id)) +
                              ", not one of the " + std::to_string(limits.cardMaxLevels.size()) + " cards");
                // Without a valid id there is no highest level to compare with, so the entry's
                // other fields are skipped.
                continue;
            }
            const int maxLevel = limits.cardMaxLevels[static_cast<size_t>(id)];
            if (level < 0 || level > maxLevel)
                out.push_back(where + " (card " + std::to_string(id) + "): level " + std::to_string(level) +
                              " is outside " + Range(0, maxLevel));
            if (count < 0 || count > Keldo::Cards::Card::kMaxCount)
                out.push_back(where + " (card " + std::to_string(id) + "): count " + std::to_string(count) +
                              " is outside " + Range(0, Keldo::Cards::Card::kMaxCount));
        }
    }
    return out;
}
