// language_choice.h -- the first start's language: the player's languages from the environment in
// gettext's order, and the language of the pack that answers them best.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

namespace tilvora {

// LANGUAGE's colon-separated list (unless the locale is C or POSIX, where gettext ignores it),
// then the first set of LC_ALL, LC_MESSAGES and LANG; each without its ".codeset" and
// "@modifier". Empty under the C locale and when nothing is set.
[[nodiscard]] std::vector<std::string> preferredLanguages(Host& host);

// The first wish that a language of `ids` answers: the exact id; else another region of the same
// language (de_AT gives de_DE), where Portuguese prefers pt_PT to pt_BR and Norwegian (no, nn)
// is answered by nb_NO; `fallback` when no wish is answered.
[[nodiscard]] std::string matchLanguage(const std::vector<std::string>& wishes,
                                        const std::vector<std::string>& ids,
                                        const std::string& fallback);

}  // namespace tilvora
