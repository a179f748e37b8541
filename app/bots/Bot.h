#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BotHand;
class BotView;

// A built-in player. Each frame it looks at the game through a BotView and acts only through its BotHand,
// with the taps and drags a person could make; its own choices come from a random stream seeded from the
// run's seed, apart from the game's.
class Bot {
public:
    virtual ~Bot() = default;
    virtual std::string_view name() const = 0;
    // Called at the end of every frame.
    virtual void Think(const BotView& view, BotHand& hand) = 0;
    // The bot's pace: at least this many frames from the start of one of its gestures to the next.
    virtual int framesBetweenGestures() const { return 12; }

    // The bot of that name (one of kBotNames), or none.
    static std::unique_ptr<Bot> Make(std::string_view name, uint64_t seed);
    // A bot that plays as part of another says its notes under that one's name.
    void NoteAs(std::string name) { noteName_ = std::move(name); }

protected:
    // Taps the tap-to-start panel when the level waits for it; true when the bot need not do more now.
    static bool StartWhenAsked(const BotView& view, BotHand& hand);
    // After a result, presses next level or retry once the panel has been shown for a while, so a bot
    // watched in the window plays on; true when it pressed or waits.
    bool PlayOnAfterResult(const BotView& view, BotHand& hand);
    // Writes a line about the bot to the log, once per distinct message.
    void NoteOnce(const std::string& message);

private:
    std::string noteName_;
    int64_t resultSeenAt_ = -1;
    std::vector<std::string> noted_;
};
