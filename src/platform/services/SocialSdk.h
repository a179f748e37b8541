#pragma once

namespace platform {

// Stand-in for the social network SDK: it only logs what the game asks of it and counts activations.
class SocialSdk {
public:
    // Always succeeds.
    bool Initialize();
    bool IsInitialized() const { return initialized_; }
    // Reports that the app became active (start-up or resume from a pause).
    void ActivateApp();
    int activations() const { return activations_; }

    // The running engine's SDK (see Services): the one attached to it, else a stand-in of its own.
    static SocialSdk& Current();

private:
    bool initialized_ = false;
    int activations_ = 0;
};

} // namespace platform
