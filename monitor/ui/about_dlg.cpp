/*
 * Builds the About dialog from its resource layout, then puts the 32-pixel program icon into the
 * icon label and the compiled-in version into the version label.
 */
#include "monitor/ui/about_dlg.h"

#include <QLabel>

#include "monitor/resource_ids.h"
#include "monitor/ui/app_icon.h"
#include "platform/qt/dialog_builder.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kAboutDialog);
  controls.Get<QLabel>(kAboutIconId)->setPixmap(QuorrelIcon().pixmap(32, 32));
  controls.Named<QLabel>(resources::kAboutVersionName)
      ->setText(QStringLiteral("Quorrel Version " QUORREL_VERSION));
}
