/*
 * Tests the log-folder dialog against a temporary tree. The fixture builds several folders under
 * root/logs, makes root/logs current, and wires the dialog's open action to a viewer session that
 * loads into a document. Each test finds the controls by the object names derived from their
 * resource ids. It then drives the dialog by selecting entries, double-clicking, activating the
 * drive box and pressing OK or Cancel. The checks cover the listed entries, whether OK is enabled,
 * the comment pane, the current directory and what the document holds afterwards. Messages go to
 * scripted prompts, so the tests read them back as text, caption and icon.
 */
#include "viewer/gui/open_fld.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "logformat/logformat.h"
#include "platform/calendar_time.h"
#include "platform/cp1251.h"
#include "platform/dir_listing.h"
#include "platform/qt/control_name.h"
#include "tests/support/qt_application.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_env_var.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/temp_dir.h"
#include "viewer/core/data/folder_comment.h"
#include "viewer/core/session/viewer_session.h"
#include "viewer/resources/resource_ids.h"

namespace {

using testing_support::ScopedEnvVar;
using testing_support::ScriptedPrompts;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// The monitor's comment box keeps line breaks as CR LF, which reach dirinfo
// as CR CR LF; the pane shows plain line breaks.
constexpr const char* kCommentBoxText = "Плавка №1\r\nвторая строка";
// The pane form of the same comment: each CR LF pair of the box text becomes a plain line feed.
constexpr const char* kComment = "Плавка №1\nвторая строка";
// The day field is not zero-padded here; the "bad" folder differs only by writing "05", and that
// is what makes the loader report a format error.
constexpr const char* kHeader = "5.3.2006 14:7:9\r\n";

// equivalent compares file identity, so a path reached through a symlink or spelled differently
// still matches. A path that does not exist sets ec and gives false instead of throwing.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// root/logs holds: a log with a window-1251 comment, a log without comment,
// a folder without "0000", a log with a bad header and one whose second
// file's year the calendar rejects. The dialog starts in root/logs.
class OpenFldTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so dir_ exists when logs_ is taken from it, and
  // the dialog is already constructed when its open action is set.
  OpenFldTest() {
    namespace fs = std::filesystem;
    logs_ = dir_.Path("logs");
    fs::create_directories(logs_ + "/2006-03-05");
    WriteFileBytes(logs_ + "/2006-03-05/0000", std::string(kHeader) + "0 1234.5\r\n1.5 1240.1\r\n");
    // The comment is converted to window-1251 before writing, so reading it back exercises the
    // dialog's decoding, not just a byte copy.
    WriteFileBytes(logs_ + "/2006-03-05/dirinfo",
                   platform::Utf8ToCp1251(logformat::CommentBytes(kCommentBoxText)));
    fs::create_directories(logs_ + "/Nocomment");
    WriteFileBytes(logs_ + "/Nocomment/0000", std::string(kHeader) + "1 1\r\n");
    // "empty" has a dirinfo and a subfolder but no "0000", so it is not a log and selecting it
    // must leave OK disabled.
    fs::create_directories(logs_ + "/empty/inner");
    WriteFileBytes(logs_ + "/empty/dirinfo", "x");
    fs::create_directories(logs_ + "/bad");
    WriteFileBytes(logs_ + "/bad/0000", "05.03.2006 14:7:9\r\n1 1\r\n");
    fs::create_directories(logs_ + "/old");
    WriteFileBytes(logs_ + "/old/0000", std::string(kHeader) + "1 1\r\n");
    // The loader takes the first file and then throws on the 1969 header of the second, which is
    // why the rejected-date test finds one reading left.
    WriteFileBytes(logs_ + "/old/0001", "1.1.1969 0:0:0\r\n1 1\r\n");
    // "sibling" exists only so that the parent of logs lists exactly two folders.
    fs::create_directories(dir_.Path("sibling"));
    platform::SetCurrentDirectory(logs_);

    // OK loads the folder chosen, as the view has it do.
    dlg_.SetOpenAction([this](const std::string& folder) { session_.Load(folder, prompts_); });
    // findChild returns null if no control carries that name; the first test asserts every pointer
    // before anything relies on them.
    drives_ = dlg_.findChild<QComboBox*>(platform::ControlName(display::IDC_DRIVES));
    folders_ = dlg_.findChild<QListWidget*>(platform::ControlName(display::IDC_FOLDERS));
    path_ = dlg_.findChild<QLabel*>(platform::ControlName(display::IDC_CUR_FOLDER));
    comment_ = dlg_.findChild<QPlainTextEdit*>(platform::ControlName(display::IDC_COMMENT));
    ok_ = dlg_.findChild<QPushButton*>(platform::ControlName(display::IDOK));
    cancel_ = dlg_.findChild<QPushButton*>(platform::ControlName(display::IDCANCEL));
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < folders_->count(); ++i) out.push_back(folders_->item(i)->text().toStdString());
    return out;
  }
  // Entries are matched exactly, brackets included, and must be unique. An ASSERT here returns
  // only from Select, so the calling test keeps running.
  void Select(const char* entry) {
    const auto found = folders_->findItems(QString::fromUtf8(entry), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry;
    folders_->setCurrentItem(found.front());
  }
  std::string Cwd() const { return platform::CurrentDirectory(); }

  testing_support::ScopedTimeZone zone_{"Europe/Prague"};
  testing_support::CurrentDirGuard cwd_;
  TempDir dir_;
  // HOME points at a folder that is not created until one test needs it, so entering that drive
  // fails at first.
  ScopedEnvVar home_{"HOME", dir_.Path("home")};  // the drive box lists it as a root
  std::string logs_;
  // doc_ comes before session_, and prompts_ before dlg_, so the session and the dialog never
  // outlive what they point at.
  CSolvantaDoc doc_;
  viewer::ViewerSession session_{doc_};
  ScriptedPrompts prompts_;
  COpenFld dlg_{nullptr, &prompts_};
  QComboBox* drives_;
  QListWidget* folders_;
  QLabel* path_;
  QPlainTextEdit* comment_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

TEST_F(OpenFldTest, FirstShowingListsTheCurrentFolder) {
  for (auto* control : std::initializer_list<QWidget*>{drives_, folders_, path_, comment_, ok_, cancel_}) {
    ASSERT_NE(control, nullptr);
  }
  dlg_.show();
  EXPECT_EQ(dlg_.windowTitle().toStdString(), "Выбор папки протоколов");
  // The parent entry comes first, then folders in name order regardless of case, which puts
  // "[Nocomment]" after "[empty]".
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"[..]", "[2006-03-05]", "[bad]", "[empty]", "[Nocomment]", "[old]"}));
  EXPECT_TRUE(folders_->selectedItems().isEmpty());
  EXPECT_FALSE(ok_->isEnabled());
  EXPECT_TRUE(comment_->toPlainText().isEmpty());
  EXPECT_TRUE(SameFolder(path_->text().toStdString(), logs_));
  EXPECT_EQ(dlg_.m_curFolder, path_->text().toStdString());
  EXPECT_EQ(drives_->currentText().toStdString(), "[-/-]");
  EXPECT_EQ(drives_->count(), 2);
  // Each drive entry wraps its path as "[-path-]". Index 0 is the root and index 1 is HOME, so the
  // box holds these two roots.
  EXPECT_EQ(drives_->itemText(1).toStdString(), "[-" + dir_.Path("home") + "-]");
  // Tab order: OK, Cancel, folder list, drive box, comment pane.
  EXPECT_EQ(ok_->nextInFocusChain(), cancel_);
  EXPECT_EQ(cancel_->nextInFocusChain(), folders_);
}

