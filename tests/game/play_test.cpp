// Whole-game tests of dealing a board and of play: pairs, the level timer, pause and the end of a
// level, on the fake platform with a fixed seed and a scripted clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "assets/sound_loader.h"
#include "fake/test_game.h"
#include "ui/level_select_screen.h"
#include "ui/play_screen.h"
#include "ui/screen_table.h"

namespace tilvora {
namespace {

constexpr int TimeBarFront = 87;
constexpr int TileBack = 88;

// Options for a monitor of the given size, with the argument list emptied.
TestGameOptions screenOf(i64 w, i64 h) {
  TestGameOptions o;
  o.monitorWidth = w;
  o.monitorHeight = h;
  o.args = {};
  return o;
}

// Marks the dealer as seeded before seeding it; otherwise the first deal would seed the generator
// anew and the boards would differ from run to run.
void toMainMenu(TestGame& t, unsigned seed = 7) {
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  t.game.dealer.seeded = true;
  t.game.dealer.random.seed(seed);
}

// One frame with the left button pressed over (x, y); the button is let go afterwards.
void pressAt(TestGame& t, i64 x, i64 y) {
  // The release is only noted in the fake here and the game sees it in the next frame. Two calls
  // in a row without a frame between them would look like one long press, so the second would not
  // count as a click.
  t.pointTo(x, y);
  t.setLeft(true);
  t.frame();
  t.setLeft(false);
}

// Opens the level on the level-select screen and clicks it: the click's frame deals the board.
void chooseLevel(TestGame& t, int level) {
  // A locked level is opened first, since a click on it would be ignored; open and finished levels
  // keep their state. One frame runs on the screen before the press.
  auto& rec = t.game.levelSelect.records[static_cast<std::size_t>(level)];
  if (t.game.progress.levelState(level) == LevelState::Locked)
    t.game.progress.setLevelState(level, LevelState::Open);
  enterLevelSelect(t.game);
  t.frame();
  pressAt(t, (rec.left + rec.right) / 2, (rec.top + rec.bottom) / 2);
  ASSERT_EQ(t.game.screen.state, ScreenState::Dealing);
}

// The longest deal these tests measure takes 130 frames, so 200 is enough and still ends a run
// that hangs.
void playLevel(TestGame& t, int level) {
  chooseLevel(t, level);
  ASSERT_TRUE(t.runUntil(ScreenState::Playing, 200));
  t.frame();  // let the button be seen up, so the next press is a click
}

// Frame clock without the pacing's sleep: the next frame runs at exactly `ms`.
void clockAt(TestGame& t, std::int64_t ms) {
  // The time is on the fake's absolute clock, so callers add levelStartMs to the play time they
  // want.
  t.game.clock.lastPresentMs = 0;
  t.fake.now = static_cast<std::uint64_t>(ms);
}

// Aims at the middle, because a tile's left edge does not belong to it.
void pressTile(TestGame& t, const Tile& tile) {
  pressAt(t, (tile.x + tile.right) / 2, (tile.y + tile.bottom) / 2);
}

std::vector<int> facesOf(const Board& b) {
  std::vector<int> faces;
  for (const Tile& tile : b.tiles) faces.push_back(tile.face);
  return faces;
}

// Indices (column-major) of the two tiles of every face.
std::map<int, std::vector<std::size_t>> pairsOf(const Board& b) {
  // The map is ordered by face, and each pair's indices ascend, so the first index is the tile
  // that is drawn first.
  std::map<int, std::vector<std::size_t>> pairs;
  for (std::size_t i = 0; i < b.tiles.size(); ++i) pairs[b.tiles[i].face].push_back(i);
  return pairs;
}

// Looks for a tile unlike tile 0. Each face is dealt twice, so at most one other tile matches tile
// 0 and the search ends at index 1 or 2. The result {0, 0} means that no such tile exists.
std::pair<std::size_t, std::size_t> mismatch(const Board& b) {
  for (std::size_t j = 1; j < b.tiles.size(); ++j)
    if (b.tiles[j].face != b.tiles[0].face) return {0, j};
  return {0, 0};
}

int playsOf(const FakePlatform& f, int slot) {
  return static_cast<int>(std::count_if(f.soundEvents.begin(), f.soundEvents.end(), [&](auto& e) {
    return e.slot == slot && (e.kind == SoundEvent::Play || e.kind == SoundEvent::Loop);
  }));
}

// Matches one pair and runs the frames until it has left the board.
// Turns the two tiles of face `face` on level 1's fresh board, the second press read in the next
// frame; returns the pair.
std::vector<std::size_t> turnPair(TestGame& t, int face) {
  // The face must be on the board: an unknown one gives an empty list, which the next line would
  // index. When this returns, the frame of the second press has run; the tests count it as frame 0
  // of the pair.
  const auto pair = pairsOf(t.game.board)[face];
  pressTile(t, t.game.board.tiles[pair[0]]);
  t.frame();
  pressTile(t, t.game.board.tiles[pair[1]]);
  return pair;
}

void clearPair(TestGame& t, std::size_t a, std::size_t b) {
  pressTile(t, t.game.board.tiles[a]);
  t.frame();
  pressTile(t, t.game.board.tiles[b]);
  // A matched pair goes in frame 33, so 40 frames are enough. A failed ASSERT leaves only this
  // helper, which is why callers that loop check HasFatalFailure afterwards.
  for (int i = 0; i < 40 && t.game.board.tiles[b].state != TileState::Gone; ++i) t.frame();
  ASSERT_EQ(t.game.board.tiles[b].state, TileState::Gone);
}

TEST(Board, EveryLevelDealsEachFaceTwiceFromTheGamesOwnGenerator) {
  TestGame t;
  toMainMenu(t);
  for (int level = 1; level <= 12; ++level) {
    const LevelDef& def = levelDef(level);
    // Each level gets its own seed, 101 for level 1 up to 112 for level 12, so its board does not
    // depend on the levels dealt before it.
    t.game.dealer.random.seed(100 + static_cast<unsigned>(level));
    setUpLevel(t.game, level, true);
    const Board& b = t.game.board;
    ASSERT_EQ(b.columns, def.columns);
    ASSERT_EQ(b.rows, def.rows);
    std::vector<int> faces = facesOf(b);
    const std::vector<int> dealt = faces;
    std::sort(faces.begin(), faces.end());
    std::vector<int> expected;
    // The unshuffled order 1, 1, 2, 2 and so on, which the sorted deal must equal; that proves
    // both the range of faces and two tiles of each.
    for (int f = 1; f <= def.pairs; ++f) expected.insert(expected.end(), {f, f});
    EXPECT_EQ(faces, expected) << "level " << level;
    EXPECT_EQ(t.game.play.tilesLeft, def.tileCount);
    EXPECT_EQ(t.game.play.timeLimitMs, def.timeLimitMs);
    EXPECT_EQ(t.game.play.musicSlot, def.musicSlot);
    if (level >= 3) {
      EXPECT_NE(dealt, expected) << "level " << level << " was not shuffled";
    }

    // The same seed deals the same board: the deal comes from game.dealer.random and nothing else.
    t.game.dealer.random.seed(100 + static_cast<unsigned>(level));
    setUpLevel(t.game, level, false);
    EXPECT_EQ(facesOf(t.game.board), dealt);
  }
}

TEST(Board, TheFirstDealOfARunSeedsTheGenerator) {
  TestGame t;
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.runUntil(ScreenState::MainMenu));
  // Reaches the menu without toMainMenu, which would set the flag itself. The start must leave it
  // unset, and the first deal must set it.
  ASSERT_FALSE(t.game.dealer.seeded);
  setUpLevel(t.game, 11, true);
  EXPECT_TRUE(t.game.dealer.seeded);
}

TEST(Board, Level11SitsHalfAGapOffCentreInColumnMajorOrder) {
  TestGame t;
  toMainMenu(t);
  ASSERT_EQ(t.game.layout.tileSize, 138);
  ASSERT_EQ(t.game.layout.tileGap, 13);
  ASSERT_EQ(t.game.layout.boardCentreX, 960);
  ASSERT_EQ(t.game.layout.boardCentreY, 567);
  setUpLevel(t.game, 11, true);
  Board& b = t.game.board;
  // The board is 8 * 138 + 7 * 13 = 1195 wide and 5 * 138 + 4 * 13 = 742 high. Exact centring
  // would start it at 960 - 597 = 363 and 567 - 371 = 196; half a gap, 6 pixels, comes off each,
  // giving 357 and 190.
  EXPECT_EQ(b.at(0, 0).x, 357);
  EXPECT_EQ(b.at(0, 0).y, 190);
  const Tile& last = b.at(7, 4);
  // One step is 138 + 13 = 151 pixels: 357 + 7 * 151 = 1414 and 190 + 4 * 151 = 794.
  EXPECT_EQ(last.x, 1414);
  EXPECT_EQ(last.y, 794);
  EXPECT_EQ(last.right, 1552);
  EXPECT_EQ(last.bottom, 932);
  EXPECT_EQ(&b.tiles[1], &b.at(0, 1));  // column-major storage
  EXPECT_EQ(b.at(0, 1).dealDelay, 2);
  // The delay grows by 2 for each tile in storage order. The first tile of the second column is
  // number 5, counting from 0, so it waits 10.
  EXPECT_EQ(b.at(1, 0).dealDelay, 2 * 5);
  for (const Tile& tile : b.tiles) {
    EXPECT_EQ(tile.state, TileState::Hidden);
    EXPECT_EQ(tile.dealAlpha, 0);
  }
}

TEST(Dealing, PlayStartsInFrame66ForLevel1And130ForLevels11And12) {
  // A tile needs 52 frames after its delay: opacity 0 in its first frame, then 5 more a frame up
  // to 255. Level 1's last tile has the delay 2 * 7 = 14 and 14 + 52 = 66; level 11's has 2 * 39 =
  // 78 and 78 + 52 = 130.
  for (auto [level, startFrame] : {std::pair{1, 66}, {11, 130}, {12, 130}}) {
    TestGame t;
    toMainMenu(t);
    chooseLevel(t, level);  // frame 0
    const std::size_t lastTile = t.game.board.tiles.size() - 1;
    int frame = 0;
    // The limit of 400 ends the loop if play never starts; the frame count below then reports it.
    while (t.game.screen.state == ScreenState::Dealing && frame < 400) {
      t.frame();
      ++frame;
      const auto backs = t.fake.drawsOf(TileBack);
      ASSERT_EQ(backs.size(), t.game.board.tiles.size());
      if (frame == 1) {
        EXPECT_EQ(backs[0].opacity, 0);
      }
      if (frame == 2) {
        EXPECT_EQ(backs[0].opacity, 5);
      }
      if (frame == startFrame) {
        EXPECT_EQ(backs[lastTile].opacity, 255);
      }
    }
    EXPECT_EQ(frame, startFrame) << "level " << level;
    EXPECT_EQ(t.game.screen.state, ScreenState::Playing);
    EXPECT_TRUE(t.game.play.timerRunning);
    // The level's time begins with play, so the deal costs the player nothing.
    EXPECT_EQ(t.game.play.levelStartMs, static_cast<std::int64_t>(t.fake.now));
    EXPECT_EQ(t.game.play.remainingMs, levelDef(level).timeLimitMs);
  }
}

TEST(Dealing, ChoosingALevelGivesTheLevelTrackAFullBarAndTheIdlePauseButton) {
  TestGame t;
  toMainMenu(t);
  ASSERT_TRUE(t.fake.playing(MenuMusic));
  chooseLevel(t, 2);
  EXPECT_FALSE(t.fake.playing(MenuMusic));
  EXPECT_TRUE(t.fake.playing(2));
  t.frame();
  const auto bar = t.fake.drawsOf(TimeBarFront);
  ASSERT_EQ(bar.size(), 1u);
  // A full bar is the whole picture at its own size of 681 x 64, which is why it has no clip.
  EXPECT_EQ(bar[0].zoom, (Size{681, 64}));
  EXPECT_FALSE(bar[0].clip.has_value());
  const auto pause = t.fake.drawsOf(80);
  ASSERT_EQ(pause.size(), 1u);
  EXPECT_EQ(pause[0].x, 1843);
  EXPECT_EQ(pause[0].y, 32);
}

TEST(Play, ATileTurnsOnlyUnderThePointerInsideItsEdges) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  Board& b = t.game.board;
  const Tile& first = b.at(0, 0);
  pressAt(t, first.x, first.y + 10);  // on the left edge
  t.frame();
  EXPECT_EQ(first.state, TileState::Hidden);
  // The last pixel inside the lower right corner still belongs to the tile.
  pressAt(t, first.right - 1, first.bottom - 1);
  t.frame();
  EXPECT_EQ(first.state, TileState::Shown);
  pressAt(t, first.x + 5, first.y + 5);  // the same tile again
  t.frame();
  EXPECT_EQ(t.game.play.picked, 1);
  // The gap between two columns belongs to no tile.
  pressAt(t, first.right + t.game.layout.tileGap / 2, first.y + 10);
  t.frame();
  EXPECT_EQ(t.game.play.picked, 1);
  EXPECT_EQ(t.game.play.firstPick.column, 0);
  EXPECT_EQ(t.game.play.firstPick.row, 0);
}

