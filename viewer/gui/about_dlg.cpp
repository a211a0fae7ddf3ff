/*
 * Builds the About dialog from its resource layout, then fills its version label and puts the
 * 32-pixel application icon in its icon label.
 */
#include "viewer/gui/about_dlg.h"

#include <QLabel>

#include "platform/qt/dialog_builder.h"
#include "viewer/gui/app_icon.h"
#include "viewer/resources/resource_ids.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  const platform::DialogControls controls = platform::BuildDialog(this, display::resources::kAboutDialog);
  controls.Named<QLabel>(display::resources::kAboutVersionName)
      ->setText(QStringLiteral("Solvanta Version " QUORREL_VERSION));
  controls.Named<QLabel>(display::resources::kAboutIconName)->setPixmap(SolvantaIcon().pixmap(32, 32));
}
