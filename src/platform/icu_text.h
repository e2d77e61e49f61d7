// icu_text.h -- the text role on ICU: its case mapping and its line break iterator, one iterator
// kept per language. Shared by the SDL platform and the fake one: it needs no screen.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace tilvora {

class IcuText : public Text {
 public:
  IcuText();
  ~IcuText() override;
  IcuText(const IcuText&) = delete;
  IcuText& operator=(const IcuText&) = delete;

  std::string upperCase(std::string_view utf8, std::string_view language) override;
  std::vector<std::size_t> lineBreaks(std::string_view utf8, std::string_view language) override;

 private:
  struct Breaker;
  std::map<std::string, std::unique_ptr<Breaker>, std::less<>> breakers_;
};

}  // namespace tilvora
