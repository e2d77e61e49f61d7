#include "game/level_select.h"

#include "assets/audio.h"
#include "core/game.h"
#include "game/gameplay.h"
#include "ui/button.h"
#include "ui/screens.h"

namespace tilvora {

namespace {

constexpr int BackIdle = 77;
constexpr int BackHovered = 78;
constexpr int ArrowSprite = 79;
constexpr int LevelSelectBackground = 6;

bool inside(const LevelButton& b, std::int64_t px, std::int64_t py) {
  return insideOpenRect(b.left, b.top, b.right, b.bottom, px, py);
}

void placeRecord(LevelButton& b, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  b.x = b.left = x;
  b.y = b.top = y;
  b.right = x + w;
  b.bottom = y + h;
}

// The arrow bounces above the first open level; with none open it stays as it was.
void aimArrow(Game& game) {
  LevelSelect& ls = game.levelSelect;
  const std::int64_t arrowHeight = game.layout.levelButtonHeight;
  for (std::size_t k = 1; k < ls.records.size(); ++k) {
    const LevelButton& b = ls.records[k];
    if (b.picture != static_cast<int>(LevelState::Open)) continue;
    ls.arrowX = b.left;
    ls.arrowTop = b.top - arrowHeight;
    ls.arrowY = ls.arrowTop;
    ls.arrowDown = true;
    ls.arrowStep = arrowHeight / 18;
    ls.arrowBottom = ls.arrowTop + 18 * ls.arrowStep;
    ls.arrowVisible = true;
    return;
  }
}

int recordUnderPointer(const Game& game) {
  const auto& records = game.levelSelect.records;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (inside(records[i], game.pointerX, game.pointerY)) return static_cast<int>(i);
  return -1;
}

void startLevel(Game& game, int level) {
  playEffect(game, ClickEffect);
  game.currentLevel = level;
  if (trackPlaying(game, MenuMusic)) stopTrack(game, MenuMusic);
  setUpLevel(game, level, true);
}

}  // namespace

void layoutLevelButtons(Game& game) {
  const Layout& l = game.layout;
  auto& records = game.levelSelect.records;
  placeRecord(records[0], l.pauseX, l.pauseY, l.guiUnit, l.guiUnit);
  records[0].picture = BackIdle;
  // Anchored to the bottom of the screen, as the background picture is.
  const double designHeight = static_cast<double>(l.designHeight);
  for (std::size_t k = 1; k < records.size(); ++k) {
    const DesignPoint& p = LevelDesignPoints[k - 1];
    const std::int64_t x = l.screenWidth * p.x / 3840;
    const std::int64_t y = nearest(static_cast<double>(l.screenHeight) -
                                   designHeight * static_cast<double>(p.y) / 3072.0);
    placeRecord(records[k], x, y, l.levelButtonWidth, l.levelButtonHeight);
  }
}

void enterLevelSelect(Game& game) {
  game.levelSelect.records[0].picture = BackIdle;
  aimArrow(game);
  game.screenState = LevelSelectScreen;
}

void drawLevelSelect(Game& game) {
  Platform& p = game.platform;
  p.drawSprite(LevelSelectBackground, 0, 0, DrawMode::Opaque);
  for (const LevelButton& b : game.levelSelect.records)
    p.drawSprite(static_cast<SpriteId>(b.picture), b.x, b.y, DrawMode::Alpha);
  const LevelSelect& ls = game.levelSelect;
  if (ls.arrowVisible) p.drawSprite(ArrowSprite, ls.arrowX, ls.arrowY, DrawMode::Alpha);
}

void levelSelectStep(Game& game) {
  LevelSelect& ls = game.levelSelect;
  if (!ls.arrowVisible) return;
  // Each end of the bounce holds the arrow for one frame.
  if (ls.arrowDown) {
    if (ls.arrowY >= ls.arrowBottom)
      ls.arrowDown = false;
    else
      ls.arrowY += ls.arrowStep;
  } else {
    if (ls.arrowY <= ls.arrowTop)
      ls.arrowDown = true;
    else
      ls.arrowY -= ls.arrowStep;
  }
}

void levelSelectInput(Game& game, bool click) {
  auto& records = game.levelSelect.records;
  records[0].picture = inside(records[0], game.pointerX, game.pointerY) ? BackHovered : BackIdle;
  if (!click) return;
  const int hit = recordUnderPointer(game);
  if (hit == 0) {
    playEffect(game, ClickEffect);
    enterMainMenu(game);
  } else if (hit >= 1 &&
             playable(static_cast<LevelState>(records[static_cast<std::size_t>(hit)].picture))) {
    startLevel(game, hit);
  }
}

}  // namespace tilvora
