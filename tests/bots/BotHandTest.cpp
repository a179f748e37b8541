#include "bots/BotHand.h"
#include <gtest/gtest.h>

using platform::InputEvent;
using T = platform::InputEvent::Type;

namespace {
// The events the hand pushes, frame by frame, until it is idle.
std::vector<std::vector<InputEvent>> Play(BotHand& hand, platform::InputQueue& queue) {
    std::vector<std::vector<InputEvent>> frames;
    while (hand.busy()) {
        hand.Step();
        // A frame without events is kept as an empty list, so the hold still counts.
        frames.push_back(queue.Take());
    }
    return frames;
}
InputEvent E(T type, float x, float y) {
    return {type, 0, platform::KeyCode::None, x, y};
}
} // namespace

TEST(BotHand, TapPressesAndReleasesInPlaceAfterTheHold) {
    platform::InputQueue queue;
    BotHand hand(queue);
    ASSERT_TRUE(hand.Tap({100, 200}, 3));
    auto frames = Play(hand, queue);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], (std::vector{E(T::PointerMove, 100, 200), E(T::PointerDown, 100, 200)}));
    EXPECT_TRUE(frames[1].empty());
    EXPECT_TRUE(frames[2].empty());
    EXPECT_EQ(frames[3], (std::vector{E(T::PointerUp, 100, 200)}));
    // A person's pace: the next gesture starts 12 frames after the last one began, not sooner.
    EXPECT_FALSE(hand.Tap({1, 2}, 0));
    for (int i = 4; i < 12; ++i) {
        EXPECT_FALSE(hand.ready()) << "frame " << i;
        hand.Step();
    }
    EXPECT_TRUE(hand.ready());
    // A hold below one frame still releases on a later frame than the press.
    ASSERT_TRUE(hand.Tap({1, 2}, 0));
    EXPECT_EQ(Play(hand, queue).size(), 2u);
    EXPECT_EQ(hand.gestures(), 2);
}

TEST(BotHand, DragTakesHoldMovesInEvenStepsRestsAndReleasesAtTheEnd) {
    platform::InputQueue queue;
    BotHand hand(queue);
    ASSERT_TRUE(hand.Drag({0, 0}, {40, 80}, 4, 2, 1));
    EXPECT_FALSE(hand.Tap({5, 5}, 2)) << "one gesture at a time";
    auto frames = Play(hand, queue);
    ASSERT_EQ(frames.size(), 9u);
    EXPECT_EQ(frames[0][1], E(T::PointerDown, 0, 0));
    EXPECT_TRUE(frames[1].empty() && frames[2].empty()) << "the finger takes hold before it moves";
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(frames[static_cast<size_t>(i + 2)], (std::vector{E(T::PointerMove, 10.0f * i, 20.0f * i)}));
    EXPECT_TRUE(frames[7].empty());
    EXPECT_EQ(frames[8], (std::vector{E(T::PointerUp, 40, 80)}));
    EXPECT_EQ(hand.gestures(), 1);
}
