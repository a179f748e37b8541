/*
 * Logs each call and keeps a flag and a count in memory; Current() gets its instance through
 * Services.
 */
#include "platform/services/SocialSdk.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include <string>

namespace platform {

bool SocialSdk::Initialize() {
    initialized_ = true;
    Log::Info("SocialSdk: initialized");
    return true;
}

void SocialSdk::ActivateApp() {
    ++activations_;
    // An activation before Initialize still counts; only the log text differs.
    Log::Info("SocialSdk: app activated (" + std::to_string(activations_) + ")" +
              (initialized_ ? "" : " before Initialize"));
}

SocialSdk& SocialSdk::Current() {
    return Services::GetOrMake(&Services::social, "SocialSdk::Current()");
}

} // namespace platform