// The read-only comment is a Tab stop a keyboard user can leave again.
TEST_F(OpenFldTest, TabGoesRoundThroughTheCommentPane) {
  // Keyboard focus only moves in an active window, so the test waits for activation before sending
  // keys.
  dlg_.show();
  dlg_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg_));
  comment_->setFocus();
  ASSERT_TRUE(comment_->hasFocus());
  // Nothing is selected, so OK is disabled and skipped. Tab from the comment pane therefore wraps
  // to Cancel, and a failure names the widget that took focus instead.
  QTest::keyClick(comment_, Qt::Key_Tab);
  EXPECT_TRUE(cancel_->hasFocus()) << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "none");
  QTest::keyClick(cancel_, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(comment_->hasFocus());
}

TEST_F(OpenFldTest, SelectionEnablesOkExactlyForALogAndShowsItsComment) {
  dlg_.show();
  struct Case {
    const char* entry;
    bool ok;
    std::string comment;
  };
  // Log and non-log entries alternate, so each case shows OK and the comment turning off again,
  // not merely staying on.
  const Case cases[] = {
      {"[2006-03-05]", true, kComment}, {"[empty]", false, ""},  // a dirinfo without "0000" is not shown
      {"[2006-03-05]", true, kComment}, {"[..]", false, ""},    {"[Nocomment]", true, ""},
  };
  for (const Case& c : cases) {
    Select(c.entry);
    EXPECT_EQ(ok_->isEnabled(), c.ok) << c.entry;
    EXPECT_EQ(comment_->toPlainText().toStdString(), c.comment) << c.entry;
    // Selecting only peeks at a folder; the current directory stays logs for every case.
    EXPECT_TRUE(SameFolder(Cwd(), logs_)) << c.entry;
  }
  Select("[2006-03-05]");
  // Text mode reads CR CR LF as CR LF: the comment box's own text again.
  EXPECT_EQ(dlg_.m_comment, kCommentBoxText);
}

