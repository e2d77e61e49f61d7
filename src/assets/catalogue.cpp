#include "assets/catalogue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "assets/asset_buffer.h"
#include "assets/fonts.h"
#include "assets/pack_reader.h"
#include "base/rounding.h"

namespace tilvora {

namespace {

using manifest::Background;
using manifest::Picture;
using manifest::Zoom;
using Failure = std::optional<std::string>;

// The backgrounds' decoded pictures, one image each while they are shaped.
constexpr ImageId FirstBackgroundImage = 1;

// The loads of one pass over the pack: one open pack, the screen's numbers and the log.
struct Loader {
  Pictures& pictures;
  Log& log;
  const PictureLayout& layout;
  PackReader& pack;

  void applyZoom(SpriteId id, Zoom zoom) {
    const PictureLayout& l = layout;
    switch (zoom) {
      case Zoom::None:
        break;
      case Zoom::Screen:
        pictures.zoomSprite(id, l.screenWidth, l.screenHeight);
        break;
      case Zoom::Logo: {
        // The width is a whole quarter of the screen in hundredths; the height keeps the
        // picture's proportions from the exact quarter.
        const Size s = pictures.spriteSize(id);
        const i64 h = s.w > 0 ? nearest(static_cast<double>(l.area.w) / 100.0 * 25 *
                                        static_cast<double>(s.h) / static_cast<double>(s.w))
                              : 0;
        pictures.zoomSprite(id, l.area.w / 100 * 25, h);
        break;
      }
      case Zoom::GuiUnit:
        pictures.zoomSprite(id, l.guiUnit, l.guiUnit);
        break;
      case Zoom::LevelButton:
        pictures.zoomSprite(id, l.levelButtonWidth, l.levelButtonHeight);
        break;
      case Zoom::TimeBar:
        pictures.zoomSprite(id, l.timeBarWidth, l.guiUnit);
        break;
      case Zoom::Tile:
        pictures.zoomSprite(id, l.tileSize, l.tileSize);
        break;
    }
  }

  // Shapes a decoded background into its sheet: stretched to the area's width, then resting on
  // its bottom edge or hanging from its top; an area smaller than the screen is then carried out
  // to the screen's edges.
  Failure shapeBackground(const Background& bg, ImageId decoded) {
    const i64 w = layout.area.w;
    const i64 h = layout.area.h;
    Size image = pictures.imageSize(decoded);
    if (image.w != w && image.w > 0) {
      const float height =
          static_cast<float>(w) * static_cast<float>(image.h) / static_cast<float>(image.w);
      const i64 resizedHeight = nearest(height);
      pictures.resizeImage(decoded, w, resizedHeight);
      image = pictures.imageSize(decoded);
      // A size the platform refuses (a sliver of a picture stretched beyond any texture) leaves
      // the picture as it was: it cannot cover the screen, so it fails like one that does not
      // decode.
      if (image.w != w || image.h != resizedHeight) return std::string("image - ") + bg.group;
    }
    if (layout.area != Rect{0, 0, layout.screenWidth, layout.screenHeight})
      return carryOut(bg, decoded, image);
    if (bg.bottomAligned) {
      // Resting on the bottom edge; what the picture does not cover stays transparent.
      pictures.createSprite(bg.slot, w, h);
      pictures.drawImageIntoSprite(bg.slot, decoded, 0, h - image.h);
    } else {
      // Hanging from the top edge. On a screen taller than the picture the rows below it would
      // be drawn by nothing at all, so the picture's bottom row is carried down to the bottom
      // edge and every frame still covers the whole screen.
      if (image.h < h) {
        pictures.extendImageDown(decoded, h);
        image = pictures.imageSize(decoded);
      }
      pictures.createSprite(bg.slot, w, image.h);
      pictures.drawImageIntoSprite(bg.slot, decoded, 0, 0);
    }
    return std::nullopt;
  }

