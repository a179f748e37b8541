/*
 * Draws flat interface items, shapes and text, as quads whose outlines the fragment shader works
 * out from distances. Draw turns a list into Instance records through AddRect and AddText; Push
 * appends them and groups neighbours with the same program and clip into runs. The records then go
 * to a buffer that the vertex shader reads by vertex number, and each run becomes one draw call.
 * Init has to succeed first, as it loads the font and builds the programs. The record and run
 * lists are scratch space, refilled by each Draw that has items.
 */
#include "platform/backend/gl/GlUiPass.h"
#include "platform/backend/gl/GlApi.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace platform {

namespace {

// The LOOK value that selects the text branch in the fragment shader, which tests for the literal
// 100, so both have to change together. It is not an index: the text program sits in programs_
// right after the named looks, at 12.
constexpr int kTextLook = 100;

// Sprite looks by name; the index is the look number the shader draws.
constexpr std::array<std::string_view, 12> kLooks = {"rect",    "rounded", "circle", "ring", "coin",  "gem",
                                                     "diamond", "cube",    "heart",  "star", "arrow", "lock"};

// Builds quads without vertex attributes: vertex 13 is corner 1 of item 2, whose texels start at
// 12. The texels hold, in order, centre and half size, colour, shape (look, corner radius or text
// weight, fill mode, fill amount), extra (rotation, outline width, pixels per distance unit,
// margin), atlas corners and outline colour. AddRect and AddText must fill the same slots.
// Position 0 maps to -1, so y runs upwards from the bottom edge. Init puts the #version line in
// front.
const char* kUiVertex = R"(
uniform samplerBuffer uItems;  // six texels per item, see GlUiPass::Instance
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
flat out vec2 vHalfSize;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vExtra;
flat out vec4 vOutline;
const vec2 kCorners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
void main() {
    int item = gl_VertexID / 6;
    vec2 corner = kCorners[gl_VertexID - item * 6];
    int i = item * 6;
    vec4 rect = texelFetch(uItems, i);
    vExtra = texelFetch(uItems, i + 3);
    vec4 uv = texelFetch(uItems, i + 4);
    // Shapes get a pixel of margin so their anti-aliased edge is not cut by the quad.
    vec2 local = corner * (rect.zw + vec2(vExtra.w));
    float c = cos(vExtra.x), s = sin(vExtra.x);
    vec2 p = rect.xy + vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    vLocal = local;
    vUv = mix(uv.xy, uv.zw, corner * 0.5 + 0.5);
    vHalfSize = rect.zw;
    vColor = texelFetch(uItems, i + 1);
    vShape = texelFetch(uItems, i + 2);
    vOutline = texelFetch(uItems, i + 5);
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vLocal;
in vec2 vUv;
flat in vec2 vHalfSize;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vExtra;
flat in vec4 vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;

const float PI = 3.14159265;

float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}
// Hexagon with a point at the top, r the distance from centre to a flat side.
float Hexagon(vec2 p, float r) {
    const vec3 k = vec3(-0.866025404, 0.5, 0.577350269);
    p = abs(p.yx);
    p -= 2.0 * min(dot(k.xy, p), 0.0) * k.xy;
    p -= vec2(clamp(p.x, -k.z * r, k.z * r), r);
    return length(p) * sign(p.y);
}
float Rhombus(vec2 p, vec2 b) {
    p = abs(p);
    vec2 d = b - 2.0 * p;
    float h = clamp((d.x * b.x - d.y * b.y) / dot(b, b), -1.0, 1.0);
    float dist = length(p - 0.5 * b * vec2(1.0 - h, 1.0 + h));
    return dist * sign(p.x * b.y + p.y * b.x - b.x * b.y);
}
float Heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - 0.35355339;
    vec2 a = p - vec2(0.0, 1.0), b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
float Star(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// Signed distance to the half plane left of the edge a -> b.
float Edge(vec2 p, vec2 a, vec2 b) {
    vec2 n = normalize(vec2(b.y - a.y, a.x - b.x));
    return dot(p - a, n);
}

#if LOOK != 100
// Returns the shape's colour (rgb) and coverage (a) at p, pixels from the centre.
vec4 Shape(vec2 p, vec2 hs) {
    float R = min(hs.x, hs.y);
    vec3 base = vColor.rgb;
    float d;
#if LOOK == 0
    {
        return vec4(base, RoundBox(p, hs, min(vShape.y, R)));
    }
#elif LOOK == 1
    {
        float r = vShape.y > 0.0 ? vShape.y : R * 0.35;
        return vec4(base, RoundBox(p, hs, min(r, R)));
    }
#elif LOOK == 2
    {
        return vec4(base, length(p) - R);
    }
#elif LOOK == 3
    {
        return vec4(base, abs(length(p) - R * 0.8) - R * 0.2);
    }
#elif LOOK == 4
    {
        // Coin: raised gold face inside a darker rim, lit from the top left.
        float t = length(p) / R;
        vec3 gold = vec3(1.0, 0.80, 0.22), deep = vec3(0.78, 0.50, 0.08), light = vec3(1.0, 0.94, 0.60);
        vec3 c = mix(gold, light, clamp(0.5 + p.y / R * 0.5, 0.0, 1.0) * 0.6);
        if (t > 0.74) c = mix(deep, gold, clamp(0.5 + dot(p / R, vec2(-0.5, 0.7)), 0.0, 1.0));
        c = mix(c, deep, (1.0 - smoothstep(0.0, 0.06, abs(t - 0.56))) * 0.55);
        c = mix(c, vec3(1.0), (1.0 - smoothstep(0.0, 0.18, length(p / R - vec2(-0.32, 0.36)))) * 0.5);
        c = mix(c, deep * 0.8, smoothstep(R - 2.0, R, length(p)));
        return vec4(c * base, length(p) - R);
    }
#elif LOOK == 5
    {
        // Gem: a green hexagon with a flat table and facets lit from the top left.
        d = Hexagon(p, R * 0.9);
        vec3 green = vec3(0.16, 0.78, 0.34);
        float table = Hexagon(p, R * 0.45);
        vec2 dir = normalize(p + vec2(1e-4));
        float a = floor((atan(dir.y, dir.x) + PI / 6.0) / (PI / 3.0));
        vec2 facet = vec2(cos(a * PI / 3.0), sin(a * PI / 3.0));
        float shade = table < 0.0 ? 1.18 : 0.82 + 0.32 * dot(facet, normalize(vec2(-0.5, 0.85)));
        vec3 c = green * shade;
        c = mix(c, vec3(1.0), (1.0 - smoothstep(0.0, 0.2, length(p / R - vec2(-0.2, 0.25)))) * 0.45);
        c = mix(c, green * 0.5, smoothstep(-2.0, 0.0, d));
        return vec4(c * base, d);
    }
#elif LOOK == 6
    {
        d = Rhombus(p, hs);
        float shade = p.y > 0.0 ? (p.x < 0.0 ? 1.15 : 0.98) : (p.x < 0.0 ? 0.86 : 0.72);
        return vec4(base * shade, d);
    }
#elif LOOK == 7
    {
        // Cube seen from a corner: light top, mid left, dark right face.
        d = Hexagon(p, R * 0.866);
        float shade = p.y > abs(p.x) * 0.57735 ? 1.15 : (p.x < 0.0 ? 0.85 : 0.62);
        float seam = min(abs(p.y - abs(p.x) * 0.57735) * 0.866, p.y < 0.0 ? abs(p.x) : 1e3);
        shade *= mix(0.75, 1.0, smoothstep(0.5, 1.5, seam));
        return vec4(base * shade, d);
    }
#elif LOOK == 8
    {
        float s = min(hs.x * 2.0 / 1.21, hs.y * 2.0 / 1.11);
        d = Heart(p / s + vec2(0.0, 0.555)) * s;
        return vec4(base * mix(0.88, 1.06, clamp(0.5 + p.y / R * 0.5, 0.0, 1.0)), d);
    }
#elif LOOK == 9
    {
        d = Star(p - vec2(0.0, -R * 0.05), R, 0.45);
        return vec4(base * mix(0.88, 1.06, clamp(0.5 + p.y / R * 0.5, 0.0, 1.0)), d);
    }
#elif LOOK == 10
    {
        // Arrow pointing up: a head over a shaft.
        float neck = hs.y * 0.1;
        float head = max(max(Edge(p, vec2(0.0, hs.y), vec2(-hs.x, neck)), Edge(p, vec2(hs.x, neck), vec2(0.0, hs.y))),
                         neck - p.y);
        float shaft = RoundBox(p - vec2(0.0, (neck - hs.y) * 0.5 + 0.5), vec2(hs.x * 0.36, (neck + hs.y) * 0.5 + 0.5),
                               0.0);
        return vec4(base, min(head, shaft));
    }
#elif LOOK == 11
    {
        // Padlock: a bow over a body with a keyhole.
        vec2 bodyCenter = vec2(0.0, -0.35 * R);
        float body = RoundBox(p - bodyCenter, vec2(0.78 * R, 0.6 * R), 0.14 * R);
        vec2 c = vec2(0.0, 0.3 * R);
        float rad = 0.46 * R, th = 0.13 * R;
        float arc = p.y > c.y ? abs(length(p - c) - rad) : min(length(p - c - vec2(rad, 0.0)), length(p - c + vec2(rad, 0.0)));
        float legs = min(Segment(p, vec2(rad, c.y), vec2(rad, -0.1 * R)), Segment(p, vec2(-rad, c.y), vec2(-rad, -0.1 * R)));
        float bow = min(arc, legs) - th;
        float hole = min(length(p - vec2(0.0, -0.25 * R)) - 0.13 * R,
                         RoundBox(p - vec2(0.0, -0.48 * R), vec2(0.05 * R, 0.2 * R), 0.03 * R));
        vec3 c3 = body < 0.0 ? base * mix(1.0, 0.42, clamp(0.5 - hole, 0.0, 1.0)) : base * 0.8;
        return vec4(c3, min(body, bow));
    }
#endif
}

float FillMask(vec2 p, vec2 hs) {
    int mode = int(vShape.z + 0.5);
    float f = clamp(vShape.w, 0.0, 1.0);
    if (mode == 1) return clamp(-hs.x + 2.0 * hs.x * f - p.x + 0.5, 0.0, 1.0);
    if (mode == 2) return clamp(-hs.y + 2.0 * hs.y * f - p.y + 0.5, 0.0, 1.0);
    if (mode == 3) {
        if (f >= 1.0) return 1.0;
        // Clockwise from the top.
        float a = atan(p.x, p.y);
        if (a < 0.0) a += 2.0 * PI;
        return clamp((f * 2.0 * PI - a) * max(length(p), 1.0) + 0.5, 0.0, 1.0) * step(0.0005, f);
    }
    return 1.0;
}
#endif

void main() {
#if LOOK == 100
    {
        float dist = (texture(uAtlas, vUv).r - 128.0 / 255.0) * vExtra.z + vShape.y;
        float fill = clamp(dist + 0.5, 0.0, 1.0) * vColor.a;
        float line = clamp(dist + vExtra.y + 0.5, 0.0, 1.0) * vOutline.a * (1.0 - fill);
        float a = fill + line;
        if (a <= 0.0) discard;
        fragColor = vec4((vColor.rgb * fill + vOutline.rgb * line) / a, a);
    }
#else
    vec4 s = Shape(vLocal, vHalfSize);
    float a = clamp(0.5 - s.a, 0.0, 1.0) * FillMask(vLocal, vHalfSize) * vColor.a;
    if (a <= 0.0) discard;
    fragColor = vec4(s.rgb, a);
#endif
}
)";

} // namespace

