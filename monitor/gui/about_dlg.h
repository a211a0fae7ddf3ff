#pragma once
#include <QDialog>

namespace monitor {

// The monitor's about box "About Quorrel" (dialog 100): icon, name and version, OK.
class CAboutDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace monitor
