#pragma once
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct SdlAudioOptions {
    int sampleRate = 48000;
    int bufferFrames = 512; // frames per pull (about 10 ms at 48 kHz)
    std::string driver;     // empty: the system's choice; "dummy" plays to nowhere at real-time pace
};

// The sound output: pulls interleaved stereo float samples from a callback on the audio thread. When the
// machine has no sound device it stays closed and every call is a no-op.
class SdlAudioDevice {
public:
    // Fills `frames` frames (2 * frames floats); runs on the audio thread.
    using Callback = std::function<void(float* interleavedStereo, int frames)>;

    // Always returns a device; check available() to know whether sound goes anywhere.
    static std::unique_ptr<SdlAudioDevice> Open(Callback callback, const SdlAudioOptions& options = {});
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool available() const;
    int sampleRate() const;
    // Why the device is unavailable, or the driver in use.
    const std::string& status() const;
    void SetPaused(bool paused);

private:
    SdlAudioDevice();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
