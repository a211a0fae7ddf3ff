#pragma once
// The programs' English texts installed in a test, over whatever language
// the test environment chose: the translation files from the build tree
// (QUORREL_TRANSLATIONS_DIRS, set by tests/CMakeLists.txt) and Qt's own.
#include <QString>
#include <QStringList>

#include "platform/qt/application_setup.h"
#include "platform/ui_language.h"

namespace testing_support {

inline QStringList TestTranslationFolders() {
#ifdef QUORREL_TRANSLATIONS_DIRS
  return QString::fromUtf8(QUORREL_TRANSLATIONS_DIRS).split(QLatin1Char(':'), Qt::SkipEmptyParts);
#else
  return {};
#endif
}

class EnglishTexts {
 public:
  explicit EnglishTexts(const char* catalog)
      : m_translations(platform::UiLanguage::English, {QString::fromLatin1(catalog)},
                       TestTranslationFolders()) {}
  // Both the program's file and Qt's were found.
  bool Loaded() const { return m_translations.OwnLoaded() && m_translations.QtLoaded(); }

 private:
  platform::UiTranslations m_translations;
};

}  // namespace testing_support
