// The game's readers of stored progress: the card collection (levels, counts, equipped slots, the pack
// counter) and the stat levels, as the shop reads them at its start. Each input line "KEY=VALUE" is stored
// (a value of digits as a whole number, others as text; "KEY:=VALUE" always as text); the shop scene then
// opens on that store, runs, and has its offers, cards and stats looked at and used, and must neither crash
// nor leave a value out of its range.
#include "FuzzCheck.h"
#include "content/SceneList.h"
#include "game/cards/CardsHandler.h"
#include "game/economy/CurrenciesHandler.h"
#include "game/stats/StatsHandler.h"
#include "platform/core/DataFile.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PrefsStore.h"
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

using namespace platform;

namespace {
void Store(PrefsStore& store, std::string_view text) {
    size_t lines = 0;
    while (!text.empty() && lines++ < 64) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        bool asText = line[eq - 1] == ':';
        std::string key(line.substr(0, asText ? eq - 1 : eq));
        std::string_view value = line.substr(eq + 1);
        int32_t n = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), n);
        if (!asText && r.ec == std::errc() && r.ptr == value.data() + value.size())
            store.SetInt(key, n);
        else
            store.SetString(key, value);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int shop = content::SceneIndexOf("Shop");
    static bool kept = [] {
        DataFiles::KeepLoaded(true); // the data files are read once, as the game reads them
        return true;
    }();
    (void)kept;
    PrefsStore store = PrefsStore::InMemory();
    Store(store, std::string_view(reinterpret_cast<const char*>(data), size));
    Engine engine(Engine::Options{1, false, &store});
    engine.scenes().SetBuildList(content::SceneList());
    Require(engine.scenes().LoadSceneNow(shop), "the shop scene does not open");
    engine.RunFrames(2);
    using namespace Keldo;
    if (auto* cards = Cards::CardsHandler::GetInstance()) {
        for (int i = 0; i < (cards->cards ? cards->cards->CardCount() : 0); ++i) {
            Cards::Card* c = cards->GetCard(i);
            Require(c && c->Level() >= 0 && c->CardCount() >= 0,
                    "a card read with a negative level or count");
            (void)cards->GetNeededCard(*c);
            (void)c->IsReadyToUpgrade(cards->neededCardCountsPerRarity);
        }
        (void)cards->GetEquippedCards();
        (void)cards->IsRemindable();
        cards->UpdateUI();
        if (auto* money = CurrenciesHandler::GetInstance())
            money->UpdateCurrency(1000, CurrencyTypes::Gem, false, false);
        cards->Purchase(0);
    }
    if (auto* stats = Stats::StatsHandler::GetInstance())
        for (Stats::StatTypes t :
             {Stats::StatTypes::Attack, Stats::StatTypes::Defence, Stats::StatTypes::Income})
            Require(std::isfinite(stats->GetStatValue(t)), "a stat's value is not finite");
    engine.RunFrames(30);
    return 0;
}
