/*
 * Hashes a UTF-8 key as if it were UTF-16, decoding one code point at a time and mixing in its
 * code units. HashMap takes the result modulo its bucket count, so a change here also changes the
 * iteration order.
 */
#include "i18n/text_table.h"

namespace tilvora {

namespace {

// Decodes one UTF-8 sequence at s[i]; a malformed byte counts as U+FFFD so that every key, even
// a damaged one, has a well-defined hash.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  const int extra = (lead & 0xE0) == 0xC0   ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : 0;
  // Keeps the lead byte's payload: five, four or three bits for one, two or three extra bytes.
  char32_t cp = lead & (0x3F >> extra);
  bool ok = extra > 0;
  for (std::size_t k = 1; ok && k <= static_cast<std::size_t>(extra); ++k) {
    ok = i + k < s.size() && (byte(i + k) & 0xC0) == 0x80;
    if (ok) cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values past U+10FFFF. Only one byte is then skipped, so
  // decoding resumes at the next.
  ok = ok && cp >= minimum[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
  if (!ok) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

std::uint32_t keyHash(std::string_view utf8) {
  std::uint32_t h = 0;
  auto mix = [&h](std::uint32_t unit) { h = h * 65599u + unit; };
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = nextCodePoint(utf8, i);
    // U+1F600 becomes 0xF600, then the pair 0xD83D, 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      mix(0xD800 + (cp >> 10));
      mix(0xDC00 + (cp & 0x3FF));
    } else {
      mix(cp);
    }
  }
  return h;
}

}  // namespace tilvora