TEST(Play, AMismatchIsTurnedFaceDownInThePlayStepOfFrame82) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 3);
  Board& b = t.game.board;
  const auto [a, c] = mismatch(b);
  ASSERT_NE(a, c);
  pressTile(t, b.tiles[a]);
  t.frame();
  EXPECT_EQ(b.tiles[a].state, TileState::Shown);
  pressTile(t, b.tiles[c]);  // frame 0 of the pair
  ASSERT_EQ(t.game.play.picked, 2);
  // Any tile outside the pair will do: the one after c, or index 1 if c is the last. It cannot be
  // tile a, which is index 0.
  const std::size_t other = c + 1 < b.tiles.size() ? c + 1 : 1;
  for (int frame = 1; frame <= 82; ++frame) {
    if (frame == 5) {  // a third tile is ignored while the pair is on show
      // pressTile runs a frame of its own, so this branch stands in for t.frame() and the count to
      // 82 stays right.
      pressTile(t, b.tiles[other]);
      EXPECT_EQ(b.tiles[other].state, TileState::Hidden);
    } else {
      t.frame();
    }
    if (frame < 82) {
      ASSERT_EQ(b.tiles[c].state, TileState::Shown) << "frame " << frame;
    }
  }
  EXPECT_EQ(b.tiles[a].state, TileState::Hidden);
  EXPECT_EQ(b.tiles[c].state, TileState::Hidden);
  EXPECT_EQ(t.game.play.picked, 0);
  EXPECT_EQ(playsOf(t.fake, MismatchEffect), 1);
  EXPECT_EQ(playsOf(t.fake, MatchEffect), 0);
}

