/*
 * Sets up a window-modal progress dialog with no cancel button and turns the loader's byte counts
 * into steps from 0 to 999.
 */
#include "viewer/data/load_progress_dialog.h"

namespace {
constexpr int kSteps = 1000;
constexpr int kShowAfterMs = 500;
}  // namespace

LoadProgressDialog::LoadProgressDialog(QWidget* parent) : dialog_(parent) {
  dialog_.setWindowTitle(QStringLiteral("Solvanta"));
  dialog_.setLabelText(QStringLiteral("Чтение данных…"));
  dialog_.setCancelButton(nullptr);
  dialog_.setWindowModality(Qt::WindowModal);
  // The dialog shows up only once a load looks like taking longer than 500 ms.
  dialog_.setMinimumDuration(kShowAfterMs);
  dialog_.setRange(0, kSteps);
  dialog_.setAutoClose(true);
}

viewer::LoadProgressCallback LoadProgressDialog::Callback() {
  return [this](const viewer::LoadProgress& p) {
    int value = 0;
    if (p.bytesTotal > 0) {
      // The clamp keeps value at or below kSteps if more bytes were read than were counted at the
      // start.
      const uint64_t done = std::min(p.bytesDone, p.bytesTotal);
      // For example, 250 of 1000 bytes gives 250, and a total of 0 gives 0; 1000 is never set, so
      // autoClose does not fire.
      value = static_cast<int>(done * kSteps / p.bytesTotal);
    }
    // The last step closes the window; the end of the load does that.
    dialog_.setValue(std::min(value, kSteps - 1));
  };
}
