#pragma once
#include "platform/audio/WavWriter.h"
#include "platform/scene/Engine.h"
#include <memory>
#include <string>

// --audio-out: while it lives, everything the current mixer plays goes to a WAV file.
class AudioRecording {
public:
    // Opens the file at the mixer's rate; false with a message naming the file when it cannot. Frames of
    // scenes without sound sources, which move no playhead, are heard as what the mixer plays then too.
    bool Start(const std::string& path, platform::Engine& engine, std::string* error);
    // Detaches from the mixer and completes the file; false with a message when that fails.
    bool Finish(std::string* error);
    ~AudioRecording();

private:
    std::unique_ptr<platform::WavWriter> writer_;
    platform::Engine* engine_ = nullptr;
    int observer_ = 0;
};
