/*
 * Tests how the interface language is chosen from the four locale variables, the codes used as
 * file suffixes, and the translation hook. Translate returns each text as written until
 * SetTranslateFunction installs a function, and installing nullptr restores that. TranslateFormat
 * keeps the source text whenever the translation's printf conversions, as FormatConversions lists
 * them, differ from the source's. Both tests that install a function put nullptr back at their
 * end, so later tests see untranslated texts.
 */
#include "platform/ui_language.h"

#include <gtest/gtest.h>

#include "platform/text_translation.h"

namespace {

using platform::ChooseUiLanguage;
using platform::UiLanguage;

// The four variables in the order ChooseUiLanguage takes them; an empty string stands for an unset
// variable.
struct LocaleCase {
  const char* language;
  const char* lcAll;
  const char* lcMessages;
  const char* lang;
  UiLanguage expected;
};

TEST(UiLanguage, EnglishOnlyWhenTheDecidingLocaleIsEnglish) {
  constexpr UiLanguage En = UiLanguage::English;
  constexpr UiLanguage Ru = UiLanguage::Russian;
  // The table expects LANGUAGE's first non-empty entry to decide, then the first non-empty of
  // LC_ALL, LC_MESSAGES and LANG. English is chosen only for "en" alone or followed by '_', '.' or
  // '@', so "eo.UTF-8", "enx_XX" and "e" stay Russian.
  const LocaleCase cases[] = {
      // LANGUAGE LC_ALL LC_MESSAGES LANG
      {"", "", "", "", Ru},  // nothing set: the texts as written
      {"", "", "", "C", Ru},
      {"", "", "", "C.UTF-8", Ru},
      {"", "", "", "POSIX", Ru},
      {"", "", "", "ru_RU.UTF-8", Ru},
      {"", "", "", "cs_CZ.UTF-8", Ru},
      {"", "", "", "en_US.UTF-8", En},
      {"", "", "", "en_GB", En},
      {"", "", "", "en", En},
      {"", "", "", "en_IE.UTF-8@euro", En},
      {"", "", "", "en@quot", En},
      {"", "", "", "eo.UTF-8", Ru},  // Esperanto, not English
      {"", "", "", "enx_XX", Ru},
      {"", "", "", "e", Ru},
      // LC_ALL over LC_MESSAGES over LANG
      {"", "ru_RU.UTF-8", "", "en_US.UTF-8", Ru},
      {"", "en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", En},
      {"", "", "en_GB.UTF-8", "ru_RU.UTF-8", En},
      {"", "", "C", "en_US.UTF-8", Ru},
      {"", "C.UTF-8", "", "en_US.UTF-8", Ru},
      // LANGUAGE's first entry over all of them
      {"en", "", "", "C.UTF-8", En},
      {"en", "", "", "", En},
      {"en_US:ru", "", "", "ru_RU.UTF-8", En},
      {"ru:en", "", "", "en_US.UTF-8", Ru},
      {"de:en", "en_US.UTF-8", "", "", Ru},
      {":en", "", "", "ru_RU.UTF-8", En},  // an empty entry is skipped
      {":", "", "", "en_US.UTF-8", En},    // no entry at all: the locale decides
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(ChooseUiLanguage(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
        << "LANGUAGE=" << c.language << " LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages
        << " LANG=" << c.lang;
  }
}

TEST(UiLanguage, FileSuffixes) {
  EXPECT_STREQ(platform::UiLanguageCode(UiLanguage::English), "en");
  EXPECT_STREQ(platform::UiLanguageCode(UiLanguage::Russian), "ru");
}

// Ignores the context and appends '!', so a translated text can be told from its source.
std::string Shout(const char*, const char* text) { return std::string(text) + "!"; }

TEST(TextTranslation, TextsStayAsWrittenUntilAProgramInstallsItsTranslation) {
  EXPECT_EQ(platform::Translate("ctx", "Ошибка"), "Ошибка");
  platform::SetTranslateFunction(&Shout);
  EXPECT_EQ(platform::Translate("ctx", "Ошибка"), "Ошибка!");
  platform::SetTranslateFunction(nullptr);
  EXPECT_EQ(platform::Translate("ctx", "Ошибка"), "Ошибка");
}

}  // namespace

namespace {

// Gives translations whose conversions change order or kind, one where "%%" disappears and one
// that matches; any other text comes back unchanged.
std::string SwapOrder(const char*, const char* text) {
  const std::string source = text;
  if (source == "от %d до %.1f") return "to %.1f from %d";
  if (source == "%lld:%02d ч") return "%lld:%02d h";
  if (source == "мин %.1f") return "min %s";
  if (source == "100%% %d") return "%d percent";
  return source;
}

TEST(TextTranslation, AFormatIsTranslatedOnlyWithTheSameConversions) {
  // Each conversion is followed by a space and "%%" is skipped, so this text gives "%.1f %lld %02d
  // "; a lone trailing '%' still counts, as "% ".
  EXPECT_EQ(platform::FormatConversions("Температура %.1f, %lld:%02d, 5%%"), "%.1f %lld %02d ");
  EXPECT_EQ(platform::FormatConversions("%"), "% ");
  platform::SetTranslateFunction(&SwapOrder);
  EXPECT_EQ(platform::TranslateFormat("ctx", "%lld:%02d ч"), "%lld:%02d h");
  EXPECT_EQ(platform::TranslateFormat("ctx", "от %d до %.1f"), "от %d до %.1f");  // order changed
  EXPECT_EQ(platform::TranslateFormat("ctx", "мин %.1f"), "мин %.1f");            // kind changed
  // Source and translation both list only "%d ", so the translation is taken even though its
  // literal percent sign is gone.
  EXPECT_EQ(platform::TranslateFormat("ctx", "100%% %d"), "%d percent");          // "%%" is no conversion
  platform::SetTranslateFunction(nullptr);
}

}  // namespace
