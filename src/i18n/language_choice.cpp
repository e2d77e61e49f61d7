#include "i18n/language_choice.h"

#include <algorithm>

namespace tilvora {

namespace {

// "de_AT.UTF-8@euro" names the language de_AT.
std::string withoutCodeset(const std::string& locale) {
  return locale.substr(0, locale.find_first_of(".@"));
}

// gettext's C locale; C.UTF-8 is the same locale in another encoding.
bool isCLocale(const std::string& locale) {
  const std::string name = withoutCodeset(locale);
  return name.empty() || name == "C" || name == "POSIX";
}

std::string languagePart(const std::string& id) { return id.substr(0, id.find('_')); }

// The ids that answer a wish for a language other than by its exact id, best first.
std::vector<std::string> sameLanguage(const std::string& language,
                                      const std::vector<std::string>& ids) {
  std::vector<std::string> found;
  for (const std::string& id : ids)
    if (languagePart(id) == language) found.push_back(id);
  std::sort(found.begin(), found.end());
  auto prefer = [&](const std::string& id) {
    auto it = std::find(found.begin(), found.end(), id);
    if (it != found.end()) std::rotate(found.begin(), it, it + 1);
  };
  if (language == "pt") {
    prefer("pt_BR");
    prefer("pt_PT");  // Portugal's Portuguese for every region but Brazil, once there is one
  }
  // Norwegian: "no" is the old name, and a Nynorsk reader reads Bokmål before English.
  if ((language == "no" || language == "nn") &&
      std::find(ids.begin(), ids.end(), "nb_NO") != ids.end())
    found.push_back("nb_NO");
  return found;
}

}  // namespace

std::vector<std::string> preferredLanguages(Host& host) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::optional<std::string> value = host.environment(name);
    if (value && !value->empty()) {
      locale = *value;
      break;
    }
  }
  std::vector<std::string> wishes;
  if (isCLocale(locale)) return wishes;
  const std::string list = host.environment("LANGUAGE").value_or("");
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = std::min(list.find(':', start), list.size());
    std::string entry = list.substr(start, end - start);
    if (!isCLocale(entry)) wishes.push_back(withoutCodeset(entry));
    start = end + 1;
  }
  wishes.push_back(withoutCodeset(locale));
  return wishes;
}

std::string matchLanguage(const std::vector<std::string>& wishes,
                          const std::vector<std::string>& ids, const std::string& fallback) {
  for (const std::string& wish : wishes) {
    if (std::find(ids.begin(), ids.end(), wish) != ids.end()) return wish;
    std::vector<std::string> others = sameLanguage(languagePart(wish), ids);
    if (!others.empty()) return others.front();
  }
  return fallback;
}

}  // namespace tilvora
