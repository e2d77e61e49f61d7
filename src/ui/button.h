// button.h -- one clickable area of a menu or dialog, a screen's array of them, their faces and
// how the highlight follows the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/hit.h"
#include "platform/types.h"

namespace tilvora {

struct Game;
struct Menus;

struct Button {
  std::int64_t sprite = 0;  // the face drawn now
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t left = 0;  // hit rectangle, every bound exclusive
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;
  // The two faces the highlight swaps between (the settings rows choose theirs elsewhere).
  std::int64_t idleFace = 0;
  std::int64_t hoverFace = 0;
};

// Each screen names its buttons with an enum class in its header, after their caption keys
// (MenuButton::Start for tMenuSTART); the values are the buttons' numbers on the screen, from 1.
template <typename Name>
concept ButtonName = std::is_enum_v<Name>;

inline constexpr int NoButton = 0;     // the number that stands for no button
inline constexpr int FirstButton = 1;  // the top one, and the only one of a single-button screen

template <ButtonName Name>
[[nodiscard]] constexpr int buttonNumber(Name button) {
  return static_cast<int>(button);
}
template <ButtonName Name>
[[nodiscard]] constexpr bool isButton(int number, Name button) {
  return number == buttonNumber(button);
}

// Buttons are numbered from 1; index 0 of `buttons` is unused so that numbers match.
struct ButtonScreen {
  std::vector<Button> buttons = std::vector<Button>(1);
  int hovered = NoButton;  // the highlighted button
  int count() const { return static_cast<int>(buttons.size()) - 1; }
  Button& operator[](int i) { return buttons[static_cast<std::size_t>(i)]; }
  const Button& operator[](int i) const { return buttons[static_cast<std::size_t>(i)]; }
  template <ButtonName Name>
  Button& operator[](Name button) {
    return (*this)[buttonNumber(button)];
  }
  template <ButtonName Name>
  const Button& operator[](Name button) const {
    return (*this)[buttonNumber(button)];
  }
};

// A row of a panel's table of text buttons: the button, its caption's text key, its idle and hover
// faces, its top on the panel picture, and what a click on it does (none: the screen says).
template <ButtonName Name>
struct PanelEntry {
  Name name;
  const char* caption;
  SpriteId idle;
  SpriteId hover;
  std::int64_t top;
  void (*act)(Game&) = nullptr;
};

// A screen's table of text buttons: each row names its button, and the rows stand in the order
// of the buttons' numbers, so that row i is button i + 1.
template <typename Row, std::size_t N>
[[nodiscard]] constexpr bool numberedInOrder(const Row (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (buttonNumber(rows[i].name) != FirstButton + static_cast<int>(i)) return false;
  return true;
}
// The row of button `number`, or none for a number the table does not hold.
template <typename Row, std::size_t N>
[[nodiscard]] constexpr const Row* rowOfButton(const Row (&rows)[N], int number) {
  const int row = number - FirstButton;
  if (row < 0 || row >= static_cast<int>(N)) return nullptr;
  return &rows[static_cast<std::size_t>(row)];
}

inline bool hit(const Button& b, std::int64_t px, std::int64_t py) {
  return insideOpenRect(b.left, b.top, b.right, b.bottom, px, py);
}

// A text button's face: the idle (slot 8) or hover (slot 9) picture copied into `slot` with the
// caption centred on (163, 60) of the picture, then zoomed to the common button size.
void makeButtonFace(Game& game, int slot, int base, std::string_view captionKey);
// Fills screen[number] as a common-size text button at (x, y), showing its idle face.
void placeButton(ButtonScreen& screen, int number, std::int64_t x, std::int64_t y,
                 const Menus& menus, int idleFace, int hoverFace);

// Every button idle, then button `index` (if >= 1) highlighted.
void setFaces(ButtonScreen& screen, int index);
// The highlight follows the pointer; faces change only when the hovered button does.
void updateHover(ButtonScreen& screen, std::int64_t px, std::int64_t py);
void updateHoverSingle(ButtonScreen& screen, std::int64_t px, std::int64_t py);

}  // namespace tilvora
