/*
 * Builds colours with one channel or the whole RGB part replaced; colours are passed by value, so
 * the caller's own colour stays as it was.
 */
#include "shared/helpers/ColorExtensions.h"

namespace Keldo::Helpers {

using platform::Color;

Color ColorExtensions::SetR(Color c, float r) {
    c.r = r;
    return c;
}
Color ColorExtensions::SetG(Color c, float g) {
    c.g = g;
    return c;
}
Color ColorExtensions::SetB(Color c, float b) {
    c.b = b;
    return c;
}
Color ColorExtensions::SetA(Color c, float a) {
    c.a = a;
    return c;
}
Color ColorExtensions::ChangeColorExceptA(Color c, Color refColor) {
    return {refColor.r, refColor.g, refColor.b, c.a};
}

} // namespace Keldo::Helpers
