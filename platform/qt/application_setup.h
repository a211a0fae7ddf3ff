#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/ui_language.h"

class QTranslator;

namespace platform {

// The folders where a program looks for its own translation files: beside
// the program (the build tree) and ../share/quorrel/translations from it
// (the installed package).
QStringList TranslationFolders();

// The texts of one language for as long as the object lives: the program's
// own catalogs ("<catalog>_en.qm" for English, from the first folder that
// has it; Russian is the language the texts are written in and needs none) and Qt's (qtbase_en or qtbase_ru,
// so the Yes, No and Cancel of Qt's boxes speak the same language as the rest). Texts of the core that are
// shown go through platform::Translate, which answers from the same translators while one is installed.
class UiTranslations {
 public:
  UiTranslations(UiLanguage language, const QStringList& catalogs, const QStringList& folders);
  ~UiTranslations();
  UiTranslations(const UiTranslations&) = delete;
  UiTranslations& operator=(const UiTranslations&) = delete;

  UiLanguage Language() const { return m_language; }
  // False when a file the language needs was not found (texts stay Russian,
  // or Qt's stay English).
  bool OwnLoaded() const { return m_ownLoaded; }
  bool QtLoaded() const { return m_qtLoaded; }

 private:
  UiLanguage m_language;
  std::vector<std::unique_ptr<QTranslator>> m_own;
  std::unique_ptr<QTranslator> m_qt;
  bool m_ownLoaded = false;
  bool m_qtLoaded = false;
};

// At start-up, after the application object exists: the language the
// environment chooses (UiLanguageFromEnvironment), installed for the rest
// of the program's life.
void InstallTranslations(const QString& catalog);

}  // namespace platform