// A draw only draws: drawing a fading pair again and again, in play and under a dialog, moves
// nothing on; the same draws come out each time.
TEST(Play, DrawingTheBoardChangesNothing) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  Board& b = t.game.board;
  const auto pair = turnPair(t, 1);
  // Far enough into the fade that a draw which moved it on would show a different opacity.
  t.frames(3);
  ASSERT_EQ(b.tiles[pair[1]].state, TileState::Vanishing);
  for (ScreenState state : {ScreenState::Playing, ScreenState::InGameMenu}) {
    t.game.screen.state = state;
    const std::int64_t fade = t.game.play.vanishLevel;
    t.fake.draws.clear();
    // Calls the draw step alone. A whole frame would also run the play step, which is meant to
    // move the fade on.
    screenRow(state).draw(t.game);
    const std::vector<DrawCall> first = t.fake.draws;
    t.fake.draws.clear();
    screenRow(state).draw(t.game);
    EXPECT_EQ(t.game.play.vanishLevel, fade) << static_cast<int>(state);
    ASSERT_EQ(t.fake.draws.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
      EXPECT_EQ(t.fake.draws[i].opacity, first[i].opacity) << i;
  }
}

TEST(Play, AMatchFadesFromFrame2AndIsRemovedInFrame33) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  Board& b = t.game.board;
  const auto pair = turnPair(t, 1);  // frame 0
  const int face = t.game.sprites.tileFaces[0];
  // The fade loses 8 a frame from 255 in frame 2, so frame 33 draws the first tile at 255 - 31 * 8
  // = 7. Drawing comes before the play step, so the pair is still drawn in the frame that removes
  // it.
  for (int frame = 1; frame <= 33; ++frame) {
    t.frame();
    if (frame == 1) {
      EXPECT_EQ(b.tiles[pair[0]].state, TileState::Vanishing);
    }
    if (frame == 2) {
      const auto faces = t.fake.drawsOf(face);
      ASSERT_EQ(faces.size(), 2u);
      EXPECT_EQ(faces[0].opacity, 255);
      EXPECT_EQ(faces[1].opacity, 251);  // the later tile is drawn 4 steps fainter
    }
    if (frame == 33) {
      EXPECT_EQ(t.fake.drawsOf(face)[0].opacity, 7);
    }
    if (frame < 33) {
      ASSERT_EQ(b.tiles[pair[1]].state, TileState::Vanishing) << "frame " << frame;
    }
  }
  EXPECT_EQ(b.tiles[pair[0]].state, TileState::Gone);
  EXPECT_EQ(b.tiles[pair[1]].state, TileState::Gone);
  EXPECT_EQ(t.game.play.tilesLeft, 6);
  // The fade level is shared by the pairs in turn, so it has to be back at 255 before the next
  // match.
  EXPECT_EQ(t.game.play.vanishLevel, 255);
  EXPECT_EQ(playsOf(t.fake, MatchEffect), 1);
  t.frame();
  EXPECT_TRUE(t.fake.drawsOf(face).empty());
}

