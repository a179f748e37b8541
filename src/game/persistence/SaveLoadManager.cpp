/*
 * Maps the game's progress onto single keys of the current preferences store, and keeps no values
 * in memory between calls. The helpers at the top supply defaults and the text form of 64-bit
 * numbers. The public methods add key names, bounds and the meaning of a missing key. Records with
 * several fields are written key by key, so a caller that needs all or none of them must hold the
 * batch from Group around the calls. The key strings are the save format: renaming one makes
 * progress already stored under it read as its default.
 */
#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include <algorithm>
#include <charconv>

namespace {

// Asks for the current store on each call instead of keeping a reference, so a change of the
// current store takes effect with the next read or write.
platform::PrefsStore& Store() {
    return platform::PrefsStore::Current();
}

int GetInt(const std::string& key, int def = 0) {
    return Store().GetInt(key, def);
}
bool SetInt(const std::string& key, int value) {
    return Store().SetInt(key, value);
}
float GetFloat(const std::string& key, float def = 0) {
    return Store().GetFloat(key, def);
}
bool SetFloat(const std::string& key, float value) {
    return Store().SetFloat(key, value);
}
bool Has(const std::string& key) {
    return Store().HasKey(key);
}

bool SetLong(const std::string& key, int64_t value) {
    return Store().SetString(key, std::to_string(value));
}

// 64-bit values are kept as decimal text; text that is not a number gives the default.
int64_t GetLong(const std::string& key, int64_t def) {
    // The default goes in as text, so a missing key takes the same path as a stored one: a default
    // of -1 becomes "-1" and is parsed back to -1.
    std::string text = Store().GetString(key, std::to_string(def));
    int64_t value = 0;
    auto end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    // Both tests are needed. Parsing stops at the first character that is not a digit without
    // reporting an error, so "12x" would pass as 12 if the end were not compared. Empty text and
    // numbers too large for 64 bits show up in the error code.
    if (r.ec != std::errc() || r.ptr != end) {
        platform::Log::Warning("SaveLoadManager: the value under '" + key + "' is not a whole number (\"" +
                               text + "\"); using " + std::to_string(def));
        return def;
    }
    return value;
}

// Indexed by upgrade id. The id checks below use the literal 3, so they must change together with
// this list.
const char* const kIncremental[] = {"incremental1", "incremental2", "incremental3"};

bool IsLeapYear(int y) {
    // 2024 and 2000 are leap years, 1900 is not.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool IsRealDate(const SaveLoadManager::Date& d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes the table in the next step.
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    // February 2024 gets 28 + 1 = 29 days, so the 29th passes; in 2023 it is refused.
    int days = kDays[d.month - 1] + (d.month == 2 && IsLeapYear(d.year) ? 1 : 0);
    return d.day <= days;
}

} // namespace

// Keep the result in a named variable for as long as the writes go on. A discarded result is
// destroyed at once, and later writes are then no longer grouped.
platform::PrefsStore::Batch SaveLoadManager::Group() {
    return platform::PrefsStore::Batch(Store());
}

bool SaveLoadManager::SetLastPlayedLevel(int i) {
    return SetInt("lastPlayedLevel", i);
}
int SaveLoadManager::GetLastPlayedLevel() {
    return GetInt("lastPlayedLevel", 1);
}
// Builds on the bounded read: the first call stores 2, and a stored -5 counts as 1 and also
// becomes 2. At the maximum the same value is written again.
bool SaveLoadManager::IncreaseFakeLevel() {
    return SetInt("fakeLevel", std::min(GetFakeLevel() + 1, kMaxDisplayedLevel));
}
// Bounding the value here, on reading, is what keeps the + 1 in IncreaseFakeLevel from
// overflowing.
int SaveLoadManager::GetFakeLevel() {
    return std::clamp(GetInt("fakeLevel", 1), 1, kMaxDisplayedLevel);
}

// An id outside 0 to 2 reads as 0, the same as an upgrade never raised; the test runs before the
// list is indexed.
int SaveLoadManager::GetIncrementalLevel(int id) {
    return id >= 0 && id < 3 ? std::clamp(GetInt(kIncremental[id]), 0, kMaxIncrementalLevel) : 0;
}