// The programs delete themselves in ~GlShader, so the context must be current until the members
// are gone too.
GlUiPass::~GlUiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (atlas_) glDeleteTextures(1, &atlas_);
}

// Returns at the first failure with the reason in `error`, and what was made before it is left to
// the destructor. The font comes first because its pixels fill the atlas texture below.
bool GlUiPass::Init(const std::string& fontPath, const std::string& boldFontPath, std::string* error) {
    if (!font_.Load(fontPath, boldFontPath, error)) return false;
    // One program per look, so each pixel runs only its own shape's code.
    for (size_t i = 0; i < programs_.size(); ++i) {
        // Indices 0 to 11 are the named looks; an index past them builds the text program.
        int look = i < kLooks.size() ? static_cast<int>(i) : kTextLook;
        // GLSL wants #version ahead of any other code, so the header goes in front of both sources
        // and the sources carry none.
        std::string header = "#version 330 core\n#define LOOK " + std::to_string(look) + "\n";
        std::string vs = header + kUiVertex, fs = header + kUiFragment;
        std::string name = "interface (" + std::string(i < kLooks.size() ? kLooks[i] : "text") + ")";
        if (!programs_[i].Build(name.c_str(), vs.c_str(), fs.c_str(), error)) return false;
        // glUniform1i writes to the program in use, so this comes before setting the samplers.
        programs_[i].Use();
        // Sampler units stay fixed for the program's life: 0 for the atlas and 1 for the items,
        // matching the units Draw binds. The shape programs do not read uAtlas, and setting a
        // uniform that is absent has no effect.
        glUniform1i(programs_[i].Uniform("uAtlas"), 0);
        glUniform1i(programs_[i].Uniform("uItems"), 1);
        screenUniforms_[i] = programs_[i].Uniform("uScreen");
    }

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Atlas rows are one byte per pixel and tightly packed; the default alignment of 4 would
    // misread rows whose width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels());
    // The default minifying filter wants mipmaps, and with level 0 alone the texture would be
    // incomplete. Linear filtering also gives smooth distances between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int first = 0, last = 0;
    // The full atlas has just been uploaded, so the rows marked so far are taken and dropped; the
    // first Draw need not send them again.
    font_.TakeDirtyRows(first, last);
    // It holds no attributes, but a core profile needs a vertex array bound to draw.
    glGenVertexArrays(1, &vao_);
    items_.Init();
    return true;
}

