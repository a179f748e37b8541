#pragma once
#include "bots/Bot.h"
#include "bots/TapperBot.h"
#include <map>
#include <string>

// Taps like the tapper, a little slower; about once a second it buys an upgrade it can afford (the one it
// has bought least, opening the upgrade panel when it is closed) or drags a gate onto an equal one to merge
// them, as a person's finger drags. Four gestures a second at most, its purchases and drags among them.
class BuilderBot : public Bot {
public:
    explicit BuilderBot(uint64_t seed) : tapper_(seed, kFramesBetweenGestures, kFramesBetweenGestures + 1) {}
    std::string_view name() const override { return "builder"; }
    void Think(const BotView& view, BotHand& hand) override;
    int framesBetweenGestures() const override { return kFramesBetweenGestures; }
    static constexpr int kFramesBetweenGestures = 15;

    // One purchase or merge when one is due and possible; true when the hand was used. The general builds
    // through this too.
    bool BuildWhenDue(const BotView& view, BotHand& hand);
    TapperBot& tapper() { return tapper_; }

private:
    bool Buy(const BotView& view, BotHand& hand);
    bool Merge(const BotView& view, BotHand& hand);
    bool PersonsDrag(BotHand& hand, platform::Vector2 from, platform::Vector2 to, float screenHeight);

    TapperBot tapper_;
    int64_t nextLook_ = -1;
    int64_t battleSeenAt_ = -1;
    int bought_[3] = {0, 0, 0};
    int64_t firstGateBoughtAt_ = -1;
    bool sawControls_ = false, sawGates_ = false;
    // Merges tried per gate label since the number of gates last changed; a label that failed twice waits.
    std::map<std::string, int> mergeTries_;
    size_t gatesAtLastMerge_ = 0;
};
