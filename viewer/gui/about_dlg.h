#pragma once
#include <QDialog>

// "About Solvanta": the icon, the version line and an OK button.
class CAboutDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};
