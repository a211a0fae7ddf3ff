#pragma once
#include <string_view>

namespace platform {

// The language of the programs' texts. Russian is the language the texts
// are written in; English comes from the programs' translation files.
enum class UiLanguage { Russian, English };

// The language for a locale given by the environment's values ("" for an
// unset variable): English when the locale's language is English, Russian
// for every other locale, "C" and "POSIX" included. LANGUAGE's first
// non-empty entry decides; without one, the first non-empty of LC_ALL,
// LC_MESSAGES and LANG, as the C library orders them. Only the variables
// count, so a locale that was never generated on the machine still chooses.
UiLanguage ChooseUiLanguage(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                            std::string_view lang);

// The same for this process's environment.
UiLanguage UiLanguageFromEnvironment();

// "en" or "ru": the suffix of the translation files for a language.
const char* UiLanguageCode(UiLanguage language);

}  // namespace platform
