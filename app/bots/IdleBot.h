#pragma once
#include "bots/Bot.h"

// Starts the battle and does nothing else.
class IdleBot : public Bot {
public:
    std::string_view name() const override { return "idle"; }
    void Think(const BotView& view, BotHand& hand) override { StartWhenAsked(view, hand); }
};
