/*
 * Creates a bot by name and gives bots shared steps for starting a level, leaving its result and
 * logging. The two level steps return true while their phase lasts, even on frames without a tap,
 * so a caller can tell it from play.
 */
#include "bots/Bot.h"
#include "bots/BotElements.h"
#include "bots/BotHand.h"
#include "bots/BotView.h"
#include "bots/BuilderBot.h"
#include "bots/GeneralBot.h"
#include "bots/IdleBot.h"
#include "bots/TapperBot.h"
#include "platform/core/Log.h"
#include <algorithm>

std::unique_ptr<Bot> Bot::Make(std::string_view name, uint64_t seed) {
    // The bots' streams are apart from the game's generator, and from each other's.
    uint64_t own = seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull;
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "tapper") return std::make_unique<TapperBot>(own);
    if (name == "builder") return std::make_unique<BuilderBot>(own);
    if (name == "general") return std::make_unique<GeneralBot>(own);
    // An unknown name gives null, which the caller has to check.
    return nullptr;
}

bool Bot::StartWhenAsked(const BotView& view, BotHand& hand) {
    if (!view.waitingForStart()) return false;
    if (hand.ready())
        if (auto at = view.Element(BotElements::TapToStart)) hand.Tap(*at, 4);
    return true;
}

bool Bot::PlayOnAfterResult(const BotView& view, BotHand& hand) {
    if (!view.finished()) {
        resultSeenAt_ = -1;
        return false;
    }
    auto next = view.Control(BotElements::NextButton);
    auto retry = next ? next : view.Control(BotElements::RetryButton);
    // With neither button found the wait has not begun, but the result still counts as showing.
    if (!retry) return true;
    if (resultSeenAt_ < 0) resultSeenAt_ = view.frame();
    // Two seconds to look at the result, as a person would.
    if (view.frame() - resultSeenAt_ >= 120 && hand.ready()) {
        // A result first seen at frame 1000 is tapped at 1120, or later once the hand is ready.
        // Clearing the mark makes a repeated tap wait another 120 frames.
        hand.Tap(*retry, 5);
        resultSeenAt_ = -1;
    }
    return true;
}

void Bot::NoteOnce(const std::string& message) {
    // Compares the whole text, so a message with a changing number is logged for each new value.
    if (std::find(noted_.begin(), noted_.end(), message) != noted_.end()) return;
    noted_.push_back(message);
    platform::Log::Info("bot " + (noteName_.empty() ? std::string(name()) : noteName_) + ": " + message);
}
