// The view's commands for the run's notes, a reference run to compare with
// and the figures of a span: kept apart from the view's own commands.
#include <QFile>

#include "platform/command_guard.h"
#include "platform/text_translation.h"
#include "viewer/gui/compare_dlg.h"
#include "viewer/gui/load_progress_dialog.h"
#include "viewer/gui/notes_dlg.h"
#include "viewer/gui/solvanta_view.h"
#include "viewer/gui/span_threshold_dlg.h"
#include "viewer/resources/resource_ids.h"

namespace {

// Under the general report for failed commands, as every command of the view.
template <typename Handler>
void Run(platform::UserPrompts& prompts, Handler&& handler) {
  // Each command below runs its body through Run, so a failure inside goes to the general report
  // with the program's name as caption.
  platform::RunCommand(prompts, display::kAppTitle, std::forward<Handler>(handler));
}

}  // namespace

// The dialog is built on first use and kept in mCompareDlg, so later calls reuse the same object.
CCompareDlg& CSolvantaView::CompareDialog() {
  if (!mCompareDlg) mCompareDlg = std::make_unique<CCompareDlg>(mPrompts, this);
  return *mCompareDlg;
}

// Built on first use and kept; until then UpdateRunPanes finds no dialog and counts no time above
// a threshold.
CSpanThresholdDlg& CSolvantaView::SpanThresholdDialog() {
  if (!mSpanThresholdDlg) mSpanThresholdDlg = std::make_unique<CSpanThresholdDlg>(mPrompts, this);
  return *mSpanThresholdDlg;
}

void CSolvantaView::OnCompareWith() {
  Run(mPrompts, [&] {
    CCompareDlg& dialog = CompareDialog();
    if (dialog.exec() != QDialog::Accepted) return;
    // The folder goes to the loader in the 8-bit file-name encoding that QFile::encodeName
    // produces.
    const std::string folder = QFile::encodeName(QString::fromStdString(dialog.mFolder)).toStdString();
    // The result is not needed here: CompareWith has already warned about any failure.
    CompareWith(folder, analysis::Alignment{dialog.mAtCrossing, static_cast<double>(dialog.mAlignTemp)});
  });
}

// Returns true only when the reference loaded and aligned. With no data shown, a failed load or a
// thrown error, the current comparison and the view stay as they were.
bool CSolvantaView::CompareWith(const std::string& folder, const analysis::Alignment& how) {
  bool compared = false;
  Run(mPrompts, [&] {
    if (!mCore.HasData()) return;
    viewer::ReferenceRun run;
    {
      // The inner braces end the progress dialog's life before any warning or repaint below.
      LoadProgressDialog progress(this, mPrompts);
      run = mSession.LoadReference(folder, how, progress.Prompts(), progress.Callback());
    }
    // A failed load that carries no error text returns without a message.
    if (!run.aligned) {
      if (!run.error.empty()) {
        mPrompts.ShowMessage(run.error, display::kAppTitle, platform::MessageIcon::Warning);
      }
      return;
    }
    // mCompare owns the aligned run, and the core is given only its raw pointer.
    mCompare = std::move(run.aligned);
    mCore.SetCompare(mCompare.get());
    // A range of the user's own stays; a fitted one takes the reference in.
    UpdatePlotBand();
    if (!mCore.UserRange()) mCore.FitRange();
    compared = true;
    emit comparingChanged(true);
    ClientArea()->update();
  });
  return compared;
}

void CSolvantaView::CloseComparison() {
  // Without a comparison nothing is emitted or repainted, which lets AfterRunLoaded call this for
  // every new log.
  if (!mCompare) return;
  // The core lets go of the pointer before the run it points to is freed.
  mCore.SetCompare(nullptr);
  mCompare.reset();
  // The compare pane is given empty text so it stops showing the closed comparison.
  if (mComparePaneSink) mComparePaneSink({});
  emit comparingChanged(false);
  ClientArea()->update();
}

void CSolvantaView::OnCloseComparison() {
  Run(mPrompts, [&] { CloseComparison(); });
}

void CSolvantaView::OnNotes() {
  Run(mPrompts, [&] {
    if (!mCore.HasData()) return;
    const std::vector<logformat::Note>& notes = mDoc.m_runFiles.notes;
    if (notes.empty()) {
      mPrompts.ShowMessage(platform::TranslateResource(display::kNoNotesText), display::kAppTitle,
                           platform::MessageIcon::Information);
      return;
    }
    CNotesDlg dialog(notes, mDoc.GetStartTime() * 1000, this);
    // Cancel, or a negative mSelected with no row chosen, leaves the view where it was.
    if (dialog.exec() != QDialog::Accepted || dialog.mSelected < 0) return;
    JumpToNote(static_cast<size_t>(dialog.mSelected));
  });
}

// Returns false for an index past the end, e.g. index 3 with three notes, or when the core cannot
// jump to the note's time; only on success do the scroll bar and plot follow the core.
bool CSolvantaView::JumpToNote(size_t index) {
  bool jumped = false;
  Run(mPrompts, [&] {
    const std::vector<logformat::Note>& notes = mDoc.m_runFiles.notes;
    if (index >= notes.size() || !mCore.JumpTo(notes[index].calendarMs)) return;
    mBar->setValue(mCore.Thumb());
    ClientArea()->update();
    jumped = true;
  });
  return jumped;
}

void CSolvantaView::OnSpanThreshold() {
  Run(mPrompts, [&] {
    // Only OK repaints; the threshold itself is read from the dialog at each pane update.
    if (SpanThresholdDialog().exec() == QDialog::Accepted) ClientArea()->update();
  });
}

// Both panes are set on every call; with no data, or no span, they get empty text, which clears
// them.
void CSolvantaView::UpdateRunPanes() {
  std::string compare;
  std::string span;
  if (mCore.HasData()) {
    compare = mCore.CompareText();
    if (const std::optional<display::ViewCore::Span> s = mCore.FiguresSpan()) {
      std::optional<double> threshold;
      // A threshold counts only once the dialog exists and holds a value.
      if (mSpanThresholdDlg && mSpanThresholdDlg->mThreshold) threshold = *mSpanThresholdDlg->mThreshold;
      span = display::SpanFiguresText(mSpanFigures.Figures(mDoc, s->fromMs, s->toMs, threshold));
    }
  }
  if (mComparePaneSink) mComparePaneSink(QString::fromStdString(compare));
  if (mSpanPaneSink) mSpanPaneSink(QString::fromStdString(span));
}

void CSolvantaView::AfterRunLoaded(bool newLog) {
  // A reference laid over another log would be laid wrongly.
  if (newLog) {
    CloseComparison();
    // Resetting the told count lets a new log announce its unread notes even when the count equals
    // the previous log's.
    mUnreadNotesTold = 0;
  }
  const int unread = mDoc.m_runFiles.unreadNoteLines;
  // On a reload the notice repeats only when the count changed: loads with 4, 4, then 6 unread
  // lines tell 4 and then 6; a count of 0 is never told.
  if (unread > 0 && unread != mUnreadNotesTold && mNoteSink) {
    mNoteSink(QString::fromStdString(platform::Translate("viewer::RunFiles", viewer::kUnreadNotesText)) +
              QString::number(unread));
  }
  // Stored even when nothing was told, so an unchanged count stays quiet next time.
  mUnreadNotesTold = unread;
}
