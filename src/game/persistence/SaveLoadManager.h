#pragma once
#include "game/economy/CurrencyTypes.h"
#include "platform/storage/PrefsStore.h"
#include <cstdint>
#include <optional>
#include <string>

// The one place that names the keys of the game's stored progress, on platform::PrefsStore::Current().
// Booleans are stored as 1 and 0, 64-bit values as decimal text. Every read goes to the store. Every write
// returns whether the store took it (committed, or during a frame waiting for the frame's commit): false
// when the store could not (it has logged why) or, for an id out of range, when nothing was to be written.
// A write of several keys tries them all and is false when any failed.
class SaveLoadManager {
public:
    static constexpr const char* cardLevels = "CardLevels";
    static constexpr const char* equippedCards = "EquippedCards";
    static constexpr const char* boughtCards = "BoughtCards";
    static constexpr const char* watchedRewardedForCards = "WatchedRewardedForCards";

    // Bounds on the progress read back, far beyond play, so that a crafted value can never overflow the
    // arithmetic done on it: a displayed level, a level's upgrade.
    static constexpr int kMaxDisplayedLevel = 1000000;
    static constexpr int kMaxIncrementalLevel = 1000;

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

    // The writes made while it lives land in one commit of the store, or none of them (see
    // platform::PrefsStore::Batch): a purchase's payment, its goods and its counters together.
    static platform::PrefsStore::Batch Group();

    // Level progress and upgrades. The displayed level reads within 1 to kMaxDisplayedLevel, an upgrade's
    // within 0 to kMaxIncrementalLevel.
    static bool SetLastPlayedLevel(int i);
    static int GetLastPlayedLevel();
    static bool IncreaseFakeLevel();
    static int GetFakeLevel();
    static int GetIncrementalLevel(int id);
    static bool IncreaseIncrementalLevel(int id);
    static bool IncrementalLevelZero();
    static bool GateLevelZero();

    // Settings.
    static bool SetSoundVolume(float i);
    static float GetSoundVolume();
    static bool SetHapticState(int i);
    static bool GetHapticState();
    // The notifications toggle's own setting (1 on, 0 off; on when never stored).
    static bool SetNotificationState(int i);
    static bool GetNotificationState();

    // Tutorial flags. IsTutorialShowed and its kin are true while the tutorial is still to be shown.
    static bool SetTutorialShowed();
    static bool IsTutorialShowed();
    static bool SetTrenchTutorialShowed();
    static bool IsTrenchTutorialShowed();
    static bool SetTutorialMenuShowed();
    static bool IsTutorialMenuShowed();
    static bool SetTutorial_MenuTrigger(int value);
    static bool IsTutorial_MenuTriggerShowed();
    static bool SetTutorialState(int value);
    static int GetTutorialState();
    static bool SetLevel1ForcelyCard();
    static bool GetLevel1ForcelyCard();
    static bool SetLevel2ForcelyCard();
    static bool GetLevel2ForcelyCard();
    static bool SetLevel4ForcelyCard();
    static bool GetLevel4ForcelyCard();
    static bool SetTutorial(int tut);
    static int GetTutorial();
    static bool SetTutorial(const std::string& name, bool value);
    static bool GetTutorial(const std::string& name);

    // Economy.
    static bool SetCurrency(const std::string& name, int64_t amount);
    static int64_t GetCurrency(const std::string& name);
    static bool SetStat(const std::string& name, int level);
    static int GetStat(const std::string& name);
    static bool SetBuff(const std::string& name, int level);
    static int GetBuff(const std::string& name);
    static int GetRewardIndex(CurrencyTypes currencyType);
    static bool IncreaseRewardIndex(CurrencyTypes currencyType);
    static bool SetPurchasable(int id, int level, int64_t price);
    static Purchasable GetPurchasable(int id);
    static bool SetPurchaseUnit(const std::string& key, int value);
    static int GetPurchaseUnit(const std::string& key);
    static bool SetUnlocked(const std::string& key);
    static bool IsUnlocked(const std::string& key);

    // Card collection; `key` is the card database name followed by one of the constants above.
    static bool SetCardCounter(const std::string& key, int count, int level);
    static CardCounter GetCardCounter(const std::string& key);
    static bool SetCardWatchedRewardedCount(const std::string& key, int count);
    static int GetCardWatchedRewardedCount(const std::string& key);

    // Other records.
    static bool SetQuestItem(const std::string& name, float amount, int level, bool isDaily);
    static QuestItem GetQuestItem(const std::string& name, bool isDaily);
    static bool SetQuestIsCompleted(int index, bool isCompleted, bool isBonus);
    static bool IsQuestCompleted(int index, bool isBonus);
    static bool SetTime(int64_t time, const std::string& key);
    static int64_t GetTime(const std::string& key);
    static bool SetDay(int day, const std::string& key);
    static int GetDay(const std::string& key);
    static bool SetRaid(const std::string& key, int count, int rewCount, int level);
    static Raid GetRaid(const std::string& key);
    static bool SetHP(float hp);
    static float GetHP();
    static bool SetAutoMerge(bool value);
    static bool GetAutoMerge();
    static bool SetPlayerStats(int level, float xp);
    static void GetStats(int& level, float& xp);
    static bool SetWave(int wave);
    static int GetWave();
    static bool SetLevel(int wave);
    static int GetLevel();
    static bool SetLastInterstitialTime(float lastInterTime);
    static float GetLastInterstitialTime();
    static bool SetRateUsShowed();
    static bool IsRateUsShowed();
    static bool SetNextDay(Date date);
    // Nothing when no day is stored (or the stored one is not a real date, which is logged).
    static std::optional<Date> GetNextDay();
    static bool SetPvpRewardCount(int count);
    static int GetPvpRewardCount();
};