// A bad id stops at the first tests and writes nothing. At the maximum the level is stored
// unchanged, so true means the write was taken, not that the level grew.
bool SaveLoadManager::IncreaseIncrementalLevel(int id) {
    return id >= 0 && id < 3 &&
           SetInt(kIncremental[id], std::min(GetIncrementalLevel(id) + 1, kMaxIncrementalLevel));
}

bool SaveLoadManager::IncrementalLevelZero() {
    // Collected with &= so that one failed write does not keep the remaining keys from being
    // reset.
    bool ok = true;
    for (const char* key : kIncremental)
        ok &= SetInt(key, 0);
    return ok;
}

// Resets id 0 alone; ids 1 and 2 keep their levels.
bool SaveLoadManager::GateLevelZero() {
    return SetInt(kIncremental[0], 0);
}

bool SaveLoadManager::SetSoundVolume(float i) {
    return SetFloat("soundVolume", i);
}
float SaveLoadManager::GetSoundVolume() {
    return GetFloat("soundVolume", 1);
}
bool SaveLoadManager::SetHapticState(int i) {
    return SetInt("hapticState", i);
}
// On when never stored. Once stored, exactly 1 means on, so a stored 2 reads as off.
bool SaveLoadManager::GetHapticState() {
    return !Has("hapticState") || GetInt("hapticState") == 1;
}
bool SaveLoadManager::SetNotificationState(int i) {
    return SetInt("notificationState", i);
}
bool SaveLoadManager::GetNotificationState() {
    return !Has("notificationState") || GetInt("notificationState") == 1;
}

bool SaveLoadManager::SetTutorialShowed() {
    return SetInt("Tutorial", 1);
}
bool SaveLoadManager::IsTutorialShowed() {
    return GetInt("Tutorial") != 1;
}
bool SaveLoadManager::SetTrenchTutorialShowed() {
    return SetInt("TrenchTutorial", 1);
}
bool SaveLoadManager::IsTrenchTutorialShowed() {
    return GetInt("TrenchTutorial") != 1;
}
bool SaveLoadManager::SetTutorialMenuShowed() {
    return SetInt("TutorialMenu", 1);
}
bool SaveLoadManager::IsTutorialMenuShowed() {
    return GetInt("TutorialMenu") != 1;
}
bool SaveLoadManager::SetTutorial_MenuTrigger(int value) {
    return SetInt("MenuTrigger", value);
}
// Not inverted like the Is...Showed methods above: true once 1 has been stored.
bool SaveLoadManager::IsTutorial_MenuTriggerShowed() {
    return GetInt("MenuTrigger") == 1;
}
bool SaveLoadManager::SetTutorialState(int value) {
    return SetInt("TutorialState", value);
}
int SaveLoadManager::GetTutorialState() {
    return GetInt("TutorialState", 0);
}
bool SaveLoadManager::SetLevel1ForcelyCard() {
    return SetInt("Level1ForcelyCard", 1);
}
// Tests for the key and not its value: true until the setter has run once. Storing 0 under it
// would not bring the true back.
bool SaveLoadManager::GetLevel1ForcelyCard() {
    return !Has("Level1ForcelyCard");
}
bool SaveLoadManager::SetLevel2ForcelyCard() {
    return SetInt("Level2ForcelyCard", 1);
}
bool SaveLoadManager::GetLevel2ForcelyCard() {
    return !Has("Level2ForcelyCard");
}
bool SaveLoadManager::SetLevel4ForcelyCard() {
    return SetInt("Level4ForcelyCard", 1);
}
bool SaveLoadManager::GetLevel4ForcelyCard() {
    return !Has("Level4ForcelyCard");
}
bool SaveLoadManager::SetTutorial(int tut) {
    return SetInt("_tutorial", tut);
}
int SaveLoadManager::GetTutorial() {
    return GetInt("_tutorial", 0);
}
// Shares its prefix with the numbered SetTutorial, so an empty name would land on that method's
// key.
bool SaveLoadManager::SetTutorial(const std::string& name, bool value) {
    return SetInt("_tutorial" + name, value ? 1 : 0);
}
bool SaveLoadManager::GetTutorial(const std::string& name) {
    return GetInt("_tutorial" + name) == 1;
}

