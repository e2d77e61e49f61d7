// sdl_frame.cpp -- frames on the screen: the draws of a frame are kept in a list and put on the
// screen when it is presented. A frame whose list is the one on the screen is not drawn at all;
// with the software renderer a frame that differs is drawn and pushed to the window only in the
// areas where it differs.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sdl_events.h"
#include "platform/sdl_video.h"

namespace tilvora {

namespace {

SDL_BlendMode colourTimesAlphaMode() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
}

// Past this many separate areas one rectangle around them all costs less than the many small
// draws and pushes.
constexpr std::size_t MaxAreas = 12;

bool overlapOrTouch(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

void addArea(std::vector<SDL_Rect>& areas, SDL_Rect r, int screenW, int screenH) {
  const SDL_Rect screen{0, 0, screenW, screenH};
  SDL_Rect on;
  if (!SDL_IntersectRect(&r, &screen, &on)) return;
  areas.push_back(on);
}

// Joins rectangles that overlap or touch until none do, so that no pixel is drawn twice.
void mergeAreas(std::vector<SDL_Rect>& areas) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (std::size_t i = 0; i < areas.size() && !joined; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (!overlapOrTouch(areas[i], areas[j])) continue;
        SDL_Rect both;
        SDL_UnionRect(&areas[i], &areas[j], &both);
        areas[i] = both;
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
        break;
      }
    }
  }
  if (areas.size() > MaxAreas) {
    SDL_Rect all = areas.front();
    for (const SDL_Rect& r : areas) SDL_UnionRect(&all, &r, &all);
    areas.assign(1, all);
  }
}

}  // namespace

RedrawMode redrawModeFromEnv(const char* value) {
  if (!value) return RedrawMode::Partial;
  const std::string_view v(value);
  if (v == "full") return RedrawMode::Full;
  if (v == "check") return RedrawMode::Check;
  return RedrawMode::Partial;
}

// A pixel outside every draw of the two middles is covered by the same draws of the common
// beginning and end, in the same order, in both frames: it keeps its colour.
std::vector<SDL_Rect> changedAreas(const std::vector<ScreenDraw>& before,
                                   const std::vector<ScreenDraw>& after, int screenW, int screenH) {
  std::size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  std::size_t tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  std::vector<SDL_Rect> areas;
  for (std::size_t i = head; i < before.size() - tail; ++i)
    addArea(areas, before[i].to, screenW, screenH);
  for (std::size_t i = head; i < after.size() - tail; ++i)
    addArea(areas, after[i].to, screenW, screenH);
  mergeAreas(areas);
  return areas;
}

std::vector<ScreenDraw> SdlVideo::frameList() const {
  std::vector<ScreenDraw> list;
  list.reserve(frame_.size());
  for (const PendingDraw& d : frame_) list.push_back(d.draw);
  return list;
}

bool SdlVideo::partialRedraw() const {
  return redrawMode_ != RedrawMode::Full && rendererName_ == "software";
}

void SdlVideo::forgetFrames() {
  frame_.clear();
  rendered_ = 0;
  shown_.clear();
  shownKnown_ = false;
  exposed_ = false;
  push_ = Push::Nothing;
  pushAreas_.clear();
  zoomed_.clear();
  checkBefore_ = {};
  checkPartial_ = {};
  checkWhole_ = {};
}

// Said when a checked screen closes, so that a run can tell that the check ran at all.
void SdlVideo::reportRedrawChecks() {
  if (redrawMode_ != RedrawMode::Check || !renderer_) return;
  std::fprintf(stderr, "Redraw check: %llu frames compared, %llu differed\n",
               static_cast<unsigned long long>(redrawChecks_),
               static_cast<unsigned long long>(redrawMismatches_));
}

// The whole screen into `pixels`, which takes the screen's size; false when it cannot be read.
bool SdlVideo::readScreen(std::vector<std::uint32_t>& pixels) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) return false;
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  return SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                              w * 4) == 0;
}

// Puts the part of the frame that is not on the screen yet there, and notes what to push to the
// window when it is presented.
void SdlVideo::renderFrame(bool forScreenshot) {
  if (rendered_ == frame_.size()) return;  // nothing drawn since: the screen shows it all
  if (rendered_ > 0) {
    // A screenshot was taken half way through the frame: the rest goes on top, whole.
    for (std::size_t i = rendered_; i < frame_.size(); ++i) drawOnScreen(frame_[i], false);
    rendered_ = frame_.size();
    push_ = Push::Whole;
    return;
  }
  rendered_ = frame_.size();
  if (!partialRedraw()) {
    // OpenGL keeps no frame on the screen to draw over: a frame that differs, or that is read,
    // is drawn whole.
    if (redrawMode_ != RedrawMode::Full && !forScreenshot && shownKnown_ && !exposed_ &&
        frameList() == shown_) {
      push_ = Push::Nothing;
      return;
    }
    for (const PendingDraw& d : frame_) drawOnScreen(d, false);
    push_ = Push::Whole;
    return;
  }
  const bool check = redrawMode_ == RedrawMode::Check && readScreen(checkBefore_);
  composeChanges();
  if (check) checkAgainstWholeFrame();
}

