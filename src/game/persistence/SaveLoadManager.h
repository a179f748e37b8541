#pragma once
#include "game/economy/CurrencyTypes.h"
#include <cstdint>
#include <optional>
#include <string>

// The one place that names the keys of the game's stored progress, on platform::PrefsStore::Current().
// Booleans are stored as 1 and 0, 64-bit values as decimal text. Every read goes to the store.
class SaveLoadManager {
public:
    static constexpr const char* cardLevels = "CardLevels";
    static constexpr const char* equippedCards = "EquippedCards";
    static constexpr const char* boughtCards = "BoughtCards";
    static constexpr const char* watchedRewardedForCards = "WatchedRewardedForCards";

    // A calendar day, no time of day.
    struct Date {
        int year = 1, month = 1, day = 1;
        bool operator==(const Date&) const = default;
    };
    struct Purchasable {
        int level = 0;
        int64_t price = -1;
    };
    struct CardCounter {
        int count = 0, level = 0;
    };
    struct QuestItem {
        float amount = 0;
        int level = 0;
    };
    struct Raid {
        int count = -1, rewCount = -1, level = 0;
    };

    // Level progress and upgrades.
    static void SetLastPlayedLevel(int i);
    static int GetLastPlayedLevel();
    static void IncreaseFakeLevel();
    static int GetFakeLevel();
    static int GetIncrementalLevel(int id);
    static void IncreaseIncrementalLevel(int id);
    static void IncrementalLevelZero();
    static void GateLevelZero();

    // Settings.
    static void SetSoundVolume(float i);
    static float GetSoundVolume();
    static void SetHapticState(int i);
    static bool GetHapticState();

    // Tutorial flags. IsTutorialShowed and its kin are true while the tutorial is still to be shown.
    static void SetTutorialShowed();
    static bool IsTutorialShowed();
    static void SetTrenchTutorialShowed();
    static bool IsTrenchTutorialShowed();
    static void SetTutorialMenuShowed();
    static bool IsTutorialMenuShowed();
    static void SetTutorial_MenuTrigger(int value);
    static bool IsTutorial_MenuTriggerShowed();
    static void SetTutorialState(int value);
    static int GetTutorialState();
    static void SetLevel1ForcelyCard();
    static bool GetLevel1ForcelyCard();
    static void SetLevel2ForcelyCard();
    static bool GetLevel2ForcelyCard();
    static void SetLevel4ForcelyCard();
    static bool GetLevel4ForcelyCard();
    static void SetTutorial(int tut);
    static int GetTutorial();
    static void SetTutorial(const std::string& name, bool value);
    static bool GetTutorial(const std::string& name);

    // Economy.
    static void SetCurrency(const std::string& name, int64_t amount);
    static int64_t GetCurrency(const std::string& name);
    static void SetStat(const std::string& name, int level);
    static int GetStat(const std::string& name);
    static void SetBuff(const std::string& name, int level);
    static int GetBuff(const std::string& name);
    static int GetRewardIndex(CurrencyTypes currencyType);
    static void IncreaseRewardIndex(CurrencyTypes currencyType);
    static void SetPurchasable(int id, int level, int64_t price);
    static Purchasable GetPurchasable(int id);
    static void SetPurchaseUnit(const std::string& key, int value);
    static int GetPurchaseUnit(const std::string& key);
    static void SetUnlocked(const std::string& key);
    static bool IsUnlocked(const std::string& key);

    // Card collection; `key` is the card database name followed by one of the constants above.
    static void SetCardCounter(const std::string& key, int count, int level);
    static CardCounter GetCardCounter(const std::string& key);
    static void SetCardWatchedRewardedCount(const std::string& key, int count);
    static int GetCardWatchedRewardedCount(const std::string& key);

    // Other records.
    static void SetQuestItem(const std::string& name, float amount, int level, bool isDaily);
    static QuestItem GetQuestItem(const std::string& name, bool isDaily);
    static void SetQuestIsCompleted(int index, bool isCompleted, bool isBonus);
    static bool IsQuestCompleted(int index, bool isBonus);
    static void SetTime(int64_t time, const std::string& key);
    static int64_t GetTime(const std::string& key);
    static void SetDay(int day, const std::string& key);
    static int GetDay(const std::string& key);
    static void SetRaid(const std::string& key, int count, int rewCount, int level);
    static Raid GetRaid(const std::string& key);
    static void SetHP(float hp);
    static float GetHP();
    static void SetAutoMerge(bool value);
    static bool GetAutoMerge();
    static void SetPlayerStats(int level, float xp);
    static void GetStats(int& level, float& xp);
    static void SetWave(int wave);
    static int GetWave();
    static void SetLevel(int wave);
    static int GetLevel();
    static void SetLastInterstitialTime(float lastInterTime);
    static float GetLastInterstitialTime();
    static void SetRateUsShowed();
    static bool IsRateUsShowed();
    static void SetNextDay(Date date);
    // Nothing when no day is stored (or the stored one is not a real date, which is logged).
    static std::optional<Date> GetNextDay();
    static void SetPvpRewardCount(int count);
    static int GetPvpRewardCount();
};
