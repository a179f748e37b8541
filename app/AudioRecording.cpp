/*
 * Streams what the mixer plays into a WAV writer from Start until Finish. A frame observer
 * advances the mixer itself in frames where nothing else did, and Finish removes both hooks before
 * it closes the file.
 */
#include "AudioRecording.h"
#include "platform/audio/AudioMixer.h"
#include <memory>

bool AudioRecording::Start(const std::string& path, platform::Engine& engine, std::string* error) {
    platform::AudioMixer& mixer = platform::AudioMixer::Current();
    writer_ = platform::WavWriter::Open(path, mixer.sampleRate(), 2, error);
    if (!writer_) return false;
    platform::WavWriter* w = writer_.get();
    mixer.SetTap([w](const float* samples, int frames) { w->Write(samples, frames); });
    engine_ = &engine;
    auto last = std::make_shared<uint64_t>(mixer.advanceCount());
    observer_ = engine.AddFrameObserver([last](platform::Engine& e) {
        platform::AudioMixer& m = platform::AudioMixer::Current();
        if (m.advanceCount() == *last && !m.outputAttached()) m.Advance(e.clock().unscaledDeltaTime());
        *last = m.advanceCount();
    });
    return true;
}

bool AudioRecording::Finish(std::string* error) {
    if (!writer_) return true;
    if (engine_) engine_->RemoveFrameObserver(observer_);
    engine_ = nullptr;
    // The tap holds a bare pointer to the writer, so it has to go before the writer is closed and
    // freed.
    platform::AudioMixer::Current().SetTap({});
    bool ok = writer_->Close(error);
    writer_.reset();
    return ok;
}

AudioRecording::~AudioRecording() {
    Finish(nullptr);
}
