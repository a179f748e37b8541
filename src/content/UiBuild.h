#pragma once
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include <string>

namespace content {

// Small builders for interface trees, so scene recipes read as layout rather than plumbing.
namespace UiBuild {
// The canvas height in units of a wide screen (a landscape window from 16:10 on); others have 1920.
inline constexpr float kWideCanvasHeight = 1350;
inline constexpr float kWideCanvasAspect = 1.6f;
// A screen canvas scaled from a 1080 x 1920 reference (1080 x kWideCanvasHeight on a wide screen).
platform::Canvas& ScreenCanvas(platform::Scene& scene, std::string name, int sortingOrder = 0);
// A world canvas of the given size in world units, facing the camera (bars and labels over objects).
platform::Canvas& WorldCanvas(platform::Scene& scene, std::string name, platform::Transform* parent,
                              platform::Vector3 localPosition, platform::Vector2 sizeInUnits);
// An element anchored at `anchor` of its parent (0..1 each way), centred there plus `offset`.
platform::RectLayout& Element(platform::Scene& scene, std::string name, platform::Transform& parent,
                              platform::Vector2 anchor, platform::Vector2 offset, platform::Vector2 size);
platform::Image& Panel(platform::Scene& scene, std::string name, platform::Transform& parent,
                       platform::Vector2 anchor, platform::Vector2 offset, platform::Vector2 size,
                       platform::Color color, std::string look = "rounded", float cornerRadius = 24);
platform::TextLabel& Text(platform::Scene& scene, std::string name, platform::Transform& parent,
                          platform::Vector2 anchor, platform::Vector2 offset, platform::Vector2 size,
                          std::string text, float fontSize, platform::Color color = platform::Color::white(),
                          bool bold = true);
// A rounded button with a bold caption.
platform::Button& CaptionButton(platform::Scene& scene, std::string name, platform::Transform& parent,
                                platform::Vector2 anchor, platform::Vector2 offset, platform::Vector2 size,
                                platform::Color color, const std::string& caption, float fontSize);
// Where the element goes on a wide screen (a landscape window): anchored at `anchor` of its parent plus
// `offset`; its placement as built stays for upright screens.
void Landscape(platform::RectLayout& element, platform::Vector2 anchor, platform::Vector2 offset,
               float scale = 1);
// A horizontal slider: track, fill and round handle.
platform::Slider& BarSlider(platform::Scene& scene, std::string name, platform::Transform& parent,
                            platform::Vector2 anchor, platform::Vector2 offset, platform::Vector2 size,
                            platform::Color track, platform::Color fill);
} // namespace UiBuild

} // namespace content