TEST(Play, ClearingTheBoardWinsAndOpensTheNextLevel) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  // The list is made once, before any tile goes. Its indices stay good because a cleared tile
  // keeps its place on the board and only changes its state to Gone.
  for (auto& [face, tiles] : pairsOf(t.game.board)) {
    clearPair(t, tiles[0], tiles[1]);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelFinished);
  EXPECT_FALSE(t.game.play.timerRunning);
  EXPECT_EQ(t.game.progress.levelState(1), LevelState::Finished);
  EXPECT_EQ(t.game.progress.levelState(2), LevelState::Open);
  EXPECT_FALSE(t.fake.playing(1));
  EXPECT_TRUE(t.fake.playing(ResultMusic));
  // On disk at once: a crash or a power cut after the win keeps it.
  EXPECT_EQ(t.fake.fileText(t.userDir() / "Tilvora.scores"),
            "2\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST(Play, WinningInTheFrameTheTimeRunsOutCountsAsAWin) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  auto pairs = pairsOf(t.game.board);
  for (int f = 1; f <= 3; ++f) {
    clearPair(t, pairs[f][0], pairs[f][1]);
    if (HasFatalFailure()) return;
  }
  pressTile(t, t.game.board.tiles[pairs[4][0]]);
  t.frame();
  pressTile(t, t.game.board.tiles[pairs[4][1]]);
  // The press was frame 0 and these are frames 1 to 32, so the next frame is the one that removes
  // the last pair.
  t.frames(32);
  ASSERT_EQ(t.game.board.tiles[pairs[4][1]].state, TileState::Vanishing);
  // One millisecond is left, and 1 * 681 / 100000 is a bar of width 0. If the time were judged
  // before the removal of the pair, this frame would lose the level.
  clockAt(t, t.game.play.levelStartMs + 99999);  // the bar would be gone in this frame
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelFinished);
  EXPECT_EQ(t.game.progress.levelState(2), LevelState::Open);
}

