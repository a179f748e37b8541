/*
 * Recolours a particle effect by overwriting its start colour.
 */
#include "shared/helpers/ParticleExtensions.h"

namespace Keldo::Helpers {

void ParticleExtensions::ChangeColor(platform::ParticleEffect& ps, platform::Color c) {
    ps.startColor = c;
}

} // namespace Keldo::Helpers
