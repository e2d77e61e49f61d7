# Writes the window icon's PNG bytes as a C++ source of the SDL layer, so the game's window has
# its icon without reading a file. Run with INPUT (the PNG) and OUTPUT (the .cpp file); the output
# is only replaced when its text changes.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
string(REPEAT "0x.., " 12 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
string(REPLACE ", \n" ",\n" bytes "${bytes}")
string(REGEX REPLACE "[ \n]+$" "" bytes "${bytes}")
set(text "// Written by the build from picgen's 64-pixel icon: the game's window icon as PNG bytes.
#include \"platform/sdl_window_icon.h\"

namespace tilvora {

namespace {
constexpr std::uint8_t IconPng[] = {
    ${bytes}
};
}  // namespace

std::span<const std::uint8_t> windowIconPng() { return IconPng; }

}  // namespace tilvora
")
file(WRITE "${OUTPUT}.part" "${text}")
file(COPY_FILE "${OUTPUT}.part" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.part")
