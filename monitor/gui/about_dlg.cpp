/*
 * Builds the about box from its dialog resource. It then sets the icon label to the program's icon
 * at 32 pixels and the version label to text carrying the build's version.
 */
#include "monitor/gui/about_dlg.h"

#include <QLabel>

#include "monitor/gui/app_icon.h"
#include "monitor/resources/resource_ids.h"
#include "platform/qt/dialog_builder.h"

namespace monitor {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  const platform::DialogControls controls = platform::BuildDialog(this, resources::kAboutDialog);
  controls.Get<QLabel>(kAboutIconId)->setPixmap(QuorrelIcon().pixmap(32, 32));
  controls.Named<QLabel>(resources::kAboutVersionName)
      ->setText(QStringLiteral("Quorrel Version " QUORREL_VERSION));
}

}  // namespace monitor
