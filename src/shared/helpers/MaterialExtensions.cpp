/*
 * Recolours one material or a whole set, with ForSelected choosing the targets and each public
 * method supplying the change as a lambda.
 */
#include "shared/helpers/MaterialExtensions.h"

namespace Keldo::Helpers {

using platform::Color;
using platform::MaterialRef;

namespace {
// Calls fn on materials[index], or on each material when index is -1; empty slots are skipped.
template <class F>
void ForSelected(const std::vector<MaterialRef>& materials, int index, F&& fn) {
    if (index == -1) {
        for (const MaterialRef& m : materials)
            if (m) fn(*m);
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) return;
    if (const MaterialRef& m = materials[static_cast<size_t>(index)]) fn(*m);
}
} // namespace

void MaterialExtensions::ChangeColor(const std::vector<MaterialRef>& materials, Color c, int index) {
    ForSelected(materials, index, [&](platform::Material& m) { m.color = c; });
}

void MaterialExtensions::ColorLerp(const std::vector<MaterialRef>& materials, Color endColor, float t,
                                   std::optional<Color> fromColor, int index) {
    // Without fromColor the start is read from each material in turn, so repeated calls build on
    // the last result: from 0 towards 1 with t = 0.5, a channel goes to 0.5, then 0.75.
    ForSelected(materials, index, [&](platform::Material& m) {
        m.color = Color::Lerp(fromColor.value_or(m.color), endColor, t);
    });
}

} // namespace Keldo::Helpers
