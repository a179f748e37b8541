#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace platform {

// Writes interleaved float samples to a 16-bit PCM WAV file as they come; samples beyond +-1 are
// clamped. The header's sizes are written by Close (or the destructor), so an unclosed file still plays.
class WavWriter {
public:
    // Nullptr, with a message naming the file, when it cannot be created.
    static std::unique_ptr<WavWriter> Open(const std::string& path, int sampleRate, int channels,
                                           std::string* error);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(const float* samples, int frames);
    // False, with a message, when the file could not be completed.
    bool Close(std::string* error = nullptr);
    int64_t frames() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    WavWriter(std::string path, int sampleRate, int channels);
    void WriteHeader();

    std::string path_;
    std::ofstream out_;
    int sampleRate_, channels_;
    int64_t frames_ = 0;
    bool closed_ = false;
};

} // namespace platform