TEST(Play, TimeRunsOutForLevel1OnceRemainingMsIsAt2496) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  const std::int64_t start = t.game.play.levelStartMs;
  // The bar decides, not the clock reaching zero: 2497 * 681 / 100000 gives 17 pixels and play
  // goes on, while 2496 gives 16 and the level is lost.
  clockAt(t, start + 97503);
  t.frame();
  ASSERT_EQ(t.game.screen.state, ScreenState::Playing);
  EXPECT_EQ(t.game.play.remainingMs, 2497);
  const FakeSprite& front = t.fake.sprites.at(TimeBarFront);
  EXPECT_EQ(front.zoom, (Size{17, 64}));
  // The bar shrinks from the left, so the clip begins at 681 - 17 = 664.
  EXPECT_EQ(front.clip, (Rect{664, 0, 17, 64}));  // the right end of the 681-pixel picture

  clockAt(t, start + 97504);
  t.frame();
  EXPECT_EQ(t.game.play.remainingMs, 2496);
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelFailed);
  EXPECT_FALSE(t.game.play.timerRunning);
  EXPECT_FALSE(t.fake.playing(1));
  EXPECT_TRUE(t.fake.playing(ResultMusic));
  EXPECT_EQ(t.game.progress.levelState(2), LevelState::Locked);
  t.frame();
  const auto bar = t.fake.drawsOf(TimeBarFront);
  ASSERT_EQ(bar.size(), 1u);  // a short stub stays under the dialog
  EXPECT_EQ(bar[0].zoom, (Size{16, 64}));
}

