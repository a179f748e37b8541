/*
 * Writes one channel of a graphic's colour in place; the value goes in as given, with no clamping,
 * so its range is up to the caller.
 */
#include "shared/helpers/UIExtensions.h"
#include "platform/ui/Graphic.h"

namespace Keldo::Helpers {

void UIExtensions::SetColorR(platform::Graphic& graphic, float r) {
    graphic.color.r = r;
}
void UIExtensions::SetColorG(platform::Graphic& graphic, float g) {
    graphic.color.g = g;
}
void UIExtensions::SetColorB(platform::Graphic& graphic, float b) {
    graphic.color.b = b;
}
void UIExtensions::SetColorA(platform::Graphic& graphic, float a) {
    graphic.color.a = a;
}

} // namespace Keldo::Helpers