bool SaveLoadManager::SetCurrency(const std::string& name, int64_t amount) {
    return SetLong("Currency_" + name, amount);
}
// Gives 0 both for a currency never stored and for text that is not a number; GetLong logs the
// second case.
int64_t SaveLoadManager::GetCurrency(const std::string& name) {
    return GetLong("Currency_" + name, 0);
}
bool SaveLoadManager::SetStat(const std::string& name, int level) {
    return SetInt("Stat_" + name, level);
}
int SaveLoadManager::GetStat(const std::string& name) {
    return GetInt("Stat_" + name, 0);
}
bool SaveLoadManager::SetBuff(const std::string& name, int level) {
    return SetInt("Buff_" + name, level);
}
int SaveLoadManager::GetBuff(const std::string& name) {
    return GetInt("Buff_" + name, 0);
}

// The key is built from the currency's ToString text, so changing that text restarts the count at
// 0.
int SaveLoadManager::GetRewardIndex(CurrencyTypes currencyType) {
    return GetInt(std::string(ToString(currencyType)) + "RewardIndex", 0);
}

bool SaveLoadManager::IncreaseRewardIndex(CurrencyTypes currencyType) {
    return SetInt(std::string(ToString(currencyType)) + "RewardIndex", GetRewardIndex(currencyType) + 1);
}

bool SaveLoadManager::SetPurchasable(int id, int level, int64_t price) {
    bool ok = SetInt("_purchasable_" + std::to_string(id), level);
    ok &= SetLong("_purchasablePrice_" + std::to_string(id), price);
    return ok;
}

// An id never stored gives level 0 and price -1, which keeps "no price yet" apart from a stored
// price of 0.
SaveLoadManager::Purchasable SaveLoadManager::GetPurchasable(int id) {
    return {GetInt("_purchasable_" + std::to_string(id), 0),
            GetLong("_purchasablePrice_" + std::to_string(id), -1)};
}

bool SaveLoadManager::SetPurchaseUnit(const std::string& key, int value) {
    return SetInt("_purchaseUnit_" + key, value);
}
int SaveLoadManager::GetPurchaseUnit(const std::string& key) {
    return GetInt("_purchaseUnit_" + key, 0);
}
bool SaveLoadManager::SetUnlocked(const std::string& key) {
    return SetInt("is_object_unlocked_" + key, 1);
}
// The key's presence is the whole answer, and no method here takes an unlock back.
bool SaveLoadManager::IsUnlocked(const std::string& key) {
    return Has("is_object_unlocked_" + key);
}

// The suffixes join without a separator: "AceCardLevels" becomes "AceCardLevelscount" and
// "AceCardLevelslevel".
bool SaveLoadManager::SetCardCounter(const std::string& key, int count, int level) {
    bool ok = SetInt(key + "count", count);
    ok &= SetInt(key + "level", level);
    return ok;
}

SaveLoadManager::CardCounter SaveLoadManager::GetCardCounter(const std::string& key) {
    return {GetInt(key + "count", 0), GetInt(key + "level", 0)};
}

bool SaveLoadManager::SetCardWatchedRewardedCount(const std::string& key, int count) {
    return SetInt("_watchedRewardedFor_" + key, count);
}

int SaveLoadManager::GetCardWatchedRewardedCount(const std::string& key) {
    return GetInt("_watchedRewardedFor_" + key, 0);
}

bool SaveLoadManager::SetQuestItem(const std::string& name, float amount, int level, bool isDaily) {
    // A daily quest stores its amount alone; the level argument is not used on this path.
    if (isDaily) return SetFloat("daily_quest_" + name + "_amount", amount);
    bool ok = SetFloat("_quest_" + name + "_amount", amount);
    ok &= SetInt("_quest_" + name + "_level", level);
    return ok;
}

SaveLoadManager::QuestItem SaveLoadManager::GetQuestItem(const std::string& name, bool isDaily) {
    float amount = GetFloat((isDaily ? "daily_quest_" : "_quest_") + name + "_amount", 0);
    return {amount, GetInt("_quest_" + name + "_level", 0)};
}

// The prefix keeps the two kinds apart: index 2 is "quest_2" or "bonus_quest_2".
bool SaveLoadManager::SetQuestIsCompleted(int index, bool isCompleted, bool isBonus) {
    return SetInt((isBonus ? "bonus_quest_" : "quest_") + std::to_string(index), isCompleted ? 1 : 0);
}

bool SaveLoadManager::IsQuestCompleted(int index, bool isBonus) {
    return GetInt((isBonus ? "bonus_quest_" : "quest_") + std::to_string(index)) == 1;
}