TEST(Play, TheBarClipIsScaledToThePicturesOwnPixelsOnOtherScreens) {
  TestGame t(screenOf(1280, 720));
  toMainMenu(t);
  ASSERT_EQ(t.game.layout.guiUnit, 42);
  const std::int64_t full = t.game.layout.timeBarWidth;
  ASSERT_EQ(full, 42 * 681 / 64);
  playLevel(t, 1);
  clockAt(t, t.game.play.levelStartMs + 50000);
  t.frame();
  // With a full bar of 446 pixels, half the time leaves 223. The clip counts in the picture's own
  // 681 x 64 pixels, so it begins at 223 * 681 / 446 = 340 and is 341 wide, while the zoom stays
  // in screen pixels.
  const std::int64_t w = 50000 * full / 100000;
  const std::int64_t x0 = (full - w) * 681 / full;
  const FakeSprite& front = t.fake.sprites.at(TimeBarFront);
  EXPECT_EQ(front.zoom, (Size{w, 42}));
  EXPECT_EQ(front.clip, (Rect{x0, 0, 681 - x0, 64}));
}

TEST(Play, AfterALongGapTheLevelIsLostAndNoFrontBarIsDrawn) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  Board& b = t.game.board;
  const auto [first, second] = mismatch(b);
  pressTile(t, b.tiles[first]);
  t.frame();
  pressTile(t, b.tiles[second]);
  // 150 seconds past the limit in a single step, so the remaining time and the bar's width come
  // out negative and the front must not be drawn at all.
  clockAt(t, t.game.play.levelStartMs + 250000);
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelFailed);
  EXPECT_EQ(b.tiles[first].state, TileState::Shown);  // a mismatch on show stays face up
  EXPECT_EQ(b.tiles[second].state, TileState::Shown);
  EXPECT_LT(t.game.play.remainingMs, 0);
  t.frame();
  EXPECT_TRUE(t.fake.drawsOf(TimeBarFront).empty());
  EXPECT_EQ(t.fake.drawsOf(86).size(), 1u);  // the back of the bar still shows
}

TEST(Play, TimeUpWhileAMatchFadesRemovesThePairWithoutCountingIt) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 1);
  Board& b = t.game.board;
  const auto pair = turnPair(t, 2);
  t.frames(5);
  // Exactly the limit of 100 seconds, reached while the pair is still fading.
  clockAt(t, t.game.play.levelStartMs + 100000);
  t.frame();
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelFailed);
  EXPECT_EQ(b.tiles[pair[0]].state, TileState::Gone);
  EXPECT_EQ(b.tiles[pair[1]].state, TileState::Gone);
  // Still all eight: the pair is taken off the board without going through the count that could
  // win the level.
  EXPECT_EQ(t.game.play.tilesLeft, 8);
  EXPECT_EQ(t.game.play.vanishLevel, 255);
}

TEST(Play, APauseLeavesTheRemainingTimeAsItWas) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 2);
  const std::int64_t start = t.game.play.levelStartMs;
  clockAt(t, start + 30000);
  t.frame();
  const std::int64_t before = t.game.play.remainingMs;
  ASSERT_EQ(before, 120000 - 30000);

  // The pause button lights up under the pointer and pauses with a click.
  const Layout& l = t.game.layout;
  t.pointTo(l.pauseX, l.pauseY + 10);  // on its left edge: outside
  t.frame();
  EXPECT_EQ(t.game.play.pausePicture, 80);
  const int clicks = playsOf(t.fake, ClickEffect);
  // The frame above moved the clock on, so it is set back; the pause then starts at the very
  // moment for which the remaining time was noted.
  clockAt(t, start + 30000);
  pressAt(t, l.pauseX + 1, l.pauseY + 10);
  EXPECT_EQ(t.game.play.pausePicture, 81);
  EXPECT_EQ(t.game.screen.state, ScreenState::InGameMenu);
  EXPECT_EQ(t.game.play.pauseStartMs, start + 30000);
  EXPECT_EQ(playsOf(t.fake, ClickEffect), clicks + 1);

  t.frames(10);
  // Sixty seconds in the menu. Resuming must move the level's start by the same sixty, so that 90
  // seconds remain as before. Calling resumePlay directly avoids a frame of the menu that would
  // pass more time.
  clockAt(t, start + 90000);
  resumePlay(t.game);
  EXPECT_EQ(t.game.screen.state, ScreenState::Playing);
  t.frame();
  EXPECT_EQ(t.game.play.remainingMs, before);
  EXPECT_TRUE(t.fake.playing(2));  // the level track went on playing in the menu
}

