/*
 * Reads the four locale variables, with an unset one read as empty, and picks one locale from
 * them. It cuts that locale down to its language part and compares the part with "en" in either
 * case. Only that match gives English.
 */
#include "platform/ui_language.h"

#include <cstdlib>

namespace platform {

namespace {

// A locale name's language: what comes before the territory, the code set
// and the modifier ("en" of "en_GB.UTF-8@euro").
std::string_view LanguageOf(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

bool IsEnglish(std::string_view locale) {
  const std::string_view name = LanguageOf(locale);
  // The name must be exactly two letters, so "eng" or an empty locale (nothing set) chooses
  // Russian.
  return name.size() == 2 && (name[0] == 'e' || name[0] == 'E') && (name[1] == 'n' || name[1] == 'N');
}

std::string_view FirstEntry(std::string_view list) {
  while (!list.empty()) {
    const auto colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    // Empty entries are skipped: "::en_US" gives "en_US", while ":::" gives an empty view.
    if (!entry.empty()) return entry;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return {};
}

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

UiLanguage ChooseUiLanguage(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                            std::string_view lang) {
  std::string_view locale = FirstEntry(language);
  for (const std::string_view candidate : {lcAll, lcMessages, lang}) {
    // A non-empty value stops the scan before the next one is read, so LC_ALL "", LC_MESSAGES
    // "en_GB" and LANG "ru_RU" give English.
    if (!locale.empty()) break;
    locale = candidate;
  }
  return IsEnglish(locale) ? UiLanguage::English : UiLanguage::Russian;
}

UiLanguage UiLanguageFromEnvironment() {
  return ChooseUiLanguage(Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"),
                          Variable("LANG"));
}

const char* UiLanguageCode(UiLanguage language) { return language == UiLanguage::English ? "en" : "ru"; }

}  // namespace platform
