#pragma once
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "monitor/gui/choose_fld.h"

namespace testing_support {

// The folder chooser that is open (modal) right now, or null.
inline monitor::CChooseFld* OpenChooser() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* c = qobject_cast<monitor::CChooseFld*>(w); c && c->isVisible()) return c;
  }
  return nullptr;
}

// Arranges for the next folder chooser to be handled by `act` as soon as it
// runs (act ends it, e.g. with Accept or Reject below); `found` tells whether
// one came.
inline void WhenChooserOpens(std::function<void(monitor::CChooseFld&)> act, bool* found = nullptr) {
  QTimer::singleShot(0, [act = std::move(act), found] {
    monitor::CChooseFld* c = OpenChooser();
    if (found) *found = c != nullptr;
    if (c) act(*c);
  });
}

// OK with the "into a subfolder" box as given.
inline void Accept(monitor::CChooseFld& c, bool subfolder) {
  c.findChild<QCheckBox*>(QStringLiteral("id1019"))->setChecked(subfolder);
  c.findChild<QPushButton*>(QStringLiteral("id1"))->click();
}
inline void Reject(monitor::CChooseFld& c) { c.findChild<QPushButton*>(QStringLiteral("id2"))->click(); }

}  // namespace testing_support
