/*
 * Keeps the shared colours in one place as compile-time constants, so that meshes and interface
 * parts which stand for the same side or thing use the same value. Being inline, each is one
 * object however many sources include the header.
 */
#pragma once
#include "platform/core/Color.h"

namespace content {

// The game's colours: two sides that differ in hue and in brightness, muted ground, strong gates.
namespace Palette {
inline constexpr platform::Color PlayerBlue = platform::Color::FromHex(0x1d5fe0);
// The darker shade marks the same side on another surface, such as the door of the player's base.
inline constexpr platform::Color PlayerBlueDark = platform::Color::FromHex(0x123c8f);
inline constexpr platform::Color EnemyOrange = platform::Color::FromHex(0xff6a2b);
inline constexpr platform::Color EnemyOrangeDark = platform::Color::FromHex(0xb8431a);
inline constexpr platform::Color Skin = platform::Color::FromHex(0xf0c9a0);
inline constexpr platform::Color Grass = platform::Color::FromHex(0x7fa35a);
inline constexpr platform::Color GrassDark = platform::Color::FromHex(0x66884a);
inline constexpr platform::Color Sand = platform::Color::FromHex(0xc4ab74);
inline constexpr platform::Color Trench = platform::Color::FromHex(0x5a4630);
inline constexpr platform::Color Water = platform::Color::FromHex(0x3a86d8);
inline constexpr platform::Color Bridge = platform::Color::FromHex(0x8a5a2b);
inline constexpr platform::Color GatePlus = platform::Color::FromHex(0x27c24c);
inline constexpr platform::Color GatePower = platform::Color::FromHex(0x9b4dff);
inline constexpr platform::Color Gun = platform::Color::FromHex(0x3a3a40);
inline constexpr platform::Color Coin = platform::Color::FromHex(0xffc61a);
// Given as channels from 0 to 1 because it needs an alpha: at 0.72, 28 percent of what lies behind
// still shows through.
inline constexpr platform::Color Panel = platform::Color(0.08f, 0.1f, 0.16f, 0.72f);
inline constexpr platform::Color Sky = platform::Color::FromHex(0x8cc4f0);
} // namespace Palette

} // namespace content
