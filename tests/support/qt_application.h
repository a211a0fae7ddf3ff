#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <cstdlib>
#include <memory>

#include "platform/qt/application_setup.h"
#include "platform/ui_language.h"
#include "tests/support/english_texts.h"

namespace testing_support {

// One QApplication for a test program that uses widgets: made before the first
// test and deleted after the last, while Qt's own globals still exist (a
// static one would go after them and crash at exit). Include this header in
// such a test; the environment registers itself.
//
// The texts are in the language the programs choose for the locale named by
// QUORREL_TEST_LANG (C.UTF-8 when unset, whatever the developer's own
// locale), with the programs' translation files from the build tree:
// CTest runs some tests again under en_US.UTF-8 and ru_RU.UTF-8.
class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    const char* lang = std::getenv("QUORREL_TEST_LANG");
    if (lang == nullptr || *lang == '\0') lang = "C.UTF-8";
    // Qt reads the same variables, for its own locale.
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", lang, 1);
    app_ = new QApplication(argc, argv);
    QStringList folders;
#ifdef QUORREL_TRANSLATIONS_DIRS
    folders = QString::fromUtf8(QUORREL_TRANSLATIONS_DIRS).split(QLatin1Char(':'), Qt::SkipEmptyParts);
#endif
    translations_ = std::make_unique<platform::UiTranslations>(
        platform::UiLanguageFromEnvironment(),
        QStringList{QStringLiteral("quorrel"), QStringLiteral("solvanta")}, folders);
  }
  void TearDown() override {
    translations_.reset();
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
  std::unique_ptr<platform::UiTranslations> translations_;
};

inline ::testing::Environment* const kQtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace testing_support
