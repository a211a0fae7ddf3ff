/*
 * Tests the scale dialog by running it modally and checking what it shows and what it stores.
 * SetUp builds a fresh dialog on scripted prompts for each test. Run posts a zero-delay timer that
 * acts on the dialog once exec has shown it, and rejects the dialog if the test left it open.
 * Values set in mTempLow, mTempHigh and mScaleIndex before Run are what that opening displays.
 * After Run, the same members show what OK or Cancel kept, and prompts.All() lists every message
 * the dialog raised.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/qt/control_name.h"
#include "platform/user_prompts.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_prompts.h"
#include "viewer/gui/scale_dlg.h"
#include "viewer/resources/resource_ids.h"

namespace {

struct ScaleDlgTest : ::testing::Test {
  // Passed to the dialog, which records any message it shows here; tests check that this list
  // stays empty or holds exactly the expected text.
  testing_support::ScriptedPrompts prompts;
  std::unique_ptr<CScaleDlg> dlg;

  void SetUp() override { dlg = std::make_unique<CScaleDlg>(prompts); }

  // Finds a push button by the object name ControlName builds from a resource id, so the tests
  // click IDOK and IDCANCEL as a user would.
  QPushButton* Button(int id) { return dlg->findChild<QPushButton*>(platform::ControlName(id)); }

  // Runs the dialog modally; `drive` acts on it once it is up and must end it.
  int Run(const std::function<void()>& drive) {
    // The timer fires only inside the event loop that exec starts, so the lambda sees the dialog
    // already up. The by-reference captures stay valid because exec does not return until the
    // dialog closes.
    QTimer::singleShot(0, dlg.get(), [&] {
      ASSERT_TRUE(dlg->isVisible());
      drive();
      // A test that forgot to close the dialog must not hang.
      if (dlg->isVisible()) dlg->reject();
    });
    // Returns exec's result, QDialog::Accepted or QDialog::Rejected, which tests compare against.
    return dlg->exec();
  }
};

}  // namespace

// On a first opening, scale index 1 is checked, the upper field shows 4500 and the lower field
// shows 500.
TEST_F(ScaleDlgTest, FirstOpeningShowsTheDefaults) {
  EXPECT_EQ(dlg->windowTitle(), "Масштаб");
  Run([&] {
    EXPECT_TRUE(
        dlg->findChild<QRadioButton*>(platform::ControlName(display::IDC_SCALE_FIRST + 1))->isChecked());
    EXPECT_EQ(dlg->ScaleButton(1)->text(), "1 Мин");
    // Only button 1 may be checked; indices 0 and 2 to 6 make up the other six of the seven
    // buttons.
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_FALSE(dlg->ScaleButton(i)->isChecked()) << i;
    EXPECT_EQ(dlg->findChild<QLineEdit*>(platform::ControlName(display::IDC_TEMP_HIGH))->text(), "4500");
    EXPECT_EQ(dlg->findChild<QLineEdit*>(platform::ControlName(display::IDC_TEMP_LOW))->text(), "500");
    Button(display::IDCANCEL)->click();
  });
}

TEST_F(ScaleDlgTest, ShowsTheMembersAsTheyAreAtEachOpening) {
  dlg->mTempLow = 612;
  dlg->mTempHigh = 1034;
  // Set before Run, so this opening must load them into the fields and the radio group.
  dlg->mScaleIndex = 6;
  Run([&] {
    EXPECT_EQ(dlg->HighEdit()->text(), "1034");
    EXPECT_EQ(dlg->LowEdit()->text(), "612");
    EXPECT_TRUE(dlg->ScaleButton(6)->isChecked());
    // Clicking scale 2 and then cancelling must not change mScaleIndex, which the second run
    // shows.
    dlg->ScaleButton(2)->click();
    Button(display::IDCANCEL)->click();
  });
  // A fresh run forgets the click of the cancelled one.
  dlg->mTempLow = -3;
  dlg->mTempHigh = -1;
  Run([&] {
    // Each opening reloads from mScaleIndex, which is still 6, so the earlier click on 2 is gone.
    EXPECT_TRUE(dlg->ScaleButton(6)->isChecked());
    EXPECT_FALSE(dlg->ScaleButton(2)->isChecked());
    EXPECT_EQ(dlg->HighEdit()->text(), "-1");  // set, not typed: a minus shows
    Button(display::IDCANCEL)->click();
  });
}

TEST_F(ScaleDlgTest, OkTakesFieldsAndScale) {
  const int result = Run([&] {
    dlg->LowEdit()->setText("-50");
    // The scan also skips the leading space, so the field yields 900.
    dlg->HighEdit()->setText(" 900xyz");  // the "%d" scan stops at the letter
    dlg->ScaleButton(5)->click();
    Button(display::IDOK)->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dlg->mTempLow, -50);
  EXPECT_EQ(dlg->mTempHigh, 900);
  EXPECT_EQ(dlg->mScaleIndex, 5);
  // Valid fields give no message.
  EXPECT_TRUE(prompts.All().empty());
}

TEST_F(ScaleDlgTest, CancelKeepsEverything) {
  const int result = Run([&] {
    dlg->ScaleButton(6)->click();
    dlg->HighEdit()->setText("1");
    dlg->LowEdit()->setText("0");
    Button(display::IDCANCEL)->click();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  // Cancel leaves all three members at their defaults (1, 4500, 500), even though every field was
  // edited.
  EXPECT_EQ(dlg->mScaleIndex, 1);
  EXPECT_EQ(dlg->mTempHigh, 4500);
  EXPECT_EQ(dlg->mTempLow, 500);
}

// The upper field drops every character that is not a digit: "-12a3.4" becomes "1234". The lower
// field has no such filter and keeps "-12a".
TEST_F(ScaleDlgTest, OnlyDigitsCanBeTypedIntoTheUpperField) {
  Run([&] {
    dlg->HighEdit()->clear();
    QTest::keyClicks(dlg->HighEdit(), "-12a3.4");
    EXPECT_EQ(dlg->HighEdit()->text(), "1234");
    dlg->LowEdit()->clear();
    QTest::keyClicks(dlg->LowEdit(), "-12a");
    EXPECT_EQ(dlg->LowEdit()->text(), "-12a");
    Button(display::IDCANCEL)->click();
  });
}

TEST_F(ScaleDlgTest, AnEmptyFieldKeepsTheDialogOpenWithTheFieldSelected) {
  Run([&] {
    // Two spaces hold no integer, so OK must refuse the lower field.
    dlg->LowEdit()->setText("  ");
    dlg->ScaleButton(0)->click();
    Button(display::IDOK)->click();
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(prompts.All().size(), 1u);
    EXPECT_EQ(prompts.All()[0].text, platform::kEnterIntegerText);
    EXPECT_EQ(prompts.All()[0].caption, "Solvanta");
    // On the failure, focus moves to the field that failed and its whole text is selected.
    EXPECT_EQ(dlg->focusWidget(), dlg->LowEdit());
    EXPECT_EQ(dlg->LowEdit()->selectedText(), dlg->LowEdit()->text());
    EXPECT_EQ(dlg->mScaleIndex, 1);  // the radio buttons were not taken over

    // Fixed, the same OK goes through.
    dlg->LowEdit()->setText("700");
    // After the field is fixed, the same OK closes the dialog and takes the earlier click, so
    // mScaleIndex becomes 0.
    Button(display::IDOK)->click();
    EXPECT_FALSE(dlg->isVisible());
  });
  EXPECT_EQ(dlg->mTempLow, 700);
  EXPECT_EQ(dlg->mScaleIndex, 0);
}

// OK stores the fields one at a time, upper before lower. A later failure does not roll back a
// field already stored, and Cancel does not either.
TEST_F(ScaleDlgTest, AFieldStoredBeforeAFailureStaysStoredAfterCancel) {
  Run([&] {
    dlg->HighEdit()->setText("900");
    dlg->LowEdit()->setText("x");
    // The selection is cleared first, so the later check proves that OK's failure is what selected
    // the text.
    dlg->LowEdit()->deselect();
    Button(display::IDOK)->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->mTempHigh, 900);
    EXPECT_EQ(dlg->LowEdit()->selectedText(), "x");
    Button(display::IDCANCEL)->click();
  });
  EXPECT_EQ(dlg->mTempHigh, 900);
  EXPECT_EQ(dlg->mTempLow, 500);
}

// From the keyboard alone: Tab goes on from "От" to the scale buttons, the
// arrow keys choose another, and Enter takes it.
TEST_F(ScaleDlgTest, ScaleChosenWithTabAndArrows) {
  int chosen = -1;
  EXPECT_EQ(Run([&] {
              dlg->LowEdit()->setFocus();
              QTest::keyClick(dlg->LowEdit(), Qt::Key_Tab);
              int at = -1;
              // Finds which of the seven scale buttons Tab moved the focus to.
              for (int i = 0; i < 7; ++i) {
                if (dlg->focusWidget() == dlg->ScaleButton(i)) at = i;
              }
              ASSERT_GE(at, 0);
              // The focus must not be on the last button, so that Down has a next button to move
              // to.
              ASSERT_LT(at, 6);
              // Down in the radio group moves both focus and check to the next button.
              QTest::keyClick(dlg->focusWidget(), Qt::Key_Down);
              chosen = at + 1;
              EXPECT_TRUE(dlg->ScaleButton(chosen)->isChecked());
              // Return accepts the dialog, so Run returns Accepted and the checked index is
              // stored.
              QTest::keyClick(dlg->ScaleButton(chosen), Qt::Key_Return);
            }),
            QDialog::Accepted);
  EXPECT_EQ(dlg->mScaleIndex, chosen);
}
