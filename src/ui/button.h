// button.h -- one clickable area of a menu or dialog, and a screen's array of them.
#pragma once

#include <cstdint>
#include <vector>

namespace tilvora {

struct Button {
  std::int64_t sprite = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
};

// Buttons are numbered from 1; index 0 of `buttons` is unused so that numbers match.
struct ButtonScreen {
  std::vector<Button> buttons = std::vector<Button>(1);
  int hovered = 0;  // HoveredButton, 0 = none
  int count() const { return static_cast<int>(buttons.size()) - 1; }
  Button& operator[](int i) { return buttons[static_cast<std::size_t>(i)]; }
  const Button& operator[](int i) const { return buttons[static_cast<std::size_t>(i)]; }
};

// Open rectangle: a pointer on an edge does not hit.
inline bool hit(const Button& b, std::int64_t px, std::int64_t py) {
  return b.left < px && px < b.right && b.top < py && py < b.bottom;
}

}  // namespace tilvora
