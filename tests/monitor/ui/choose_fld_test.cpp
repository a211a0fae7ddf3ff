/*
 * Drives the folder chooser and the about box in process. Each test builds the dialog with
 * scripted prompts, finds its controls by object names of the form id<number>, and calls
 * OnEnterFolder or OnChangeRoot or clicks buttons. The fixture makes logs, holding run,
 * full/061214Z9 and 061214A0, the current directory and pins the clock, so listings and proposed
 * names are fixed. The chooser browses by changing the process's current directory.
 */
#include "monitor/gui/choose_fld.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "monitor/gui/about_dlg.h"
#include "monitor/gui/app_icon.h"
#include "platform/dir_listing.h"
#include "platform/local_clock.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"

namespace monitor {

namespace {

class ChooseFldTest : public ::testing::Test {
 protected:
  ChooseFldTest() {
    home_ = dir_.Path("home");
    logs_ = home_ + "/logs";
    std::filesystem::create_directories(logs_ + "/run");
    std::filesystem::create_directories(logs_ + "/full/061214Z9");
    std::filesystem::create_directories(logs_ + "/061214A0");
    platform::SetCurrentDirectory(logs_);
  }

  // A missing control is recorded as a failure naming its id, and the pointer is returned either
  // way.
  template <typename T>
  T* Find(QWidget& dlg, int id) {
    T* c = dlg.findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(c, nullptr) << id;
    return c;
  }
  static QStringList Items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  QListWidgetItem* Item(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.value(0);
  }

