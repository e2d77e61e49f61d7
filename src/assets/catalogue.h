// catalogue.h -- the sprite catalogue: every picture of the data pack in its numbered sprite
// slot, decoded, scaled, copied and logged in the load order of the manifest.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "assets/manifest.h"
#include "base/log.h"
#include "platform/files.h"
#include "platform/pictures.h"

namespace tilvora {

// The numbers of the opened screen that the pictures are zoomed by, and the background pictures
// of its aspect class with the label line written before each ("" for none).
struct PictureLayout {
  i64 screenWidth = 0;
  i64 screenHeight = 0;
  // The play area on the screen: the backgrounds are fitted to it and carried out to the
  // screen's edges, and every other size is measured on it.
  Rect area;
  i64 guiUnit = 0;
  i64 levelButtonWidth = 0;
  i64 levelButtonHeight = 0;
  i64 timeBarWidth = 0;
  i64 tileSize = 0;
  std::string splashEntry;  // "" : the class has no splash picture
  std::string splashLabelLine;
  std::string playEntry;  // "" : the class has no play background
  std::string playLabelLine;
};

// Opens the pack and loads every background, single picture and tile face (into slots taken from
// `autoSlots`, kept in `tileFaces`) and, without a log line or a failure, the quiet pictures;
// then creates the font slots and the row strip. Stops at the
// first failure and returns the name the asset report logs: "" when the pack cannot be opened,
// "memory - " or "image - " and the group of a background, "tiles" for a tile face, otherwise the
// entry's name. Nothing when every picture loaded.
[[nodiscard]] std::optional<std::string> loadSpriteAssets(
    Files& files, Pictures& pictures, Log& log, const PictureLayout& layout, AutoSlots& autoSlots,
    std::array<SpriteId, manifest::TileFaceCount>& tileFaces, const std::string& packPath);

}  // namespace tilvora
