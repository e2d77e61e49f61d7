#include "display/window_fit.h"

#include <algorithm>

#include "display/layout.h"

namespace tilvora {

namespace {

bool frameFits(i64 w, i64 h, const WindowRoom& room) {
  const WindowFrame& f = room.frame;
  return w + f.left + f.right <= room.usable.w && h + f.top + f.bottom <= room.usable.h;
}

}  // namespace

WindowFit fitWindow(WindowSizeIndex chosen, const WindowRoom& room) {
  const auto index =
      static_cast<std::size_t>(std::clamp<i64>(chosen.value, 0, WindowSizeCount - 1));
  const ResolutionEntry& wanted = ResolutionList[index];
  const WindowFit asChosen{wanted.width, wanted.height, false};
  if (room.usable.w <= 0 || room.usable.h <= 0 || frameFits(wanted.width, wanted.height, room))
    return asChosen;
  // The list grows in both directions: the first that fits from the top is the largest.
  for (std::size_t i = index; i-- > 0;) {
    if (frameFits(ResolutionList[i].width, ResolutionList[i].height, room))
      return {ResolutionList[i].width, ResolutionList[i].height, true};
  }
  // Whole steps of 16 x 9 keep the shape exactly, so the layout is the one of every window.
  const WindowFrame& f = room.frame;
  const i64 steps =
      std::min((room.usable.w - f.left - f.right) / 16, (room.usable.h - f.top - f.bottom) / 9);
  if (steps < 1) return asChosen;
  return {16 * steps, 9 * steps, true};
}

}  // namespace tilvora
