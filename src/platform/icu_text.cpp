// icu_text.cpp -- upper case and line breaks by ICU, for the language whose text it is.
#include "platform/icu_text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

#include <climits>

namespace tilvora {

namespace {

// ICU's locale id for one of ours: "pt_BR" is one already; an empty one is the root locale.
std::string localeId(std::string_view language) { return std::string(language); }

// utf8 as UTF-16, invalid bytes as U+FFFD; nothing when it is too long for ICU's lengths.
bool toUtf16(std::string_view utf8, std::u16string& out) {
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX / 2)) return false;
  out.assign(utf8.size() + 1, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t length = 0;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &err);
  if (U_FAILURE(err)) return false;
  out.resize(static_cast<std::size_t>(length));
  return true;
}

std::string toUtf8(const std::u16string& utf16) {
  std::string out(utf16.size() * 3 + 1, '\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t length = 0;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                     reinterpret_cast<const UChar*>(utf16.data()),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &err);
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

}  // namespace

struct IcuText::Breaker {
  std::unique_ptr<icu::BreakIterator> lines;
};

IcuText::IcuText() = default;
IcuText::~IcuText() = default;

std::string IcuText::upperCase(std::string_view utf8, std::string_view language) {
  std::u16string source;
  if (utf8.empty() || !toUtf16(utf8, source)) return std::string(utf8);
  const std::string locale = localeId(language);
  // Capitals can be longer than their letters (ß to SS): ask for the length, then convert.
  UErrorCode err = U_ZERO_ERROR;
  const auto* src = reinterpret_cast<const UChar*>(source.data());
  const auto srcLength = static_cast<int32_t>(source.size());
  int32_t length = u_strToUpper(nullptr, 0, src, srcLength, locale.c_str(), &err);
  if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return std::string(utf8);
  std::u16string upper(static_cast<std::size_t>(length) + 1, u'\0');
  err = U_ZERO_ERROR;
  length = u_strToUpper(reinterpret_cast<UChar*>(upper.data()), static_cast<int32_t>(upper.size()),
                        src, srcLength, locale.c_str(), &err);
  if (U_FAILURE(err)) return std::string(utf8);
  upper.resize(static_cast<std::size_t>(length));
  return toUtf8(upper);
}

std::vector<std::size_t> IcuText::lineBreaks(std::string_view utf8, std::string_view language) {
  std::vector<std::size_t> breaks;
  if (utf8.size() < 2 || utf8.size() > static_cast<std::size_t>(INT32_MAX)) return breaks;
  auto found = breakers_.find(language);
  if (found == breakers_.end()) {
    UErrorCode err = U_ZERO_ERROR;
    auto breaker = std::make_unique<Breaker>();
    breaker->lines.reset(
        icu::BreakIterator::createLineInstance(icu::Locale(localeId(language).c_str()), err));
    if (U_FAILURE(err)) breaker->lines.reset();
    found = breakers_.emplace(std::string(language), std::move(breaker)).first;
  }
  icu::BreakIterator* lines = found->second->lines.get();
  if (!lines) return breaks;
  // Read as UTF-8 itself, so that the boundaries are byte offsets of the text.
  UErrorCode err = U_ZERO_ERROR;
  UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &err);
  if (U_FAILURE(err)) return breaks;
  lines->setText(text, err);
  if (U_SUCCESS(err)) {
    for (int32_t at = lines->next(); at != icu::BreakIterator::DONE; at = lines->next()) {
      const auto offset = static_cast<std::size_t>(at);
      if (offset > 0 && offset < utf8.size()) breaks.push_back(offset);
    }
  }
  // The iterator's own shallow copy of the text is read no more: the next call gives it another.
  utext_close(text);
  return breaks;
}

}  // namespace tilvora
