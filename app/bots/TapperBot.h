#pragma once
#include "bots/Bot.h"
#include "platform/core/Random.h"
#include "platform/core/Vector2.h"
#include <optional>

// Taps at a person's pace, about five taps a second (12 or 13 frames apart), at varied points of the
// middle of the screen that press no control, to fill the spawn bar.
class TapperBot : public Bot {
public:
    // Taps come `minGap` to `maxGap` frames apart.
    explicit TapperBot(uint64_t seed, int minGap = 12, int maxGap = 13)
        : random_(seed), minGap_(minGap), maxGap_(maxGap) {}
    std::string_view name() const override { return "tapper"; }
    void Think(const BotView& view, BotHand& hand) override;

    // One tap of the stream when it is due; the other bots tap through this too.
    void TapWhenDue(const BotView& view, BotHand& hand);
    platform::Random& random() { return random_; }

private:
    std::optional<platform::Vector2> FreePoint(const BotView& view);

    platform::Random random_;
    int minGap_, maxGap_;
    int64_t nextTap_ = -1;
};