// Only the start of a huge comment file is read, and the pane says it was cut;
// a file of exactly that size is shown whole.
TEST_F(OpenFldTest, HugeCommentFileIsCutAndSaysSo) {
  const std::string start = "first line\r\n";
  struct Case {
    const char* folder;
    off_t size;  // a sparse file of zero bytes after the written text
    bool cut;
  };
  const Case cases[] = {{"huge", off_t{100} << 20, true}, {"exact", off_t{viewer::kMaxCommentBytes}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = logs_ + "/" + c.folder;
    std::filesystem::create_directories(folder);
    WriteFileBytes(folder + "/0000", std::string(kHeader) + "1 1\r\n");
    WriteFileBytes(folder + "/dirinfo", start + std::string(70000, 'x'));
    // truncate cuts the 70012 written bytes down to the exact limit, or extends the file to 100
    // MiB with zero bytes that take no disk space.
    ASSERT_EQ(::truncate((folder + "/dirinfo").c_str(), c.size), 0);
  }
  dlg_.show();
  const std::string note = "\r\n\r\n[…показаны только первые 64 КБ комментария]";
  Select("[huge]");
  EXPECT_TRUE(ok_->isEnabled());
  // Only kMaxCommentBytes bytes are read. They start with the 12-byte "first line\r\n", whose CR
  // is dropped, leaving "first line\n" plus kMaxCommentBytes − 12 x's, followed by the note with
  // its CR LF pairs.
  EXPECT_EQ(dlg_.m_comment,
            "first line\n" + std::string(viewer::kMaxCommentBytes - start.size(), 'x') + note);
  EXPECT_TRUE(
      comment_->toPlainText().endsWith(QString::fromUtf8("\n\n[…показаны только первые 64 КБ комментария]")));
  Select("[exact]");
  EXPECT_EQ(dlg_.m_comment, "first line\n" + std::string(viewer::kMaxCommentBytes - start.size(), 'x'));
}

TEST_F(OpenFldTest, DoubleClickEntersAndLeavesFolders) {
  dlg_.show();
  Select("[2006-03-05]");
  // Entering a log with no subfolders lists only the parent entry. OK turns off because nothing is
  // selected, but the pane shows the entered folder's comment.
  dlg_.OnDblclkFolders();
  EXPECT_EQ(Entries(), std::vector<std::string>{"[..]"});
  EXPECT_TRUE(SameFolder(Cwd(), logs_ + "/2006-03-05"));
  EXPECT_TRUE(SameFolder(path_->text().toStdString(), Cwd()));
  EXPECT_FALSE(ok_->isEnabled());
  EXPECT_EQ(comment_->toPlainText().toStdString(), kComment);  // the folder just entered

  // Two steps up lead from 2006-03-05 to logs and then to the temporary root.
  Select("[..]");
  dlg_.OnDblclkFolders();
  Select("[..]");
  dlg_.OnDblclkFolders();
  EXPECT_TRUE(SameFolder(Cwd(), dir_.path()));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"[..]", "[logs]", "[sibling]"}));
  EXPECT_TRUE(SameFolder(path_->text().toStdString(), dir_.path()));
  EXPECT_FALSE(ok_->isEnabled());
}