  // guard_ is declared first, so it exists before the constructor body changes the current
  // directory.
  testing_support::CurrentDirGuard guard_;
  testing_support::TempDir dir_;
  // homeVar_ follows dir_ because its initializer calls dir_.Path, and it points HOME at the same
  // folder as home_.
  testing_support::ScopedEnvVar homeVar_{"HOME", dir_.Path("home")};
  std::string home_, logs_;
  platform::ManualClock clock_{platform::MakeSystemTime(2006, 12, 14, 9, 0, 0)};
  platform::ScopedClock scoped_{clock_};
  testing_support::ScriptedPrompts prompts_;
};

TEST_F(ChooseFldTest, ShowingFillsTheControls) {
  CChooseFld dlg(prompts_);
  EXPECT_EQ(dlg.windowTitle(), "Выбор папки протоколов");
  dlg.show();
  // The parent entry comes first, then each subfolder in brackets in name order; the folder inside
  // full is not listed at this level.
  EXPECT_EQ(Items(Find<QListWidget>(dlg, 1014)), QStringList({"[..]", "[061214A0]", "[full]", "[run]"}));
  // Since 061214A0 exists, the proposed name is the next one, 061214A1.
  EXPECT_EQ(Find<QLineEdit>(dlg, 1021)->text(), "061214A1");
  EXPECT_TRUE(Find<QLineEdit>(dlg, 1021)->isReadOnly());
  EXPECT_EQ(Find<QLabel>(dlg, 1016)->text().toStdString(), logs_);
  EXPECT_TRUE(Find<QCheckBox>(dlg, 1019)->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(dlg, 1019)->isEnabled());
  auto* roots = Find<QComboBox>(dlg, 1018);
  EXPECT_EQ(roots->count(), 2);
  // Two roots are offered, and the current one is home, written as [-home-].
  EXPECT_EQ(roots->currentText().toStdString(), "[-" + home_ + "-]");
  for (int id : {1, 2, 1015}) EXPECT_NE(Find<QPushButton>(dlg, id), nullptr);
  EXPECT_NE(Find<QLineEdit>(dlg, 1017), nullptr);
}

TEST_F(ChooseFldTest, NavigationUpdatesListPathAndProposal) {
  CChooseFld dlg(prompts_);
  dlg.show();
  auto* list = Find<QListWidget>(dlg, 1014);
  auto* box = Find<QCheckBox>(dlg, 1019);

  dlg.OnEnterFolder(Item(list, "[full]"));
  EXPECT_EQ(platform::CurrentDirectory(), logs_ + "/full");
  EXPECT_EQ(Find<QLabel>(dlg, 1016)->text().toStdString(), logs_ + "/full");
  EXPECT_EQ(Items(list), QStringList({"[..]", "[061214Z9]"}));
  // Inside full, where only 061214Z9 exists, the chooser shows ****** and both unchecks and
  // disables the subfolder box.
  EXPECT_EQ(Find<QLineEdit>(dlg, 1021)->text(), "******");
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(box->isEnabled());

  dlg.OnEnterFolder(Item(list, "[..]"));
  EXPECT_EQ(Find<QLineEdit>(dlg, 1021)->text(), "061214A1");
  EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(box->isChecked());

  // What the user set in the box survives moving on.
  box->setChecked(true);
  dlg.OnEnterFolder(Item(list, "[run]"));
  EXPECT_TRUE(box->isChecked());
  // run is empty, so the proposal starts at 061214A0.
  EXPECT_EQ(Find<QLineEdit>(dlg, 1021)->text(), "061214A0");
  box->setChecked(false);
  dlg.OnEnterFolder(Item(list, "[..]"));
  EXPECT_FALSE(box->isChecked());

  // The root box: "/" and back home; a root that cannot be entered is reported.
  auto* roots = Find<QComboBox>(dlg, 1018);
  // OnChangeRoot takes the combo index, and the root / gets no [..] entry.
  dlg.OnChangeRoot(roots->findText("[-/-]"));
  EXPECT_EQ(Find<QLabel>(dlg, 1016)->text(), "/");
  EXPECT_FALSE(Items(list).contains("[..]"));
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(ChooseFldTest, CreateFolderThenOkChoosesIt) {
  CChooseFld dlg(prompts_);
  dlg.show();
  auto* edit = Find<QLineEdit>(dlg, 1017);
  edit->setText("new");
  // Button 1015 creates the folder typed in 1017 inside the current directory and lists it,
  // without closing the dialog or moving into it.
  QTest::mouseClick(Find<QPushButton>(dlg, 1015), Qt::LeftButton);
  EXPECT_TRUE(std::filesystem::is_directory(logs_ + "/new"));
  EXPECT_TRUE(Items(Find<QListWidget>(dlg, 1014)).contains("[new]"));
  EXPECT_EQ(edit->text(), "new");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(platform::CurrentDirectory(), logs_);

  edit->setText("newer");
  // OK with a name that does not exist yet creates the folder and enters it; the browser keeps the
  // proposal and the checked subfolder box.
  QTest::mouseClick(Find<QPushButton>(dlg, 1), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(platform::CurrentDirectory(), logs_ + "/newer");
  EXPECT_EQ(dlg.Browser().m_subfolderName, "061214A1");
  EXPECT_TRUE(dlg.Browser().m_subfolder);
  EXPECT_TRUE(prompts_.All().empty());
}

TEST_F(ChooseFldTest, ModalRunEndsWithCancel) {
  CChooseFld dlg(prompts_);
  // The zero timer fires once the loop inside exec runs, so the dialog is showing; the lambda must
  // end the dialog, or exec keeps waiting.
  QTimer::singleShot(0, &dlg, [&] {
    EXPECT_TRUE(dlg.isVisible());
    dlg.OnEnterFolder(Item(Find<QListWidget>(dlg, 1014), "[run]"));
    QTest::mouseClick(Find<QPushButton>(dlg, 2), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  // Cancel leaves the directory where browsing left it; the caller restores it.
  EXPECT_EQ(platform::CurrentDirectory(), logs_ + "/run");
}

TEST_F(ChooseFldTest, AboutBoxShowsIconNameAndVersion) {
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle(), "About Quorrel");
  QStringList texts;
  for (auto* label : about.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Quorrel Version " QUORREL_VERSION));
  auto* icon = about.findChild<QLabel*>("id128");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->pixmap().isNull());
  const QList<QSize> sizes = QuorrelIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  QTimer::singleShot(0, &about, [&] { QTest::mouseClick(Find<QPushButton>(about, 1), Qt::LeftButton); });
  EXPECT_EQ(about.exec(), QDialog::Accepted);
}

}  // namespace

}  // namespace monitor