TEST(Play, EscapePausesWithoutAClickAndOnlyWhilePlaying) {
  TestGame t;
  toMainMenu(t);
  chooseLevel(t, 1);
  t.tapKey(KeyName::Escape);  // dealing: nothing to pause
  EXPECT_EQ(t.game.screen.state, ScreenState::Dealing);
  ASSERT_TRUE(t.runUntil(ScreenState::Playing, 200));
  const int clicks = playsOf(t.fake, ClickEffect);
  t.tapKey(KeyName::Escape);
  EXPECT_EQ(t.game.screen.state, ScreenState::InGameMenu);
  EXPECT_EQ(playsOf(t.fake, ClickEffect), clicks);
  const std::int64_t start = t.game.play.levelStartMs;
  const std::int64_t paused = t.game.play.pauseStartMs;
  t.frames(30);
  t.tapKey(KeyName::Escape);  // as RESUME
  EXPECT_EQ(t.game.screen.state, ScreenState::Playing);
  const auto resumed = static_cast<std::int64_t>(t.fake.now);
  // Thirty frames take more than 480 ms, so the shift of the level's start checked below is not
  // trivially zero.
  EXPECT_GT(resumed - paused, 30 * 16);
  EXPECT_EQ(t.game.play.levelStartMs, start + (resumed - paused));
  EXPECT_EQ(playsOf(t.fake, ClickEffect), clicks);
}

TEST(Play, RestartDealsAFreshBoardAndKeepsTheLevelTrack) {
  TestGame t;
  toMainMenu(t);
  playLevel(t, 4);
  Board& b = t.game.board;
  const auto [a, c] = mismatch(b);
  pressTile(t, b.tiles[a]);
  t.frame();
  pressTile(t, b.tiles[c]);
  // Less than the 82 frames a mismatch stays up, so the restart meets two shown tiles and a pick
  // count of 2 that it has to clear.
  t.frames(40);
  // A copy, since b refers to the live board, which the restart deals again.
  const std::vector<int> before = facesOf(b);
  pauseGame(t.game, true);
  const int starts = playsOf(t.fake, 1);
  restartLevel(t.game);
  EXPECT_EQ(t.game.screen.state, ScreenState::Dealing);
  EXPECT_EQ(t.game.play.picked, 0);
  EXPECT_EQ(t.game.screen.frameCounter, 0);
  EXPECT_NE(facesOf(b), before);
  // The track must go on without a new start: being audible is not enough, as a restarted track
  // would be audible too.
  EXPECT_EQ(playsOf(t.fake, 1), starts);
  EXPECT_TRUE(t.fake.playing(1));
  t.frame();
  EXPECT_FALSE(t.fake.drawsOf(TimeBarFront)[0].clip.has_value());
  ASSERT_TRUE(t.runUntil(ScreenState::Playing, 200));
  EXPECT_EQ(t.game.play.remainingMs, 160000);
}

TEST(Play, QuittingTheLevelBringsBackTheMenuMusic) {
  for (int music : {1, 0}) {
    TestGame t;
    toMainMenu(t);
    // Switched before the level is chosen, so with music off the level's track does not start and
    // the menu's must not come back.
    t.game.settings.music = Switch::fromStored(music);
    playLevel(t, 3);
    pauseGame(t.game, false);
    abandonLevel(t.game);
    EXPECT_EQ(t.game.screen.state, ScreenState::MainMenu);
    EXPECT_FALSE(t.game.play.timerRunning);
    EXPECT_FALSE(t.fake.playing(3));
    EXPECT_EQ(t.fake.playing(MenuMusic), music == 1);
  }
}

}  // namespace
}  // namespace tilvora

