#include "game/persistence/SaveLoadManager.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include <charconv>

namespace {

platform::PrefsStore& Store() {
    return platform::PrefsStore::Current();
}

int GetInt(const std::string& key, int def = 0) {
    return Store().GetInt(key, def);
}
void SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
float GetFloat(const std::string& key, float def = 0) {
    return Store().GetFloat(key, def);
}
void SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
bool Has(const std::string& key) {
    return Store().HasKey(key);
}

void SetLong(const std::string& key, int64_t value) {
    Store().SetString(key, std::to_string(value));
}

// 64-bit values are kept as decimal text; text that is not a number gives the default.
int64_t GetLong(const std::string& key, int64_t def) {
    std::string text = Store().GetString(key, std::to_string(def));
    int64_t value = 0;
    auto end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr != end) {
        platform::Log::Warning("SaveLoadManager: the value under '" + key + "' is not a whole number (\"" +
                               text + "\"); using " + std::to_string(def));
        return def;
    }
    return value;
}

const char* const kIncremental[] = {"incremental1", "incremental2", "incremental3"};

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool IsRealDate(const SaveLoadManager::Date& d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    int days = kDays[d.month - 1] + (d.month == 2 && IsLeapYear(d.year) ? 1 : 0);
    return d.day <= days;
}

} // namespace

void SaveLoadManager::SetLastPlayedLevel(int i) {
    SetInt("lastPlayedLevel", i);
}
int SaveLoadManager::GetLastPlayedLevel() {
    return GetInt("lastPlayedLevel", 1);
}
void SaveLoadManager::IncreaseFakeLevel() {
    SetInt("fakeLevel", GetFakeLevel() + 1);
}
int SaveLoadManager::GetFakeLevel() {
    return GetInt("fakeLevel", 1);
}

int SaveLoadManager::GetIncrementalLevel(int id) {
    return id >= 0 && id < 3 ? GetInt(kIncremental[id]) : 0;
}

void SaveLoadManager::IncreaseIncrementalLevel(int id) {
    if (id >= 0 && id < 3) SetInt(kIncremental[id], GetIncrementalLevel(id) + 1);
}

void SaveLoadManager::IncrementalLevelZero() {
    for (const char* key : kIncremental)
        SetInt(key, 0);
}

void SaveLoadManager::GateLevelZero() {
    SetInt(kIncremental[0], 0);
}

void SaveLoadManager::SetSoundVolume(float i) {
    SetFloat("soundVolume", i);
}
float SaveLoadManager::GetSoundVolume() {
    return GetFloat("soundVolume", 1);
}
void SaveLoadManager::SetHapticState(int i) {
    SetInt("hapticState", i);
}
bool SaveLoadManager::GetHapticState() {
    return !Has("hapticState") || GetInt("hapticState") == 1;
}

void SaveLoadManager::SetTutorialShowed() {
    SetInt("Tutorial", 1);
}
bool SaveLoadManager::IsTutorialShowed() {
    return GetInt("Tutorial") != 1;
}
void SaveLoadManager::SetTrenchTutorialShowed() {
    SetInt("TrenchTutorial", 1);
}
bool SaveLoadManager::IsTrenchTutorialShowed() {
    return GetInt("TrenchTutorial") != 1;
}
void SaveLoadManager::SetTutorialMenuShowed() {
    SetInt("TutorialMenu", 1);
}
bool SaveLoadManager::IsTutorialMenuShowed() {
    return GetInt("TutorialMenu") != 1;
}
void SaveLoadManager::SetTutorial_MenuTrigger(int value) {
    SetInt("MenuTrigger", value);
}
bool SaveLoadManager::IsTutorial_MenuTriggerShowed() {
    return GetInt("MenuTrigger") == 1;
}
void SaveLoadManager::SetTutorialState(int value) {
    SetInt("TutorialState", value);
}
int SaveLoadManager::GetTutorialState() {
    return GetInt("TutorialState", 0);
}
void SaveLoadManager::SetLevel1ForcelyCard() {
    SetInt("Level1ForcelyCard", 1);
}
bool SaveLoadManager::GetLevel1ForcelyCard() {
    return !Has("Level1ForcelyCard");
}
void SaveLoadManager::SetLevel2ForcelyCard() {
    SetInt("Level2ForcelyCard", 1);
}
bool SaveLoadManager::GetLevel2ForcelyCard() {
    return !Has("Level2ForcelyCard");
}
void SaveLoadManager::SetLevel4ForcelyCard() {
    SetInt("Level4ForcelyCard", 1);
}
bool SaveLoadManager::GetLevel4ForcelyCard() {
    return !Has("Level4ForcelyCard");
}
void SaveLoadManager::SetTutorial(int tut) {
    SetInt("_tutorial", tut);
}
int SaveLoadManager::GetTutorial() {
    return GetInt("_tutorial", 0);
}
void SaveLoadManager::SetTutorial(const std::string& name, bool value) {
    SetInt("_tutorial" + name, value ? 1 : 0);
}
bool SaveLoadManager::GetTutorial(const std::string& name) {
    return GetInt("_tutorial" + name) == 1;
}