// Turns a look's name into its index in kLooks, so "heart" gives 8. An empty name means a plain
// rectangle without a warning; an unknown one gives the same but is logged once per name, since
// insert reports whether the name was new.
int GlUiPass::LookId(const std::string& look) {
    if (look.empty()) return 0;
    for (size_t i = 0; i < kLooks.size(); ++i)
        if (kLooks[i] == look) return static_cast<int>(i);
    if (warnedLooks_.insert(look).second)
        Log::Warning("interface look \"" + look + "\" is unknown; it is drawn as a plain rectangle");
    return 0;
}

// Converts a rectangle from interface units to framebuffer pixels, stored as centre and half size
// so the shader can rotate it about its middle. With x = 10, width = 100 and a scale of 2, hx is
// 100 and the centre lies at 120.
void GlUiPass::AddRect(const UiRectDraw& r, const GlFrameView& view) {
    // Empty sizes must not get through: several looks divide by the half size.
    if (r.rect.width <= 0 || r.rect.height <= 0 || r.color.a <= 0) return;
    float hx = r.rect.width * 0.5f * view.uiScaleX, hy = r.rect.height * 0.5f * view.uiScaleY;
    // Zeroed, so slots that a shape does not use, such as the atlas corners and the outline, hold
    // 0.
    Instance in{};
    in.rect[0] = (r.rect.x * view.uiScaleX) + hx;
    in.rect[1] = (r.rect.y * view.uiScaleY) + hy;
    in.rect[2] = hx;
    in.rect[3] = hy;
    in.color[0] = r.color.r, in.color[1] = r.color.g, in.color[2] = r.color.b, in.color[3] = r.color.a;
    int look = LookId(r.look);
    in.shape[0] = static_cast<float>(look);
    // The smaller scale keeps corners round when the axes differ. The shader limits the radius to
    // half the shorter side, and for the rounded look a radius of 0 means 35% of that half.
    in.shape[1] = r.cornerRadius * std::min(view.uiScaleX, view.uiScaleY);
    // The enum's number is what FillMask compares with 1, 2 and 3, so the two have to agree.
    in.shape[2] = static_cast<float>(static_cast<int>(r.fill));
    in.shape[3] = r.fill == UiFill::None ? 1.0f : r.fillAmount;
    in.extra[0] = r.rotationDeg * Mathf::Deg2Rad;
    // One pixel of margin for the soft edge. Text leaves this at 0, because a larger quad would
    // stretch the glyph's part of the atlas over it.
    in.extra[3] = 1.0f;
    Push(in, look);
}

