/*
 * Opens audio devices through SDL and watches whether their callback runs. One test takes samples
 * from a working driver and counts the calls from the test thread. The other opens devices that
 * cannot work and expects an object that reports the failure and stays silent.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace platform;

TEST(SdlAudioDevice, PullsStereoFloatsFromTheCallback) {
    // The dummy driver plays to nowhere at real-time pace, so this needs no sound card.
    std::atomic<int> calls{0}, lastFrames{0};
    std::atomic<bool> silentBefore{true};
    SdlAudioOptions o;
    o.driver = "dummy";
    // The callback runs on SDL's audio thread, hence the atomics, which are declared before the
    // device and so outlive it.
    auto device = SdlAudioDevice::Open(
        [&](float* samples, int frames) {
            // The buffer arrives zeroed; whatever we write is what plays.
            for (int i = 0; i < frames * 2; ++i)
                if (samples[i] != 0.0f) silentBefore = false;
            for (int i = 0; i < frames * 2; ++i)
                samples[i] = 0.25f;
            // Stored before calls goes up, so once the loop below sees three calls a frame count
            // is there.
            lastFrames = frames;
            ++calls;
        },
        o);
    ASSERT_TRUE(device->available()) << device->status();
    EXPECT_EQ(device->sampleRate(), 48000);
    EXPECT_NE(device->status().find("dummy"), std::string::npos) << device->status();
    // Waits at most about two seconds.
    for (int i = 0; i < 200 && calls < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(calls, 3);
    EXPECT_GT(lastFrames, 0);
    EXPECT_TRUE(silentBefore);
    device->SetPaused(true);
}

TEST(SdlAudioDevice, WithoutADeviceEverythingIsANoOp) {
    struct Case {
        const char* what;
        SdlAudioOptions options;
    } cases[] = {
        {"driver that does not exist", {48000, 512, "no-such-driver"}},
        {"sample rate of zero", {0, 512, ""}},
    };
    for (const Case& c : cases) {
        bool called = false;
        auto device = SdlAudioDevice::Open([&](float*, int) { called = true; }, c.options);
        EXPECT_FALSE(device->available()) << c.what;
        EXPECT_NE(device->status().find("no sound"), std::string::npos) << c.what << ": " << device->status();
        device->SetPaused(false);
        // Gives a callback that should not exist time to show itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(called) << c.what;
    }
}