void SaveLoadManager::SetCurrency(const std::string& name, int64_t amount) {
    SetLong("Currency_" + name, amount);
}
int64_t SaveLoadManager::GetCurrency(const std::string& name) {
    return GetLong("Currency_" + name, 0);
}
void SaveLoadManager::SetStat(const std::string& name, int level) {
    SetInt("Stat_" + name, level);
}
int SaveLoadManager::GetStat(const std::string& name) {
    return GetInt("Stat_" + name, 0);
}
void SaveLoadManager::SetBuff(const std::string& name, int level) {
    SetInt("Buff_" + name, level);
}
int SaveLoadManager::GetBuff(const std::string& name) {
    return GetInt("Buff_" + name, 0);
}

int SaveLoadManager::GetRewardIndex(CurrencyTypes currencyType) {
    return GetInt(std::string(ToString(currencyType)) + "RewardIndex", 0);
}

void SaveLoadManager::IncreaseRewardIndex(CurrencyTypes currencyType) {
    SetInt(std::string(ToString(currencyType)) + "RewardIndex", GetRewardIndex(currencyType) + 1);
}

void SaveLoadManager::SetPurchasable(int id, int level, int64_t price) {
    SetInt("_purchasable_" + std::to_string(id), level);
    SetLong("_purchasablePrice_" + std::to_string(id), price);
}

SaveLoadManager::Purchasable SaveLoadManager::GetPurchasable(int id) {
    return {GetInt("_purchasable_" + std::to_string(id), 0),
            GetLong("_purchasablePrice_" + std::to_string(id), -1)};
}

void SaveLoadManager::SetPurchaseUnit(const std::string& key, int value) {
    SetInt("_purchaseUnit_" + key, value);
}
int SaveLoadManager::GetPurchaseUnit(const std::string& key) {
    return GetInt("_purchaseUnit_" + key, 0);
}
void SaveLoadManager::SetUnlocked(const std::string& key) {
    SetInt("is_object_unlocked_" + key, 1);
}
bool SaveLoadManager::IsUnlocked(const std::string& key) {
    return Has("is_object_unlocked_" + key);
}

void SaveLoadManager::SetCardCounter(const std::string& key, int count, int level) {
    SetInt(key + "count", count);
    SetInt(key + "level", level);
}

SaveLoadManager::CardCounter SaveLoadManager::GetCardCounter(const std::string& key) {
    return {GetInt(key + "count", 0), GetInt(key + "level", 0)};
}

void SaveLoadManager::SetCardWatchedRewardedCount(const std::string& key, int count) {
    SetInt("_watchedRewardedFor_" + key, count);
}

int SaveLoadManager::GetCardWatchedRewardedCount(const std::string& key) {
    return GetInt("_watchedRewardedFor_" + key, 0);
}

void SaveLoadManager::SetQuestItem(const std::string& name, float amount, int level, bool isDaily) {
    if (isDaily) {
        SetFloat("daily_quest_" + name + "_amount", amount);
    } else {
        SetFloat("_quest_" + name + "_amount", amount);
        SetInt("_quest_" + name + "_level", level);
    }
}

