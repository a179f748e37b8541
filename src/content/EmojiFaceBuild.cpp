/*
 * Draws cartoon faces by stacking flat interface shapes. BuildFace lays a face disc on a larger
 * rim disc, then adds the mouth, the eyes and any tears as children of the face disc, placed from
 * its centre. Later shapes cover earlier ones, so the order of the calls is part of the drawing.
 */
#include "content/EmojiFaceBuild.h"
#include "content/Palette.h"
#include "content/UiBuild.h"
#include "platform/ui/Image.h"

namespace content {

using namespace platform;

namespace {

const Color kRim = Color::FromHex(0xd08a12);
const Color kFeature = Color::FromHex(0x4a2c10);
const Color kTearBlue = Color::FromHex(0x5ab8ff);
const Color kStarRed = Color::FromHex(0xff4d3a);

// `at` is measured from the parent's centre and `turn` is in degrees. Shapes ignore presses, so a
// face never blocks a button under it.
Image& Shape(Scene& s, Transform& parent, const char* name, Vector2 at, Vector2 size, Color c,
             const char* look, float turn = 0) {
    Image& i = UiBuild::Panel(s, name, parent, {0.5f, 0.5f}, at, size, c, look, size.x / 2);
    i.raycastTarget = false;
    if (turn != 0) i.transform().SetLocalRotation(Quaternion::Euler(0, 0, turn));
    return i;
}

// A half disc: a dark disc with its other half hidden under a patch of the face's colour (drawn before the
// eyes, which the patch may reach).
void Mouth(Scene& s, Transform& face, Vector2 at, float width, bool smiling) {
    Shape(s, face, "Mouth", at, {width, width}, kFeature, "circle");
    // The patch hides the upper half for a smile and the lower half for a frown. A smile at y =
    // -22 with width 112 puts its centre at 6 and its height at 58, so it covers -23 to 35 and
    // leaves the disc visible below.
    float cover = smiling ? at.y + width / 4 : at.y - width / 4;
    // The extra 8 units of width and 2 of height keep the hidden half's dark edge from showing.
    Shape(s, face, "MouthCover", {at.x, cover}, {width + 8, width / 2 + 2}, Palette::Coin, "rect");
}

void RoundEyes(Scene& s, Transform& face) {
    Shape(s, face, "LeftEye", {-40, 30}, {26, 38}, kFeature, "circle");
    Shape(s, face, "RightEye", {40, 30}, {26, 38}, kFeature, "circle");
}

} // namespace

void BuildFace(Scene& s, Transform& parent, const char* name, Face face) {
    // The discs of 212 and 196 leave a rim 8 units wide all round. The rim carries the given name
    // and is the root of the whole face.
    Image& rim = Shape(s, parent, name, {0, 0}, {212, 212}, kRim, "circle");
    Transform& f = Shape(s, rim.transform(), "Face", {0, 0}, {196, 196}, Palette::Coin, "circle").transform();
    switch (face) {
    case Face::Smile:
        Mouth(s, f, {0, -22}, 112, true);
        RoundEyes(s, f);
        break;
    case Face::Laugh:
        Mouth(s, f, {0, -18}, 128, true);
        // Eyes shut with joy: two chevrons each.
        for (float x : {-40.0f, 40.0f}) {
            Shape(s, f, "EyeUp", {x - 9, 30}, {28, 9}, kFeature, "rounded", 35);
            Shape(s, f, "EyeDown", {x + 9, 30}, {28, 9}, kFeature, "rounded", -35);
        }
        break;
    case Face::StarEyes:
        Mouth(s, f, {0, -22}, 112, true);
        Shape(s, f, "LeftEye", {-40, 30}, {52, 52}, kStarRed, "star");
        Shape(s, f, "RightEye", {40, 30}, {52, 52}, kStarRed, "star");
        break;
    case Face::Frown:
        Mouth(s, f, {0, -45}, 80, false);
        RoundEyes(s, f);
        break;
    case Face::Tear:
        Mouth(s, f, {0, -45}, 80, false);
        RoundEyes(s, f);
        // The tear's top lies at y = 6, just under the right eye, which ends at 11.
        Shape(s, f, "Tear", {48, -8}, {20, 28}, kTearBlue, "circle");
        break;
    case Face::Cry:
        Mouth(s, f, {0, -45}, 80, false);
        // Eyes squeezed shut over two streams of tears.
        Shape(s, f, "LeftEye", {-40, 30}, {40, 10}, kFeature, "rounded", -12);
        Shape(s, f, "RightEye", {40, 30}, {40, 10}, kFeature, "rounded", 12);
        Shape(s, f, "LeftTears", {-40, -6}, {16, 60}, kTearBlue, "rounded");
        Shape(s, f, "RightTears", {40, -6}, {16, 60}, kTearBlue, "rounded");
        break;
    }
    // Everything hangs under the rim, so switching this one object shows or hides the whole face.
    rim.sceneObject().SetActive(false);
}

} // namespace content
