/*
 * Opens an SDL audio device and feeds it from the caller's callback. Open stores the callback,
 * starts the audio subsystem, opens the device and unpauses it; from then on SDL calls Pull on its
 * own thread. A step that fails leaves a closed device whose status tells why.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace platform {

struct SdlAudioDevice::Impl {
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
    int sampleRate = 0;
    std::string status;
    Callback callback;

    // Closing the device first stops Pull, which uses this object and its callback; the members
    // are destroyed only after this body.
    ~Impl() {
        if (device) SDL_CloseAudioDevice(device);
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static void Pull(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        // One frame is two floats, 8 bytes, so a request of 4096 bytes is 512 frames.
        int frames = bytes / static_cast<int>(2 * sizeof(float));
        // Whatever the callback leaves untouched plays as silence.
        std::memset(stream, 0, static_cast<size_t>(bytes));
        if (self->callback && frames > 0) self->callback(reinterpret_cast<float*>(stream), frames);
    }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {
}
SdlAudioDevice::~SdlAudioDevice() = default;

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Callback callback, const SdlAudioOptions& options) {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    Impl& m = *d->impl_;
    m.callback = std::move(callback);
    auto unavailable = [&](const std::string& why) {
        m.status = "no sound: " + why;
        Log::Info(m.status);
        return std::move(d);
    };
    if (options.sampleRate <= 0 || options.bufferFrames <= 0)
        return unavailable("sample rate and buffer size must be positive");
    // The driver hint is set only around the initialisation, so a later start of the subsystem
    // doesn't inherit it.
    if (!options.driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, options.driver.c_str());
    int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult != 0) return unavailable(SDL_GetError());
    m.subsystem = true;

    SDL_AudioSpec want{}, have{};
    want.freq = options.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // SDL wants a power of two here.
    Uint16 samples = 64;
    // Rounds up by doubling from 64: 512 stays 512, 700 becomes 1024, and anything above 8192 is
    // held at 8192.
    while (samples < options.bufferFrames && samples < 8192)
        samples = static_cast<Uint16>(samples * 2);
    want.samples = samples;
    want.callback = &Impl::Pull;
    // SDL keeps this raw pointer; Impl lives on the heap, so its address holds when the owning
    // pointer is moved to the caller.
    want.userdata = &m;
    // SDL converts to whatever the hardware takes, so the callback always sees this format.
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m.device) return unavailable(SDL_GetError());
    m.sampleRate = want.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    m.status = std::string("sound through ") + (driver ? driver : "an unknown driver");
    // SDL opens devices paused, so no pull happens before this call, when rate and status are
    // already set.
    SDL_PauseAudioDevice(m.device, 0);
    return d;
}

bool SdlAudioDevice::available() const {
    return impl_->device != 0;
}
int SdlAudioDevice::sampleRate() const {
    return impl_->sampleRate;
}
const std::string& SdlAudioDevice::status() const {
    return impl_->status;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (impl_->device) SDL_PauseAudioDevice(impl_->device, paused ? 1 : 0);
}

} // namespace platform
