#include "bots/TapperBot.h"
#include "bots/BotHand.h"
#include "bots/BotView.h"

void TapperBot::Think(const BotView& view, BotHand& hand) {
    if (StartWhenAsked(view, hand) || PlayOnAfterResult(view, hand)) return;
    TapWhenDue(view, hand);
}

void TapperBot::TapWhenDue(const BotView& view, BotHand& hand) {
    if (!view.battleRunning() || !hand.ready()) return;
    if (nextTap_ < 0) nextTap_ = view.frame() + random_.Range(minGap_, maxGap_ + 1);
    if (view.frame() < nextTap_) return;
    // Each held 3 to 6 frames, as a thumb's tap.
    nextTap_ = view.frame() + random_.Range(minGap_, maxGap_ + 1);
    if (auto p = FreePoint(view)) hand.Tap(*p, random_.Range(3, 7));
}

std::optional<platform::Vector2> TapperBot::FreePoint(const BotView& view) {
    platform::Vector2 s = view.screen();
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A thumb's taps gather about the middle: the mean of two draws across, a band in height.
        float x = 0.5f * (random_.Range(0.15f, 0.85f) + random_.Range(0.15f, 0.85f));
        float y = random_.Range(0.3f, 0.65f);
        platform::Vector2 p{x * s.x, y * s.y};
        if (!view.TakesPointer(p)) return p;
    }
    return std::nullopt;
}