// The software renderer draws into the window's own surface, which keeps the last frame: only the
// areas that changed are drawn again, each clipped to its area, and only they are pushed.
void SdlVideo::composeChanges() {
  // A zoom stays while the frame still draws its picture at that size, drawn again or not.
  for (auto& [key, z] : zoomed_) z.used = false;
  for (const PendingDraw& d : frame_) {
    const ScreenDraw& w = d.draw;
    auto it = zoomed_.find({w.pixels, w.from.x, w.from.y, w.from.w, w.from.h, w.to.w, w.to.h});
    if (it != zoomed_.end()) it->second.used = true;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  if (!shownKnown_) {
    for (const PendingDraw& d : frame_) drawOnScreen(d, true);
    push_ = Push::Whole;
  } else {
    pushAreas_ = changedAreas(shown_, frameList(), w, h);
    if (pushAreas_.empty()) {
      push_ = exposed_ ? Push::Whole : Push::Nothing;
    } else {
      // Zoom ahead before any clipping, so that the zooms are whole; only draws that meet an area
      // are drawn at all. A draw that lies wholly inside one area is not cut by it and zooms as
      // in a whole frame: the time bar, squeezed anew in every frame, needs no zoom of its own.
      const auto inside = [this](const SDL_Rect& to) {
        return std::any_of(pushAreas_.begin(), pushAreas_.end(), [&to](const SDL_Rect& a) {
          SDL_Rect common;
          return SDL_IntersectRect(&to, &a, &common) == SDL_TRUE && SDL_RectEquals(&common, &to);
        });
      };
      for (const PendingDraw& d : frame_) {
        if (d.draw.from.w == d.draw.to.w && d.draw.from.h == d.draw.to.h) continue;
        const bool meets = std::any_of(
            pushAreas_.begin(), pushAreas_.end(),
            [&d](const SDL_Rect& a) { return SDL_HasIntersection(&d.draw.to, &a) == SDL_TRUE; });
        if (meets && !inside(d.draw.to)) zoomedTexture(d);
      }
      for (const SDL_Rect& area : pushAreas_) {
        SDL_RenderSetClipRect(renderer_.get(), &area);
        for (const PendingDraw& d : frame_) {
          if (SDL_HasIntersection(&d.draw.to, &area)) drawOnScreen(d, !inside(d.draw.to));
        }
      }
      SDL_RenderSetClipRect(renderer_.get(), nullptr);
      push_ = exposed_ ? Push::Whole : Push::Areas;
    }
  }
  // Zooms no draw of this frame used belong to pictures that have moved on.
  std::erase_if(zoomed_, [](const auto& entry) { return !entry.second.used; });
}

// Draws the frame again, whole and without zooming ahead, over the screen as it was before, and
// compares that with what the partial drawing gave. The whole drawing stays on the screen.
void SdlVideo::checkAgainstWholeFrame() {
  const bool partial = readScreen(checkPartial_);
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  if (!partial || !surface || surface->w != w || surface->h != h ||
      checkBefore_.size() != checkPartial_.size()) {
    return;
  }
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, checkBefore_.data(), w * 4,
                    surface->format->format, surface->pixels, surface->pitch);
  for (const PendingDraw& d : frame_) drawOnScreen(d, false);
  if (!readScreen(checkWhole_) || checkWhole_.size() != checkPartial_.size()) return;
  ++redrawChecks_;
  std::size_t differ = 0, first = 0;
  // Alike to the byte is alike in colour, and one comparison of the whole buffers is far
  // quicker than a look at every pixel: only a frame that differs somewhere is looked at closely.
  const bool same = std::memcmp(checkWhole_.data(), checkPartial_.data(),
                                checkWhole_.size() * sizeof(checkWhole_[0])) == 0;
  for (std::size_t i = 0; !same && i < checkWhole_.size(); ++i) {
    if ((checkWhole_[i] & 0xFFFFFFu) == (checkPartial_[i] & 0xFFFFFFu)) continue;
    if (differ++ == 0) first = i;
  }
  push_ = Push::Whole;
  if (differ == 0) return;
  ++redrawMismatches_;
  std::fprintf(stderr,
               "Redraw check: frame %llu differs from the whole frame in %zu pixels, the first at "
               "(%zu, %zu)\n",
               static_cast<unsigned long long>(framesPresented_) + 1, differ,
               first % static_cast<std::size_t>(w), first / static_cast<std::size_t>(w));
}

