// text_case.h -- upper-casing the UTF-8 names of languages as the settings screen shows them.
#pragma once

#include <string>
#include <string_view>

namespace tilvora {

// Character by character: a-z and the Latin-1 small letters (plus œ and ÿ) become capitals;
// every other character, and any byte that is not valid UTF-8, is kept as it is.
std::string upperCaseName(std::string_view utf8);

}  // namespace tilvora
