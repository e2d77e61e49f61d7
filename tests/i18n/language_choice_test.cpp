// The first start's language: the environment read in gettext's order, and the matching of the
// player's wishes to the languages of the pack.
#include "i18n/language_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fake/fake_platform.h"

namespace tilvora {
namespace {

const std::vector<std::string> Shipped = {"en_GB", "de_DE", "fr_FR", "es_ES", "it_IT", "nl_NL",
                                          "pt_BR", "sv_SE", "pl_PL", "cs_CZ", "tr_TR", "ro_RO",
                                          "hu_HU", "da_DK", "nb_NO", "fi_FI", "pt_PT", "ru_RU",
                                          "uk_UA", "el_GR", "ja_JP"};

// The shipped languages but one, for the rules that answer a language only while it is missing.
std::vector<std::string> shippedWithout(const std::string& id) {
  std::vector<std::string> ids;
  for (const std::string& shipped : Shipped)
    if (shipped != id) ids.push_back(shipped);
  return ids;
}

std::vector<std::string> shippedAnd(std::vector<std::string> more) {
  more.insert(more.end(), Shipped.begin(), Shipped.end());
  return more;
}

TEST(LanguageChoice, FollowsGettextsOrderAndTheMatchingRules) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> ids;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // LANG alone, as before.
      {{}, Shipped, "en_GB"},
      {{{"LANG", "de_DE.UTF-8"}}, Shipped, "de_DE"},
      {{{"LANG", "en_GB.UTF-8.x"}}, Shipped, "en_GB"},
      {{{"LANG", "C"}}, Shipped, "en_GB"},
      {{{"LANG", ""}}, Shipped, "en_GB"},
      {{{"LANG", "ko_KR.UTF-8"}}, Shipped, "en_GB"},
      // Each language of the pack by its own locale, and by its language alone.
      {{{"LANG", "pl_PL.UTF-8"}}, Shipped, "pl_PL"},
      {{{"LANG", "cs_CZ.UTF-8"}}, Shipped, "cs_CZ"},
      {{{"LANG", "tr_TR.UTF-8"}}, Shipped, "tr_TR"},
      {{{"LANG", "ro_RO.UTF-8"}}, Shipped, "ro_RO"},
      {{{"LANG", "hu_HU.UTF-8"}}, Shipped, "hu_HU"},
      {{{"LANG", "da_DK.UTF-8"}}, Shipped, "da_DK"},
      {{{"LANG", "fi_FI.UTF-8"}}, Shipped, "fi_FI"},
      {{{"LANG", "ru_RU.UTF-8"}}, Shipped, "ru_RU"},
      {{{"LANG", "uk_UA.UTF-8"}}, Shipped, "uk_UA"},
      {{{"LANG", "el_GR.UTF-8"}}, Shipped, "el_GR"},
      {{{"LANG", "ja_JP.UTF-8"}}, Shipped, "ja_JP"},
      {{{"LANG", "ja_JP.UTF-8"}}, shippedWithout("ja_JP"), "en_GB"},
      {{{"LANG", "cs"}}, Shipped, "cs_CZ"},
      {{{"LANG", "el_CY.UTF-8"}}, Shipped, "el_GR"},
      {{{"LANG", "ru_UA.UTF-8"}}, Shipped, "ru_RU"},
      {{{"LANG", "tr_CY"}}, Shipped, "tr_TR"},
      {{{"LANG", "fi"}}, Shipped, "fi_FI"},
      // Another region of a language the pack has; codeset and modifier are cut off.
      {{{"LANG", "de_AT.UTF-8"}}, Shipped, "de_DE"},
      {{{"LANG", "de_CH.UTF-8@euro"}}, Shipped, "de_DE"},
      {{{"LANG", "sv_FI"}}, Shipped, "sv_SE"},
      {{{"LANG", "fr"}}, Shipped, "fr_FR"},
      {{{"LANG", "en_US.UTF-8"}}, Shipped, "en_GB"},
      // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
      {{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "nl_NL"}, {"LANG", "de_DE"}}, Shipped, "it_IT"},
      {{{"LC_MESSAGES", "nl_NL.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, Shipped, "nl_NL"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "es_MX"}, {"LANG", "de_DE"}}, Shipped, "es_ES"},
      // LANGUAGE first, read in order, then the locale.
      {{{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, Shipped, "fr_FR"},
      {{{"LANGUAGE", "uk:ru:de"}, {"LANG", "en_US.UTF-8"}}, Shipped, "uk_UA"},
      {{{"LANGUAGE", "be:ru:de"}, {"LANG", "en_US.UTF-8"}}, Shipped, "ru_RU"},
      {{{"LANGUAGE", "ko:zh:de"}, {"LANG", "en_US.UTF-8"}}, Shipped, "de_DE"},
      {{{"LANGUAGE", "uk:ru"}, {"LANG", "it_IT.UTF-8"}}, Shipped, "uk_UA"},
      {{{"LANGUAGE", "ko:zh"}, {"LANG", "it_IT.UTF-8"}}, Shipped, "it_IT"},
      {{{"LANGUAGE", "::pt_BR.UTF-8:"}, {"LANG", "de_DE"}}, Shipped, "pt_BR"},
      {{{"LANGUAGE", "sv"}, {"LC_ALL", "fr_FR.UTF-8"}}, Shipped, "sv_SE"},
      // ... but not under the C locale, as gettext ignores it there.
      {{{"LANGUAGE", "fr"}}, Shipped, "en_GB"},
      {{{"LANGUAGE", "fr"}, {"LANG", "C"}}, Shipped, "en_GB"},
      {{{"LANGUAGE", "fr"}, {"LANG", "POSIX"}}, Shipped, "en_GB"},
      {{{"LANGUAGE", "fr"}, {"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE"}}, Shipped, "en_GB"},
      // Portuguese: each of Brazil and Portugal its own; the rest Portugal's while it exists.
      {{{"LANG", "pt_BR.UTF-8"}}, shippedWithout("pt_PT"), "pt_BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, shippedWithout("pt_PT"), "pt_BR"},
      {{{"LANG", "pt"}}, shippedWithout("pt_PT"), "pt_BR"},
      {{{"LANG", "pt_AO"}}, shippedWithout("pt_PT"), "pt_BR"},
      {{{"LANG", "pt_BR.UTF-8"}}, Shipped, "pt_BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, Shipped, "pt_PT"},
      {{{"LANG", "pt"}}, Shipped, "pt_PT"},
      {{{"LANG", "pt_AO"}}, Shipped, "pt_PT"},
      {{{"LANG", "pt_BR"}}, {"en_GB", "pt_PT"}, "pt_PT"},
      // Norwegian: no and nn read Bokmål while it exists.
      {{{"LANG", "nb_NO.UTF-8"}}, Shipped, "nb_NO"},
      {{{"LANG", "nb"}}, Shipped, "nb_NO"},
      {{{"LANG", "no_NO.UTF-8"}}, Shipped, "nb_NO"},
      {{{"LANG", "nn_NO.UTF-8"}}, Shipped, "nb_NO"},
      {{{"LANG", "nn_NO.UTF-8"}}, shippedAnd({"nn_NO"}), "nn_NO"},
      {{{"LANG", "no_NO.UTF-8"}}, shippedWithout("nb_NO"), "en_GB"},
      {{{"LANGUAGE", "nn:de"}, {"LANG", "de_DE"}}, Shipped, "nb_NO"},
      {{{"LANGUAGE", "nn:de"}, {"LANG", "de_DE"}}, shippedWithout("nb_NO"), "de_DE"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const auto& [name, value] : c.environment) trace += name + "=" + value + " ";
    SCOPED_TRACE(trace + "among " + std::to_string(c.ids.size()) + " languages");
    FakePlatform platform;
    platform.environmentValues = c.environment;
    EXPECT_EQ(matchLanguage(preferredLanguages(platform), c.ids, "en_GB"), c.expected);
  }
}

TEST(LanguageChoice, WishesKeepTheirOrderWithoutCodesets) {
  FakePlatform platform;
  platform.environmentValues = {{"LANGUAGE", "nl:C:de_AT.UTF-8::fr@euro"},
                                {"LC_MESSAGES", "sv_SE.UTF-8"},
                                {"LANG", "it_IT.UTF-8"}};
  EXPECT_EQ(preferredLanguages(platform), (std::vector<std::string>{"nl", "de_AT", "fr", "sv_SE"}));
  platform.environmentValues = {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}};
  EXPECT_TRUE(preferredLanguages(platform).empty());
}

}  // namespace
}  // namespace tilvora