  // The picture as it would lie on a screen of the area's shape, carried from the area's edges out
  // to the screen's: a wider or taller screen shows more of the scene, never black, and nothing is
  // stretched out of shape. The sheet covers the screen; it is drawn at the screen's corner.
  Failure carryOut(const Background& bg, ImageId decoded, Size image) {
    const Rect& area = layout.area;
    Rect kept{0, 0, area.w, area.h};
    i64 y = area.y;
    if (bg.bottomAligned) {
      kept.h = std::min(image.h, area.h);
      kept.y = image.h - kept.h;
      y = area.y + area.h - kept.h;
    } else if (image.h < area.h) {
      pictures.extendImageDown(decoded, area.h);
    }
    const i64 w = layout.screenWidth;
    const i64 h = layout.screenHeight;
    pictures.carryImageOut(decoded,
                           {kept, {w, h}, area.x, y, bg.across, bg.above, bg.below, bg.shade});
    if (pictures.imageSize(decoded) != Size{w, h}) return std::string("image - ") + bg.group;
    pictures.createSprite(bg.slot, w, h);
    pictures.drawImageIntoSprite(bg.slot, decoded, 0, 0);
    return std::nullopt;
  }

  // Each background is read from the pack with a buffer of its own, one after the other, and its
  // file kept; then all are decoded together (on every core, where the platform can) and shaped
  // in order, so that the log lines come as they would one after the other and the first failure
  // ends the load there.
  Failure loadBackgrounds() {
    struct Read {
      const Background* bg;
      std::string labelLine;
      ImageId image;
    };
    std::vector<Read> read;
    std::vector<std::vector<std::uint8_t>> files;
    Failure unread;
    std::string lineBeforeUnread;  // the aspect line comes before the entry is read
    ImageId nextImage = FirstBackgroundImage;
    for (const Background& bg : manifest::Backgrounds) {
      std::string entry, labelLine;
      switch (bg.source) {
        case manifest::BackgroundSource::Entry:
          entry = bg.name;
          break;
        case manifest::BackgroundSource::AspectSplash:
          entry = layout.splashEntry;
          labelLine = layout.splashLabelLine;
          break;
        case manifest::BackgroundSource::AspectPlay:
          entry = layout.playEntry;
          labelLine = layout.playLabelLine;
          break;
      }
      AssetBuffer buffer(manifest::bufferSize(manifest::BufferKind::Background));
      if (!buffer) {
        unread = std::string("memory - ") + bg.group;
        break;
      }
      // A class without a picture of its own for this slot cannot show the screen at all.
      if (entry.empty()) {
        unread = std::string("image - ") + bg.group;
        break;
      }
      auto size = pack.extract(entry, buffer.span());
      if (!size || *size == 0) {
        unread = entry;
        lineBeforeUnread = labelLine;
        break;
      }
      const auto bytes = buffer.first(*size);
      files.emplace_back(bytes.begin(), bytes.end());
      read.push_back({&bg, labelLine, nextImage++});
    }

    std::vector<Pictures::ImageRequest> requests;
    for (std::size_t i = 0; i < read.size(); ++i) requests.push_back({read[i].image, files[i]});
    const std::vector<bool> decoded = pictures.decodeImages(requests);
    files.clear();

    Failure failure;
    for (std::size_t i = 0; i < read.size() && !failure; ++i) {
      const Read& r = read[i];
      if (!r.labelLine.empty()) log.writeLogLine(r.labelLine);
      if (i >= decoded.size() || !decoded[i]) {
        failure = std::string("image - ") + r.bg->group;
      } else {
        failure = shapeBackground(*r.bg, r.image);
        if (!failure) log.asset(r.bg->group, true);
      }
    }
    for (const Read& r : read) pictures.freeImage(r.image);
    if (failure) return failure;
    if (unread && !lineBeforeUnread.empty()) log.writeLogLine(lineBeforeUnread);
    return unread;
  }

