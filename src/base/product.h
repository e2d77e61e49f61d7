// product.h -- the game's names as they appear in files, titles and the log.
#pragma once

namespace tilvora {

inline constexpr const char* ProductName = "Tilvora";
inline constexpr const char* ProductVersion = "1.0.0.0";
inline constexpr const char* StudioDirectory = "brackwyn game studio/Tilvora";
inline constexpr const char* StudioWebAddress = "https://tilvora.example.com";
inline constexpr const char* DataPackName = "Tilvora.data";
inline constexpr const char* LanguagePackName = "Tilvora.languages";
// The argument that plays without sound, in any place on the command line.
inline constexpr const char* NoSoundArgument = "--no-sound";

}  // namespace tilvora