SaveLoadManager::QuestItem SaveLoadManager::GetQuestItem(const std::string& name, bool isDaily) {
    float amount = GetFloat((isDaily ? "daily_quest_" : "_quest_") + name + "_amount", 0);
    return {amount, GetInt("_quest_" + name + "_level", 0)};
}

void SaveLoadManager::SetQuestIsCompleted(int index, bool isCompleted, bool isBonus) {
    SetInt((isBonus ? "bonus_quest_" : "quest_") + std::to_string(index), isCompleted ? 1 : 0);
}

bool SaveLoadManager::IsQuestCompleted(int index, bool isBonus) {
    return GetInt((isBonus ? "bonus_quest_" : "quest_") + std::to_string(index)) == 1;
}

void SaveLoadManager::SetTime(int64_t time, const std::string& key) {
    SetLong("_" + key + "_time", time);
}
int64_t SaveLoadManager::GetTime(const std::string& key) {
    return GetLong("_" + key + "_time", -1);
}
void SaveLoadManager::SetDay(int day, const std::string& key) {
    SetInt("_dayCount" + key, day);
}
int SaveLoadManager::GetDay(const std::string& key) {
    return GetInt("_dayCount" + key, -1);
}

void SaveLoadManager::SetRaid(const std::string& key, int count, int rewCount, int level) {
    SetInt(key + "countRaid", count);
    SetInt(key + "rewcountRaid", rewCount);
    SetInt(key + "levelRaid", level);
}

SaveLoadManager::Raid SaveLoadManager::GetRaid(const std::string& key) {
    return {GetInt(key + "countRaid", -1), GetInt(key + "rewcountRaid", -1), GetInt(key + "levelRaid", 0)};
}

void SaveLoadManager::SetHP(float hp) {
    SetFloat("_hp", hp);
}
float SaveLoadManager::GetHP() {
    return GetFloat("_hp", -1);
}
void SaveLoadManager::SetAutoMerge(bool value) {
    SetInt("autoMerge", value ? 1 : 0);
}
bool SaveLoadManager::GetAutoMerge() {
    return GetInt("autoMerge") == 1;
}

void SaveLoadManager::SetPlayerStats(int level, float xp) {
    SetInt("playerLevel", level);
    SetFloat("playerXP", xp);
}

void SaveLoadManager::GetStats(int& level, float& xp) {
    level = GetInt("playerLevel", 1);
    xp = GetFloat("playerXP", 0);
}

void SaveLoadManager::SetWave(int wave) {
    SetInt("_wave", wave);
}
int SaveLoadManager::GetWave() {
    return GetInt("_wave", 0);
}
void SaveLoadManager::SetLevel(int wave) {
    SetInt("_level", wave);
}
int SaveLoadManager::GetLevel() {
    return GetInt("_level", 0);
}
void SaveLoadManager::SetLastInterstitialTime(float lastInterTime) {
    SetFloat("lastInterstitialTime", lastInterTime);
}
float SaveLoadManager::GetLastInterstitialTime() {
    return GetFloat("lastInterstitialTime", 0);
}
void SaveLoadManager::SetRateUsShowed() {
    SetInt("rateUs", 1);
}
bool SaveLoadManager::IsRateUsShowed() {
    return GetInt("rateUs") == 1;
}

void SaveLoadManager::SetNextDay(Date date) {
    SetInt("next_day", date.day);
    SetInt("next_month", date.month);
    SetInt("next_year", date.year);
}

std::optional<SaveLoadManager::Date> SaveLoadManager::GetNextDay() {
    Date d;
    d.day = GetInt("next_day", -1);
    if (d.day == -1) return std::nullopt;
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

void SaveLoadManager::SetPvpRewardCount(int count) {
    SetInt("pvpRewardCount", count);
}
int SaveLoadManager::GetPvpRewardCount() {
    return GetInt("pvpRewardCount", -1);
}
