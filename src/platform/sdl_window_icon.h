// sdl_window_icon.h -- the game's icon for its window, as PNG bytes built into the SDL layer
// (drawn by the picture generator at build time, like the icons of the desktop's icon theme).
#pragma once

#include <cstdint>
#include <span>

namespace tilvora {

// A 64 x 64 PNG with an alpha channel.
[[nodiscard]] std::span<const std::uint8_t> windowIconPng();

}  // namespace tilvora
