#include "platform/ui/ConfettiRain.h"
#include "platform/core/Clock.h"
#include "platform/core/Mathf.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include <cmath>
#include <cstdint>

namespace platform {

namespace {
// A fraction in [0, 1) from a piece's number and one of its traits.
float Trait(int piece, int trait) {
    uint32_t h = static_cast<uint32_t>(piece) * 0x9e3779b1u ^ static_cast<uint32_t>(trait) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.0f;
}
} // namespace

void ConfettiRain::Awake() {
    if (colors.empty()) colors = {Color::white()};
    for (int i = 0; i < count; ++i) {
        SceneObject& o = scene().CreateObject("Confetti" + std::to_string(i), &transform());
        RectLayout& r = RectLayout::GetOrAdd(o);
        r.SetAnchors({0, 1}, {0, 1});
        r.SetSizeDelta({14 + 10 * Trait(i, 0), 24 + 14 * Trait(i, 1)});
        Image& img = o.AddComponent<Image>();
        img.color = colors[static_cast<size_t>(i) % colors.size()];
        img.sprite.look = "rect";
        img.raycastTarget = false; // the rain never takes a press
        pieces_.emplace_back(r);
    }
}

void ConfettiRain::OnEnable() {
    elapsed_ = 0;
}

void ConfettiRain::Update() {
    elapsed_ += time().unscaledDeltaTime();
    RectLayout* self = RectLayout::Find(sceneObject());
    if (!self) return;
    Vector2 size = self->rect().size();
    float fall = size.y + 80; // from just above the top to just below the bottom
    for (size_t n = 0; n < pieces_.size(); ++n) {
        if (!pieces_[n]) continue;
        int i = static_cast<int>(n);
        float speed = fallSpeed * (0.6f + 0.8f * Trait(i, 2));
        // Staggered: each piece starts a share of a fall above the top, then falls again and again.
        float travelled = std::fmod(elapsed_ * speed + Trait(i, 3) * fall, fall);
        float sway = 40 * std::sin(elapsed_ * (1.5f + 2 * Trait(i, 4)) + 6.28f * Trait(i, 5));
        float x = size.x * Trait(i, 6) + sway;
        pieces_[n]->SetAnchoredPosition({x, 40 - travelled});
        float spin = (Trait(i, 7) - 0.5f) * 720;
        pieces_[n]->transform().SetLocalRotation(Quaternion::Euler(0, 0, elapsed_ * spin));
    }
}

} // namespace platform
