#pragma once
#include "platform/audio/Forward.h"
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Clips are immutable once made, so sources and the mixer's thread share them freely.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// A sound in memory: float samples in [-1, 1], interleaved when stereo, at the clip's own sample rate
// (the mixer resamples as it plays).
class AudioClip {
public:
    static constexpr int kDefaultFrequency = 48000;

    // Throws std::invalid_argument for a channel count other than 1 or 2, a rate of 0 or less, or a
    // sample count that is not a whole number of frames.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1,
              int frequency = kDefaultFrequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames (one sample per channel each).
    int64_t frames() const { return static_cast<int64_t>(data_.size()) / channels_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    const std::vector<float>& data() const { return data_; }
    float Sample(int64_t frame, int channel) const {
        return data_[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
    }

    // Reads a WAV file: 16-bit PCM or 32-bit float, mono or stereo, any rate (kept as the clip's rate).
    // Throws std::runtime_error whose message names the file and what is wrong with it.
    static AudioClipRef LoadWav(const std::string& path);
    // The same from bytes in memory; `name` stands for the file in messages.
    static AudioClipRef FromWav(std::span<const uint8_t> bytes, const std::string& name);

private:
    std::string name_;
    std::vector<float> data_;
    int channels_;
    int frequency_;
};

} // namespace platform