// Lays the text out in framebuffer pixels and pushes one instance per glyph. Text with a clear
// fill is still drawn when its outline is visible.
void GlUiPass::AddText(const UiTextDraw& t, const GlFrameView& view, RenderStats& stats) {
    if (t.text.empty() || t.size <= 0 || (t.color.a <= 0 && t.outline.a <= 0)) return;
    ScreenRect rect{t.rect.x * view.uiScaleX, t.rect.y * view.uiScaleY, t.rect.width * view.uiScaleX,
                    t.rect.height * view.uiScaleY};
    // The font size follows the vertical scale alone, while the box follows both.
    float size = t.size * view.uiScaleY;
    if (t.shrinkToFit && rect.width > 0) {
        float wide = font_.MeasureWidth(t.text, size, t.bold);
        // Width is taken to grow in step with size: text 300 wide at size 30 in a box of 200 drops
        // to size 20.
        if (wide > rect.width) size *= rect.width / wide;
    }
    glyphs_.clear();
    font_.Layout(t.text, rect, size, t.align, t.bold, glyphs_);
    // The shader multiplies atlas distances by this to get pixels, so it has to be computed from
    // the size after shrinking.
    float perUnit = font_.PixelsPerDistanceUnit(size);
    // The outline stays inside the distance the glyphs store around them.
    float maxOutline = 7.0f * size / FontAtlas::kBaseSize;
    // At size 32 the outline is 2.88 pixels and at size 10 it is raised from 0.9 to 1, unless
    // maxOutline is lower, which wins in either case.
    float outline = t.outline.a > 0 ? std::min(std::max(1.0f, size * 0.09f), maxOutline) : 0.0f;
    // Small text gets slightly heavier strokes, which keeps thin lines from fading to grey.
    float weight = std::clamp((24.0f - size) / 48.0f, 0.0f, 0.25f);
    for (const GlyphQuad& g : glyphs_) {
        Instance in{};
        in.rect[0] = (g.x0 + g.x1) * 0.5f;
        in.rect[1] = (g.y0 + g.y1) * 0.5f;
        in.rect[2] = (g.x1 - g.x0) * 0.5f;
        in.rect[3] = (g.y1 - g.y0) * 0.5f;
        in.color[0] = t.color.r, in.color[1] = t.color.g, in.color[2] = t.color.b, in.color[3] = t.color.a;
        in.shape[0] = static_cast<float>(kTextLook);
        // Moves the glyph's edge outwards by this many pixels: 0 from size 24 up, 0.125 at 18 and
        // 0.25 at 12 or below.
        in.shape[1] = weight;
        in.extra[1] = outline;
        in.extra[2] = perUnit;
        in.uv[0] = g.u0, in.uv[1] = g.v0, in.uv[2] = g.u1, in.uv[3] = g.v1;
        in.outline[0] = t.outline.r, in.outline[1] = t.outline.g, in.outline[2] = t.outline.b;
        in.outline[3] = t.outline.a;
        // The program's index, 12, and not kTextLook.
        Push(in, static_cast<int>(kLooks.size()));
    }
    stats.glyphs += static_cast<int>(glyphs_.size());
}

