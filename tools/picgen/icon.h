// The game's icon: a pair of tiles, the teal back and a face turned up beside it, drawn for the
// desktop's icon theme at every size and as a scalable SVG, and for the game's own window.
#pragma once

#include <array>
#include <filesystem>

namespace tilvora::picgen {

// The square sizes of the icon theme's PNGs.
inline constexpr std::array<int, 8> iconSizes{16, 24, 32, 48, 64, 128, 256, 512};

// Writes icon_<size>.png for every size and the scalable icon.svg into `outDir`; throws
// std::runtime_error when a file cannot be written.
void writeIcons(const std::filesystem::path& outDir);

}  // namespace tilvora::picgen
