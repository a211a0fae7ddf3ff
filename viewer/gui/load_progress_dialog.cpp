/*
 * Drives a QProgressDialog from the loader's progress callback: byte counts map to 1000 steps, and
 * the window appears only after half a second. Messages from the load go through ClosingPrompts,
 * which calls Close before handing them to the prompts given at construction. After Close the
 * callback does nothing, so the window cannot come back.
 */
#include "viewer/gui/load_progress_dialog.h"

#include <QCoreApplication>

#include "viewer/resources/resource_ids.h"

namespace {
constexpr int kSteps = 1000;
constexpr int kShowAfterMs = 500;
}  // namespace

LoadProgressDialog::LoadProgressDialog(QWidget* parent, platform::UserPrompts& prompts)
    : dialog_(parent), closing_(*this, prompts) {
  dialog_.setWindowTitle(QString::fromUtf8(display::kAppTitle));
  dialog_.setLabelText(QCoreApplication::translate("LoadProgressDialog", "Чтение данных…"));
  // Without a cancel button the load cannot be stopped from this window.
  dialog_.setCancelButton(nullptr);
  dialog_.setWindowModality(Qt::WindowModal);
  dialog_.setMinimumDuration(kShowAfterMs);
  dialog_.setRange(0, kSteps);
  dialog_.setAutoClose(true);
}

viewer::LoadProgressCallback LoadProgressDialog::Callback() {
  return [this](const viewer::LoadProgress& p) {
    if (closed_) return;
    int value = 0;
    if (p.bytesTotal > 0) {
      const uint64_t done = std::min(p.bytesDone, p.bytesTotal);
      // With 250 of 1000 bytes done the value is 250; bytesDone above the total is capped at it,
      // and a zero total stays at 0.
      value = static_cast<int>(done * kSteps / p.bytesTotal);
    }
    // The last step closes the window; the end of the load does that.
    dialog_.setValue(std::min(value, kSteps - 1));
  };
}

void LoadProgressDialog::Close() {
  closed_ = true;
  // reset() also stops the timer that would show the window later, from
  // inside the message's own event loop.
  dialog_.reset();
  dialog_.hide();
}

void LoadProgressDialog::ClosingPrompts::ShowMessage(const std::string& text, const std::string& caption,
                                                     platform::MessageIcon icon) {
  owner_.Close();
  inner_.ShowMessage(text, caption, icon);
}

bool LoadProgressDialog::ClosingPrompts::AskYesNo(const std::string& text, const std::string& caption,
                                                  platform::MessageIcon icon) {
  owner_.Close();
  return inner_.AskYesNo(text, caption, icon);
}
