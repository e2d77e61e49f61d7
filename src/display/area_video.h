// area_video.h -- the video role as the screens see it: everything they draw is measured from the
// play area's top-left corner, and only what covers the whole screen (backgrounds, the shade, the
// pointer) is placed on the screen itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/video.h"

namespace tilvora {

class AreaVideo final : public Video {
 public:
  explicit AreaVideo(Video& screen) : screen_(screen) {}

  // Where the area's (0, 0) lies on the screen; set each time the screen is laid out.
  void setOrigin(i64 x, i64 y) {
    originX_ = x;
    originY_ = y;
  }
  // A sprite placed in screen pixels, whatever the area.
  void drawOnScreen(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity = 255) {
    screen_.drawSprite(id, x, y, mode, opacity);
  }

  bool initSprites() override { return screen_.initSprites(); }
  std::vector<Monitor> monitors() override { return screen_.monitors(); }
  bool openScreen(ScreenMode mode, i64 w, i64 h, const std::string& title,
                  WindowPlacement placement) override {
    return screen_.openScreen(mode, w, h, title, placement);
  }
  WindowRoom windowRoom() override { return screen_.windowRoom(); }
  void closeScreen() override { screen_.closeScreen(); }
  bool screenOpen() override { return screen_.screenOpen(); }
  void showWindow() override { screen_.showWindow(); }
  void iconifyWindow() override { screen_.iconifyWindow(); }
  bool screenActive() override { return screen_.screenActive(); }
  std::optional<WindowEvent> pollWindowEvent() override { return screen_.pollWindowEvent(); }
  void drawSprite(SpriteId id, i64 x, i64 y, DrawMode mode, int opacity = 255) override {
    screen_.drawSprite(id, x + originX_, y + originY_, mode, opacity);
  }
  void present() override { screen_.present(); }
  std::optional<Pixels> grabScreen() override { return screen_.grabScreen(); }
  void onDisplayLost(std::function<void()> handler) override {
    screen_.onDisplayLost(std::move(handler));
  }

 private:
  Video& screen_;
  i64 originX_ = 0;
  i64 originY_ = 0;
};

}  // namespace tilvora
