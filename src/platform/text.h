// text.h -- the text role of the platform: Unicode's rules for the letters of a language, its
// capitals and the places where a line of it may break.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tilvora {

class Text {
 public:
  virtual ~Text() = default;

  // utf8 in capitals by the rules of the language (an id such as "tr_TR"): a Turkish i becomes
  // a dotted capital, ß becomes SS, Greek capitals lose their accents. A byte that does not
  // belong to valid UTF-8 comes out as U+FFFD.
  virtual std::string upperCase(std::string_view utf8, std::string_view language) = 0;
  // The byte offsets inside utf8, neither 0 nor its size, where a line may break before the
  // character that starts there (UAX #14, with the language's tailoring), in rising order.
  virtual std::vector<std::size_t> lineBreaks(std::string_view utf8, std::string_view language) = 0;
};

}  // namespace tilvora