TEST_F(OpenFldTest, DriveThatCannotBeEnteredWarnsAndKeepsTheList) {
  dlg_.show();  // HOME does not exist yet
  const auto before = Entries();
  drives_->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
  // emits it to run the drive change.
  emit drives_->activated(1);
  const auto shown = prompts_.All();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Не могу сменить диск на " + dir_.Path("home"));
  EXPECT_EQ(shown[0].caption, "");
  EXPECT_EQ(shown[0].icon, platform::MessageIcon::Warning);
  EXPECT_EQ(Entries(), before);
  EXPECT_TRUE(SameFolder(Cwd(), logs_));
  EXPECT_FALSE(ok_->isEnabled());

  std::filesystem::create_directories(dir_.Path("home/docs"));
  // The second attempt, made after HOME exists, enters it without a further warning; the prompt
  // count stays at one.
  emit drives_->activated(1);
  EXPECT_EQ(prompts_.All().size(), 1u);
  EXPECT_TRUE(SameFolder(Cwd(), dir_.Path("home")));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"[..]", "[docs]"}));
  drives_->setCurrentIndex(0);
  emit drives_->activated(0);
  EXPECT_EQ(Cwd(), "/");
  EXPECT_EQ(path_->text().toStdString(), "/");
  // At "/" there is no parent, so the list does not begin with "[..]".
  EXPECT_NE(Entries().front(), "[..]");
}

TEST_F(OpenFldTest, OkLoadsClosesAndReopensInTheParent) {
  dlg_.show();
  Select("[2006-03-05]");
  // OK runs the open action, accepts and hides the dialog, and the current directory is back in
  // logs after the load.
  ok_->click();
  EXPECT_EQ(dlg_.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg_.isVisible());
  ASSERT_EQ(doc_.ReadingCount(), 2u);
  EXPECT_EQ(doc_.TemperatureAt(1), 1240.1);
  EXPECT_EQ(doc_.m_headerText, "5.3.2006 14:7:9");
  EXPECT_TRUE(SameFolder(Cwd(), logs_));
  EXPECT_TRUE(prompts_.All().empty());

  // On reopening, the dialog is still in logs with nothing selected, yet the pane keeps the
  // comment of the folder just loaded.
  dlg_.show();
  EXPECT_EQ(Entries().size(), 6u);
  EXPECT_TRUE(SameFolder(path_->text().toStdString(), logs_));
  EXPECT_EQ(comment_->toPlainText().toStdString(), kComment);
  EXPECT_FALSE(ok_->isEnabled());
}

TEST_F(OpenFldTest, FormatErrorIsShownAndTheDialogStillCloses) {
  dlg_.show();
  Select("[2006-03-05]");
  ok_->click();
  dlg_.show();
  Select("[bad]");
  ok_->click();
  // A format error is shown, but the dialog is still accepted. The document is left empty, and the
  // header text is the rejected header line itself.
  ASSERT_EQ(prompts_.Texts(), std::vector<std::string>{"Неверный формат"});
  EXPECT_EQ(prompts_.All()[0].caption, "Ошибка чтения данных");
  EXPECT_EQ(dlg_.result(), QDialog::Accepted);
  EXPECT_TRUE(doc_.Empty());
  EXPECT_EQ(doc_.m_headerText, "05.03.2006 14:7:9");
  EXPECT_TRUE(SameFolder(Cwd(), logs_));
}

// A calendar rejection is reported under the caption "Solvanta" and keeps the dialog open for
// another choice.
TEST_F(OpenFldTest, RejectedHeaderDateIsReportedAndTheDialogStaysOpen) {
  dlg_.show();
  Select("[old]");
  ok_->click();
  const auto shown = prompts_.All();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, platform::kImproperArgument);
  EXPECT_EQ(shown[0].caption, "Solvanta");
  EXPECT_EQ(shown[0].icon, platform::MessageIcon::Error);
  EXPECT_TRUE(dlg_.isVisible());
  EXPECT_EQ(doc_.ReadingCount(), 1u);  // the first file's reading stays
  EXPECT_TRUE(SameFolder(Cwd(), logs_));
}

TEST_F(OpenFldTest, CancelKeepsTheSeriesAndTheNavigation) {
  // A reading appended by hand stands for an earlier load, which Cancel must not clear.
  doc_.Append({platform::MakeSystemTime(2006, 3, 5, 14, 7, 9), 7.0}, CSolvantaDoc::kUnplaced);
  dlg_.show();
  Select("[empty]");
  dlg_.OnDblclkFolders();
  cancel_->click();
  EXPECT_EQ(dlg_.result(), QDialog::Rejected);
  EXPECT_EQ(doc_.ReadingCount(), 1u);
  dlg_.show();
  EXPECT_EQ(Entries(), (std::vector<std::string>{"[..]", "[inner]"}));
  EXPECT_TRUE(SameFolder(path_->text().toStdString(), logs_ + "/empty"));
}