bool SaveLoadManager::SetTime(int64_t time, const std::string& key) {
    return SetLong("_" + key + "_time", time);
}
// -1 means no time is stored, so a stored 0 remains a valid time. GetDay follows the same rule.
int64_t SaveLoadManager::GetTime(const std::string& key) {
    return GetLong("_" + key + "_time", -1);
}
bool SaveLoadManager::SetDay(int day, const std::string& key) {
    return SetInt("_dayCount" + key, day);
}
int SaveLoadManager::GetDay(const std::string& key) {
    return GetInt("_dayCount" + key, -1);
}

bool SaveLoadManager::SetRaid(const std::string& key, int count, int rewCount, int level) {
    bool ok = SetInt(key + "countRaid", count);
    ok &= SetInt(key + "rewcountRaid", rewCount);
    ok &= SetInt(key + "levelRaid", level);
    return ok;
}

// Counts of -1 mark a raid never stored, as distinct from one whose counts have reached 0.
SaveLoadManager::Raid SaveLoadManager::GetRaid(const std::string& key) {
    return {GetInt(key + "countRaid", -1), GetInt(key + "rewcountRaid", -1), GetInt(key + "levelRaid", 0)};
}

bool SaveLoadManager::SetHP(float hp) {
    return SetFloat("_hp", hp);
}
float SaveLoadManager::GetHP() {
    return GetFloat("_hp", -1);
}
bool SaveLoadManager::SetAutoMerge(bool value) {
    return SetInt("autoMerge", value ? 1 : 0);
}
// Off when never stored, unlike the haptic and notification settings.
bool SaveLoadManager::GetAutoMerge() {
    return GetInt("autoMerge") == 1;
}

bool SaveLoadManager::SetPlayerStats(int level, float xp) {
    bool ok = SetInt("playerLevel", level);
    ok &= SetFloat("playerXP", xp);
    return ok;
}

// Both arguments are overwritten in every case; a new player gets level 1 and 0 xp.
void SaveLoadManager::GetStats(int& level, float& xp) {
    level = GetInt("playerLevel", 1);
    xp = GetFloat("playerXP", 0);
}

bool SaveLoadManager::SetWave(int wave) {
    return SetInt("_wave", wave);
}
int SaveLoadManager::GetWave() {
    return GetInt("_wave", 0);
}
bool SaveLoadManager::SetLevel(int wave) {
    return SetInt("_level", wave);
}
int SaveLoadManager::GetLevel() {
    return GetInt("_level", 0);
}
bool SaveLoadManager::SetLastInterstitialTime(float lastInterTime) {
    return SetFloat("lastInterstitialTime", lastInterTime);
}
float SaveLoadManager::GetLastInterstitialTime() {
    return GetFloat("lastInterstitialTime", 0);
}
bool SaveLoadManager::SetRateUsShowed() {
    return SetInt("rateUs", 1);
}
bool SaveLoadManager::IsRateUsShowed() {
    return GetInt("rateUs") == 1;
}

// The date is stored unchecked; GetNextDay does the checking when it reads it back.
bool SaveLoadManager::SetNextDay(Date date) {
    bool ok = SetInt("next_day", date.day);
    ok &= SetInt("next_month", date.month);
    ok &= SetInt("next_year", date.year);
    return ok;
}

std::optional<SaveLoadManager::Date> SaveLoadManager::GetNextDay() {
    Date d;
    d.day = GetInt("next_day", -1);
    // The day key stands for the whole date. Its absence is the normal state before the first
    // SetNextDay, so it is not logged.
    if (d.day == -1) return std::nullopt;
    // A missing month or year reads as 0, which IsRealDate refuses, so a partly stored date is
    // never returned.
    d.month = GetInt("next_month");
    d.year = GetInt("next_year");
    if (!IsRealDate(d)) {
        platform::Log::Warning("SaveLoadManager: next_year/next_month/next_day hold " +
                               std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
                               std::to_string(d.day) + ", which is not a date; no next day");
        return std::nullopt;
    }
    return d;
}

bool SaveLoadManager::SetPvpRewardCount(int count) {
    return SetInt("pvpRewardCount", count);
}
int SaveLoadManager::GetPvpRewardCount() {
    return GetInt("pvpRewardCount", -1);
}