namespace tilvora {
namespace {

// The time limit's share of the level's own time: the bar ten seconds in, and whether the level
// is lost long after its own time.
TEST(TimeLimit, TheLevelsTimeIsItsShareAndNoLimitNeverRunsOut) {
  const struct {
    // A percentage of the level's own time; 0 stands for no limit and leaves timeLimitMs at the
    // level's own 100 seconds.
    std::int64_t share;
    std::int64_t limitMs;  // level 1's own time is 100 s
    bool lostAfter250s;
    bool barDrawn;
  } cases[] = {
      {100, 100000, true, true},
      {150, 150000, true, true},
      {200, 200000, true, true},
      {0, 100000, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.share);
    TestGame t;
    toMainMenu(t);
    // Has to be set before the level is dealt, because the limit is worked out when the level is
    // set up.
    t.game.settings.timeLimit = c.share;
    playLevel(t, 1);
    EXPECT_EQ(t.game.play.timeLimitMs, c.limitMs);
    const std::int64_t start = t.game.play.levelStartMs;
    clockAt(t, start + 10000);
    t.frame();
    const std::int64_t full = t.game.layout.timeBarWidth;
    // Ten seconds in, share 100 leaves 90000 * 681 / 100000 = 612 pixels and share 150 leaves
    // 140000 * 681 / 150000 = 635. Without a limit the width stays full, though neither the bar
    // nor the clock is drawn.
    EXPECT_EQ(t.game.play.barWidth, c.barDrawn ? (c.limitMs - 10000) * full / c.limitMs : full);
    EXPECT_EQ(t.fake.drawsOf(slot::TimeBarBack).size(), c.barDrawn ? 1u : 0u);
    EXPECT_EQ(t.fake.drawsOf(slot::Clock).size(), c.barDrawn ? 1u : 0u);
    clockAt(t, start + 250000);
    t.frame();
    EXPECT_EQ(t.game.screen.state,
              c.lostAfter250s ? ScreenState::LevelFailed : ScreenState::Playing);
  }
}

TEST(TimeLimit, ALevelWithoutALimitIsWonAndOpensTheNext) {
  TestGame t;
  toMainMenu(t);
  t.game.settings.timeLimit = NoTimeLimit;
  playLevel(t, 1);
  // A thousand seconds in, ten times the level's own time, before the first pair is turned.
  clockAt(t, t.game.play.levelStartMs + 1000000);
  for (int pair = 1; pair <= 4; ++pair) {
    turnPair(t, pair);
    // Lets the pair go, which takes 33 frames, before the next is turned; tiles pressed while a
    // pair is on show are ignored.
    t.frames(40);
  }
  EXPECT_EQ(t.game.screen.state, ScreenState::LevelFinished);
  EXPECT_EQ(t.game.progress.levelState(2), LevelState::Open);
}

// Reduced motion: the tiles are dealt in place at once and a match stays whole until it goes,
// in the same frames as the fades they replace.
TEST(ReducedMotion, DealingAndAMatchKeepTheirFramesWithoutFading) {
  TestGame t;
  toMainMenu(t);
  // Switched on before the deal, so that it covers the first frame as well.
  t.game.settings.reducedMotion = SwitchedOn;
  chooseLevel(t, 1);
  int frame = 0;
  while (t.game.screen.state == ScreenState::Dealing && frame < 400) {
    t.frame();
    ++frame;
    for (const DrawCall& d : t.fake.drawsOf(slot::TileBack)) ASSERT_EQ(d.opacity, 255) << frame;
  }
  // The same 66 frames as the faded deal of level 1, so the setting changes the look and not the
  // timing.
  EXPECT_EQ(frame, 66);
  Board& b = t.game.board;
  const auto pair = turnPair(t, 1);
  const int face = t.game.sprites.tileFaces[0];
  for (frame = 1; frame <= 33; ++frame) {
    t.frame();
    // The faces stay opaque while the state is Vanishing, and the pair still leaves in frame 33
    // rather than at once.
    for (const DrawCall& d : t.fake.drawsOf(face)) ASSERT_EQ(d.opacity, 255) << frame;
    if (frame < 33) {
      ASSERT_EQ(b.tiles[pair[1]].state, TileState::Vanishing) << frame;
    }
  }
  EXPECT_EQ(b.tiles[pair[0]].state, TileState::Gone);
}

}  // namespace
}  // namespace tilvora
