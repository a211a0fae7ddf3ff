/*
 * Loads and installs the Qt translators for the interface language and points platform::Translate
 * at QCoreApplication::translate, so core texts and Qt's own boxes come from the same catalogs.
 */
#include "platform/qt/application_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/text_translation.h"

namespace platform {

namespace {

std::string TranslateWithQt(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

QStringList TranslationFolders() {
  const QString programDir = QCoreApplication::applicationDirPath();
  return {programDir, QDir::cleanPath(programDir + QStringLiteral("/../share/quorrel/translations"))};
}

UiTranslations::UiTranslations(UiLanguage language, const QStringList& catalogs, const QStringList& folders)
    : m_language(language) {
  const QString code = QString::fromLatin1(UiLanguageCode(language));
  m_ownLoaded = true;
  // Only English loads the program's catalogs; for Russian m_ownLoaded stays true.
  if (language == UiLanguage::English) {
    for (const QString& catalog : catalogs) {
      auto translator = std::make_unique<QTranslator>();
      bool loaded = false;
      for (const QString& folder : folders) {
        // The first folder holding "<catalog>_<code>" wins; QTranslator::load also tries the name
        // with the .qm suffix.
        if (translator->load(catalog + QLatin1Char('_') + code, folder)) {
          loaded = true;
          break;
        }
      }
      if (loaded) {
        QCoreApplication::installTranslator(translator.get());
        m_own.push_back(std::move(translator));
      } else {
        // One missing catalog clears m_ownLoaded, while the catalogs that were found stay
        // installed.
        m_ownLoaded = false;
      }
    }
  }
  m_qt = std::make_unique<QTranslator>();
  m_qtLoaded =
      m_qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (m_qtLoaded) {
    QCoreApplication::installTranslator(m_qt.get());
  } else {
    // Without a qtbase file the translator is dropped and Qt's boxes keep their built-in texts.
    m_qt.reset();
  }
  SetTranslateFunction(&TranslateWithQt);
}

// A translator removes itself from the application when destroyed.
UiTranslations::~UiTranslations() = default;

// The translations are built on the first call only; a later call with another catalog changes
// nothing.
void InstallTranslations(const QString& catalog) {
  // Lives until the program ends; the texts are used to the last window.
  static UiTranslations* const translations =
      new UiTranslations(UiLanguageFromEnvironment(), {catalog}, TranslationFolders());
  (void)translations;
}

}  // namespace platform