  // The single pictures, the tile faces and the quiet pictures. Each is read from the pack with
  // a buffer of its own, one after the other, and its file kept; then all are decoded together
  // (on every core, where the platform can) and taken in the order of the lists, so that the log
  // lines, zooms and copies come as they would one after the other and the first failure ends
  // the load there.
  Failure loadPictures(AutoSlots& autoSlots, std::array<SpriteId, manifest::TileFaceCount>& faces) {
    enum class Kind { Single, Tile, Quiet };
    struct Entry {
      Kind kind;
      const Picture* picture;  // a single or a quiet one
      int face;                // a tile face
      SpriteId id;
    };
    std::vector<Entry> entries;
    std::vector<std::vector<std::uint8_t>> files;
    auto read = [&](const std::string& name) {
      AssetBuffer buffer(manifest::bufferSize(manifest::BufferKind::Picture));
      if (!buffer) return false;
      auto size = pack.extract(name, buffer.span());
      if (!size || *size == 0) return false;
      const auto bytes = buffer.first(*size);
      files.emplace_back(bytes.begin(), bytes.end());
      return true;
    };
    // A picture that cannot be read ends the load after those before it, as it always did.
    Failure unread;
    for (const Picture& picture : manifest::SinglePictures) {
      if (!read(picture.name)) {
        unread = picture.name;
        break;
      }
      entries.push_back({Kind::Single, &picture, 0, picture.slot});
    }
    for (int face = 1; !unread && face <= manifest::TileFaceCount; ++face) {
      if (!read(manifest::tileFaceName(face))) {
        unread = manifest::TileFacesLabel;
        break;
      }
      entries.push_back({Kind::Tile, nullptr, face, autoSlots.take()});
    }
    if (!unread) {
      for (const Picture& picture : manifest::QuietPictures) {
        if (read(picture.name)) entries.push_back({Kind::Quiet, &picture, 0, picture.slot});
      }
    }

    std::vector<Pictures::SpriteRequest> requests;
    requests.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const bool withAlpha = entries[i].kind == Kind::Tile || entries[i].picture->withAlpha;
      requests.push_back({entries[i].id, files[i], withAlpha});
    }
    const std::vector<bool> loaded = pictures.loadSprites(requests);

    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const bool ok = i < loaded.size() && loaded[i];
      switch (e.kind) {
        case Kind::Single:
          // A picture that does not decode would leave a hole in a screen: reported like a
          // missing one.
          if (!ok) return e.picture->name;
          applyZoom(e.id, e.picture->zoom);
          log.asset(e.picture->name, true);
          for (SpriteId copy : e.picture->copies) pictures.copySprite(copy, e.id);
          break;
        case Kind::Tile:
          if (!ok) return manifest::TileFacesLabel;
          faces[static_cast<std::size_t>(e.face - 1)] = e.id;
          applyZoom(e.id, Zoom::Tile);
          log.asset(manifest::TileFacesLabel, true);
          break;
        case Kind::Quiet:
          // A bonus: nothing is logged, and one that fails leaves no sprite behind.
          if (ok) applyZoom(e.id, e.picture->zoom);
          break;
      }
    }
    return unread;
  }
};

}  // namespace

std::optional<std::string> loadSpriteAssets(
    Files& files, Pictures& pictures, Log& log, const PictureLayout& layout, AutoSlots& autoSlots,
    std::array<SpriteId, manifest::TileFaceCount>& tileFaces, const std::string& packPath) {
  {
    auto pack = PackReader::open(files, packPath);
    if (!pack) return std::string();
    Loader loader{pictures, log, layout, *pack};
    if (auto failure = loader.loadBackgrounds()) return failure;
    if (auto failure = loader.loadPictures(autoSlots, tileFaces)) return failure;
  }  // the pack is closed before the font slots are made
  createFontSlots(pictures);
  pictures.createSprite(slot::RowStrip, RowStripSize.w, RowStripSize.h);
  pictures.fillSprite(slot::RowStrip, {0, 0, RowStripSize.w, RowStripSize.h}, PanelBeige);
  return std::nullopt;
}

}  // namespace tilvora
