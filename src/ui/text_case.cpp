#include "ui/text_case.h"

namespace tilvora {

namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // Latin-1 small letters à..þ sit 0x20 above their capitals; ÷ and ß have none.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;   // ÿ -> Ÿ
  if (c == 0x153) return 0x152;  // œ -> Œ
  return c;
}

}  // namespace

std::string upperCaseName(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    // Only two-byte sequences can hold a letter that changes here; anything else is copied.
    if (b0 < 0x80) {
      out += static_cast<char>(upper(b0));
      ++i;
    } else if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && i + 1 < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      const char32_t c = static_cast<char32_t>(((b0 & 0x1F) << 6) |
                                               (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      appendUtf8(out, upper(c));
      i += 2;
    } else {
      out += utf8[i];
      ++i;
    }
  }
  return out;
}

}  // namespace tilvora
