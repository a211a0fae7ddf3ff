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
  platform::RunCommand(prompts, display::kAppTitle, std::forward<Handler>(handler));
}

}  // namespace

CCompareDlg& CSolvantaView::CompareDialog() {
  if (!compareDlg_) compareDlg_ = std::make_unique<CCompareDlg>(prompts_, this);
  return *compareDlg_;
}

CSpanThresholdDlg& CSolvantaView::SpanThresholdDialog() {
  if (!spanThresholdDlg_) spanThresholdDlg_ = std::make_unique<CSpanThresholdDlg>(prompts_, this);
  return *spanThresholdDlg_;
}

void CSolvantaView::OnCompareWith() {
  Run(prompts_, [&] {
    CCompareDlg& dialog = CompareDialog();
    if (dialog.exec() != QDialog::Accepted) return;
    const std::string folder = QFile::encodeName(QString::fromStdString(dialog.mFolder)).toStdString();
    CompareWith(folder, analysis::Alignment{dialog.mAtCrossing, static_cast<double>(dialog.mAlignTemp)});
  });
}

bool CSolvantaView::CompareWith(const std::string& folder, const analysis::Alignment& how) {
  bool compared = false;
  Run(prompts_, [&] {
    if (!core_.HasData()) return;
    viewer::ReferenceRun run;
    {
      LoadProgressDialog progress(this, prompts_);
      run = session_.LoadReference(folder, how, progress.Prompts(), progress.Callback());
    }
    if (!run.aligned) {
      if (!run.error.empty()) {
        prompts_.ShowMessage(run.error, display::kAppTitle, platform::MessageIcon::Warning);
      }
      return;
    }
    compare_ = std::move(run.aligned);
    core_.SetCompare(compare_.get());
    // A range of the user's own stays; a fitted one takes the reference in.
    UpdatePlotBand();
    if (!core_.UserRange()) core_.FitRange();
    compared = true;
    emit comparingChanged(true);
    ClientArea()->update();
  });
  return compared;
}

void CSolvantaView::CloseComparison() {
  if (!compare_) return;
  core_.SetCompare(nullptr);
  compare_.reset();
  if (comparePaneSink_) comparePaneSink_({});
  emit comparingChanged(false);
  ClientArea()->update();
}

void CSolvantaView::OnCloseComparison() {
  Run(prompts_, [&] { CloseComparison(); });
}

void CSolvantaView::OnNotes() {
  Run(prompts_, [&] {
    if (!core_.HasData()) return;
    const std::vector<logformat::Note>& notes = doc_.m_runFiles.notes;
    if (notes.empty()) {
      prompts_.ShowMessage(platform::TranslateResource(display::kNoNotesText), display::kAppTitle,
                           platform::MessageIcon::Information);
      return;
    }
    CNotesDlg dialog(notes, doc_.GetStartTime() * 1000, this);
    if (dialog.exec() != QDialog::Accepted || dialog.mSelected < 0) return;
    JumpToNote(static_cast<size_t>(dialog.mSelected));
  });
}

bool CSolvantaView::JumpToNote(size_t index) {
  bool jumped = false;
  Run(prompts_, [&] {
    const std::vector<logformat::Note>& notes = doc_.m_runFiles.notes;
    if (index >= notes.size() || !core_.JumpTo(notes[index].calendarMs)) return;
    bar_->setValue(core_.Thumb());
    ClientArea()->update();
    jumped = true;
  });
  return jumped;
}

void CSolvantaView::OnSpanThreshold() {
  Run(prompts_, [&] {
    if (SpanThresholdDialog().exec() == QDialog::Accepted) ClientArea()->update();
  });
}

void CSolvantaView::UpdateRunPanes() {
  std::string compare;
  std::string span;
  if (core_.HasData()) {
    compare = core_.CompareText();
    if (const std::optional<display::ViewCore::Span> s = core_.FiguresSpan()) {
      std::optional<double> threshold;
      if (spanThresholdDlg_ && spanThresholdDlg_->mThreshold) threshold = *spanThresholdDlg_->mThreshold;
      span = display::SpanFiguresText(spanFigures_.Figures(doc_, s->fromMs, s->toMs, threshold));
    }
  }
  if (comparePaneSink_) comparePaneSink_(QString::fromStdString(compare));
  if (spanPaneSink_) spanPaneSink_(QString::fromStdString(span));
}

void CSolvantaView::AfterRunLoaded(bool newLog) {
  // A reference laid over another log would be laid wrongly.
  if (newLog) {
    CloseComparison();
    unreadNotesTold_ = 0;
  }
  const int unread = doc_.m_runFiles.unreadNoteLines;
  if (unread > 0 && unread != unreadNotesTold_ && noteSink_) {
    noteSink_(QString::fromStdString(platform::Translate("viewer::RunFiles", viewer::kUnreadNotesText)) +
              QString::number(unread));
  }
  unreadNotesTold_ = unread;
}