void SdlVideo::present() {
  pump_.framePresented();
  if (!renderer_) return;
  pictures_.nextFrame();
  if (frame_.empty()) {
    // Nothing was drawn: the screen shows what it showed. A window that lost its pixels gets
    // them again from the surface that kept them.
    if (exposed_ && partialRedraw() && shownKnown_) {
      SDL_UpdateWindowSurface(window_.get());
      exposed_ = false;
    }
    return;
  }
  renderFrame(false);
  switch (push_) {
    case Push::Nothing:
      break;
    case Push::Areas:
      SDL_RenderFlush(renderer_.get());
      SDL_UpdateWindowSurfaceRects(window_.get(), pushAreas_.data(),
                                   static_cast<int>(pushAreas_.size()));
      ++framesPresented_;
      break;
    case Push::Whole:
      SDL_RenderPresent(renderer_.get());
      ++framesPresented_;
      break;
  }
  if (push_ != Push::Nothing) exposed_ = false;
  shown_ = frameList();
  shownKnown_ = true;
  frame_.clear();
  rendered_ = 0;
  push_ = Push::Nothing;
  pushAreas_.clear();
}

void SdlVideo::drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity) {
  if (!renderer_) return;
  // Nothing reaches the screen yet: the frame is drawn when it is presented, and only where it
  // differs from the one on the screen.
  if (std::optional<PendingDraw> d = pictures_.drawOf(id, x, y, mode, opacity))
    frame_.push_back(std::move(*d));
}

std::optional<Pixels> SdlVideo::grabScreen() {
  if (!renderer_) return std::nullopt;
  renderFrame(true);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0) {
    return std::nullopt;
  }
  Pixels p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // ABGR8888 as a packed value is R, G, B, A in memory on a little-endian machine.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ABGR8888, p.rgba.data(),
                           w * 4) != 0) {
    return std::nullopt;
  }
  // The window shows no transparency: a surface that keeps the alpha of opaque-drawn sprites
  // (OpenGL with an alpha channel) must not make the screenshot see through.
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

void SdlVideo::drawOnScreen(const PendingDraw& d, bool zoomAhead) {
  SDL_Texture* t = d.texture.get();
  const SDL_Rect* from = &d.draw.from;
  const bool zooms = d.draw.from.w != d.draw.to.w || d.draw.from.h != d.draw.to.h;
  if (zoomAhead && zooms) {
    if (SDL_Texture* z = zoomedTexture(d)) {
      t = z;
      from = nullptr;
    }
  }
  SDL_SetTextureAlphaMod(t, d.draw.opacity);
  if (d.draw.mode == DrawMode::Alpha) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  } else if (SDL_SetTextureBlendMode(t, colourTimesAlphaMode()) != 0) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  }
  SDL_RenderCopy(renderer_.get(), t, from, &d.draw.to);
}

// The renderer zooms a sprite into a picture of the screen size first and then puts that on the
// screen; a draw cut to a part of the screen would zoom only that part, with slightly different
// sums. Zooming ahead, the same way, keeps a part exactly as it looks in the whole.
SDL_Texture* SdlVideo::zoomedTexture(const PendingDraw& d) {
  const ScreenDraw& w = d.draw;
  const ZoomKey key{w.pixels, w.from.x, w.from.y, w.from.w, w.from.h, w.to.w, w.to.h};
  auto it = zoomed_.find(key);
  if (it != zoomed_.end()) {
    it->second.used = true;
    return it->second.texture.get();
  }
  if (w.to.w <= 0 || w.to.h <= 0 || w.to.w > 16384 || w.to.h > 16384) return nullptr;
  sdl::TexturePtr t = newTargetTexture(renderer_.get(), w.to.w, w.to.h);
  if (!t || SDL_SetRenderTarget(renderer_.get(), t.get()) != 0) return nullptr;
  SDL_SetTextureBlendMode(d.texture.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(d.texture.get(), 255);
  SDL_RenderCopy(renderer_.get(), d.texture.get(), &w.from, nullptr);
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  return zoomed_.emplace(key, Zoomed{std::move(t), true}).first->second.texture.get();
}

}  // namespace tilvora
