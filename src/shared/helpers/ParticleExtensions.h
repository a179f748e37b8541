#pragma once
#include "platform/render/ParticleEffect.h"

namespace Keldo::Helpers {

struct ParticleExtensions {
    // The effect's start colour becomes the constant colour c (particles emitted from now on).
    static void ChangeColor(platform::ParticleEffect& ps, platform::Color c);
};

} // namespace Keldo::Helpers
