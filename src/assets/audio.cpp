/*
 * Plays music and effects through the platform's sound slots. startTrack keeps the channel it gets
 * in game.musicChannel, and the stop, status, pause and resume calls pass that channel back, so
 * startTrack has to come first.
 */
#include "assets/audio.h"

#include "core/game.h"

namespace tilvora {

namespace {
int levelTrack(const Game& game) { return game.play.musicSlot; }
}  // namespace

void startTrack(Game& game, int slot) {
  game.musicChannel =
      game.platform.playSound(slot, true, static_cast<int>(game.settings.musicVolume));
}

void stopTrack(Game& game, int slot) { game.platform.stopSound(slot, game.musicChannel); }

void playEffect(Game& game, int slot) {
  if (game.settings.sounds == 0) return;
  // The returned channel is dropped, so musicChannel still belongs to the track.
  game.platform.playSound(slot, false, static_cast<int>(game.settings.musicVolume));
}

bool trackPlaying(Game& game, int slot) {
  return game.platform.soundStatus(slot, game.musicChannel) == SoundStatus::Playing;
}

bool trackPaused(Game& game, int slot) {
  return game.platform.soundStatus(slot, game.musicChannel) == SoundStatus::Paused;
}

void pauseMusic(Game& game) {
  for (int slot : {static_cast<int>(MenuMusic), levelTrack(game)})
    if (trackPlaying(game, slot)) game.platform.pauseSound(slot, game.musicChannel);
}

void resumeMusic(Game& game) {
  // Only a slot reporting Paused is resumed, so a stopped track stays stopped.
  for (int slot : {static_cast<int>(MenuMusic), levelTrack(game)})
    if (trackPaused(game, slot)) game.platform.resumeSound(slot, game.musicChannel);
}

int trackOfState(const Game& game) {
  // These tests rely on the order of the state values: each bound takes what the earlier ones
  // left, so a new state's position decides its track.
  if (game.screenState <= QuitDialog) return MenuMusic;
  if (game.screenState <= InGameQuit) return levelTrack(game);
  if (game.screenState <= LevelFailed) return ResultMusic;
  return CompletedMusic;
}

void applyVolume(Game& game) {
  game.platform.setVolumeAll(static_cast<int>(game.settings.musicVolume));
}

}  // namespace tilvora