// Extends the last run when program and clip match, else starts a new one. Merging just with the
// last run keeps the painting order: three plain rectangles, a text of five glyphs and another
// rectangle give runs starting at 0, 3 and 8.
void GlUiPass::Push(const Instance& in, int program) {
    // Two unclipped items match whatever clip_ holds, since Draw leaves the old rectangle there.
    auto sameClip = [this](const Run& r) {
        return r.clipped == clipped_ &&
               (!clipped_ || (r.clip.x == clip_.x && r.clip.y == clip_.y && r.clip.width == clip_.width &&
                              r.clip.height == clip_.height));
    };
    if (runs_.empty() || runs_.back().program != program || !sameClip(runs_.back()))
        runs_.push_back({program, static_cast<int>(instances_.size()), 0, clipped_, clip_});
    ++runs_.back().count;
    // Appended last, because a new run takes its start from the size before this item.
    instances_.push_back(in);
}

void GlUiPass::Draw(const std::vector<UiDraw>& items, const GlFrameView& view, RenderStats& stats) {
    if (items.empty()) return;
    instances_.clear();
    runs_.clear();
    for (const UiDraw& item : items) {
        // Set before the item is added, as Push reads clipped_ and clip_ for each instance.
        clipped_ = item.clipped;
        if (clipped_)
            clip_ = {item.clip.x * view.uiScaleX, item.clip.y * view.uiScaleY,
                     item.clip.width * view.uiScaleX, item.clip.height * view.uiScaleY};
        if (item.isText)
            AddText(item.text, view, stats);
        else
            AddRect(item.rect, view);
    }
    stats.uiItems += static_cast<int>(items.size());
    // Items may all have been skipped as invisible; they are still counted in uiItems.
    if (instances_.empty()) return;

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    int first = 0, last = 0;
    // Taken after the layout above, so rows changed by new glyphs reach the texture before it is
    // drawn from. `last` is exclusive: 10 and 14 mean four rows.
    font_.TakeDirtyRows(first, last);
    if (last > first) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kWidth, last - first, GL_RED, GL_UNSIGNED_BYTE,
                        font_.pixels() + static_cast<size_t>(first) * FontAtlas::kWidth);
    }
    // The shader reads these bytes as six texels of four floats, so Instance's size and field
    // order are part of the shader's contract.
    items_.Upload(instances_.data(), instances_.size() * sizeof(Instance));
    items_.Bind(1);
    glBindVertexArray(vao_);
    // The quads all lie at the same depth and cover each other by drawing order, so a depth test
    // would get in the way.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Items draw in list order; a run of the same look and clip is one call.
    for (const Run& r : runs_) {
        if (r.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds down for negative values too, where a plain cast would round towards zero.
            auto px = [](float v) { return static_cast<int>(std::floor(v)); };
            int x0 = px(r.clip.x), y0 = px(r.clip.y);
            // The far edge is rounded up so partly covered pixels stay in: x = 10.4 and width 20
            // give columns 10 to 30, a width of 21. The max is needed because GL rejects a
            // negative size. Scissor boxes count from the bottom left, as the interface's y does.
            glScissor(x0, y0, std::max(0, px(r.clip.x + r.clip.width + 0.999f) - x0),
                      std::max(0, px(r.clip.y + r.clip.height + 0.999f) - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const GlShader& program = programs_[static_cast<size_t>(r.program)];
        program.Use();
        // Uniforms belong to a program, so the screen size is set after each Use.
        glUniform2f(screenUniforms_[static_cast<size_t>(r.program)], static_cast<float>(view.width),
                    static_cast<float>(view.height));
        // gl_VertexID starts at the first vertex given here, so the shader's division by 6 finds
        // the run's own items.
        glDrawArrays(GL_TRIANGLES, r.first * 6, r.count * 6);
        ++stats.drawCalls;
    }
    // Keeps the last item's clip from cutting what is drawn next, such as the debug lines.
    glDisable(GL_SCISSOR_TEST);
}

} // namespace platform