// logs/link leads to elsewhere/x, and elsewhere has an "a" of its own:
// looking into the link must not move the dialog's folder there.
TEST_F(OpenFldTest, AfterALinkedFolderTheListedFolderIsTheOneLoaded) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_.Path("elsewhere/x"));
  WriteFileBytes(dir_.Path("elsewhere/x/0000"), std::string(kHeader) + "1 7\r\n");
  fs::create_directories(dir_.Path("elsewhere/a"));
  WriteFileBytes(dir_.Path("elsewhere/a/0000"), std::string(kHeader) + "1 666\r\n");
  fs::create_directories(logs_ + "/a");
  WriteFileBytes(logs_ + "/a/0000", std::string(kHeader) + "1 1\r\n2 2\r\n");
  // The relative target resolves from logs, so the link leads to elsewhere/x.
  fs::create_directory_symlink("../elsewhere/x", logs_ + "/link");

  dlg_.show();
  Select("[link]");
  EXPECT_TRUE(ok_->isEnabled());
  // Peeking at the link must not move the dialog's folder, so this "[a]" is logs/a with two
  // readings.
  Select("[a]");
  ASSERT_TRUE(ok_->isEnabled());
  ok_->click();
  ASSERT_EQ(doc_.ReadingCount(), 2u);
  EXPECT_EQ(doc_.TemperatureAt(0), 1.0);
  EXPECT_TRUE(SameFolder(Cwd(), logs_));

  // Entered through the link, the dialog lists (and shows) where it is.
  dlg_.show();
  Select("[link]");
  // Entering the link lands in the link's target, so "[..]" then leads to elsewhere and the "[a]"
  // listed there holds 666.
  dlg_.OnDblclkFolders();
  EXPECT_TRUE(SameFolder(path_->text().toStdString(), dir_.Path("elsewhere/x")));
  EXPECT_TRUE(SameFolder(Cwd(), dir_.Path("elsewhere/x")));
  Select("[..]");
  dlg_.OnDblclkFolders();
  EXPECT_TRUE(SameFolder(path_->text().toStdString(), Cwd()));
  Select("[a]");
  ok_->click();
  ASSERT_EQ(doc_.ReadingCount(), 1u);
  EXPECT_EQ(doc_.TemperatureAt(0), 666.0);  // the "a" that was listed
}

TEST_F(OpenFldTest, DeselectingTheEntryDisablesOkAndKeepsTheSeries) {
  dlg_.show();
  Select("[Nocomment]");
  ok_->click();
  ASSERT_EQ(doc_.ReadingCount(), 1u);

  dlg_.show();
  Select("[2006-03-05]");
  ASSERT_TRUE(ok_->isEnabled());
  const auto item = folders_->findItems("[2006-03-05]", Qt::MatchExactly).front();
  // Ctrl+click on the selected item deselects it, leaving no selection.
  QTest::mouseClick(folders_->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    folders_->visualItemRect(item).center());
  ASSERT_TRUE(folders_->selectedItems().isEmpty());
  EXPECT_FALSE(ok_->isEnabled());
  EXPECT_TRUE(comment_->toPlainText().isEmpty());
  // OnOK is called directly, past the disabled button. With no selection it loads nothing and
  // leaves the dialog open.
  dlg_.OnOK();  // even if it were reached: nothing selected, nothing loaded
  EXPECT_EQ(doc_.ReadingCount(), 1u);
  EXPECT_TRUE(dlg_.isVisible());
}

TEST_F(OpenFldTest, ModalRunEndsWithOk) {
  // A zero-delay timer fires only once exec's event loop is running, so the clicks reach the modal
  // dialog.
  QTimer::singleShot(0, &dlg_, [this] {
    Select("[Nocomment]");
    ok_->click();
  });
  // A stuck dialog must not hang the test.
  QTimer::singleShot(30000, &dlg_, [this] { dlg_.reject(); });
  EXPECT_EQ(dlg_.exec(), QDialog::Accepted);
  EXPECT_EQ(doc_.ReadingCount(), 1u);
}

}  // namespace
