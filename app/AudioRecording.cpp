#include "AudioRecording.h"
#include "platform/audio/AudioMixer.h"

bool AudioRecording::Start(const std::string& path, std::string* error) {
    platform::AudioMixer& mixer = platform::AudioMixer::Current();
    writer_ = platform::WavWriter::Open(path, mixer.sampleRate(), 2, error);
    if (!writer_) return false;
    platform::WavWriter* w = writer_.get();
    mixer.SetTap([w](const float* samples, int frames) { w->Write(samples, frames); });
    return true;
}

bool AudioRecording::Finish(std::string* error) {
    if (!writer_) return true;
    platform::AudioMixer::Current().SetTap({});
    bool ok = writer_->Close(error);
    writer_.reset();
    return ok;
}

AudioRecording::~AudioRecording() {
    Finish(nullptr);
}
