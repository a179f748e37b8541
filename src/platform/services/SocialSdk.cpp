#include "platform/services/SocialSdk.h"
#include "platform/core/Log.h"
#include <string>

namespace platform {

namespace {
SocialSdk* gCurrent = nullptr;
} // namespace

bool SocialSdk::Initialize() {
    initialized_ = true;
    Log::Info("SocialSdk: initialized");
    return true;
}

void SocialSdk::ActivateApp() {
    ++activations_;
    Log::Info("SocialSdk: app activated (" + std::to_string(activations_) + ")" +
              (initialized_ ? "" : " before Initialize"));
}

SocialSdk& SocialSdk::Current() {
    static SocialSdk standIn;
    return gCurrent ? *gCurrent : standIn;
}

void SocialSdk::SetCurrent(SocialSdk* sdk) {
    gCurrent = sdk;
}

} // namespace platform
