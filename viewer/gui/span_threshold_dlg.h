#pragma once
#include <QDialog>
#include <QLineEdit>
#include <optional>

#include "platform/user_prompts.h"

// View › Span Threshold: the temperature whose time-above the figures pane
// shows; an empty field shows none.
class CSpanThresholdDlg : public QDialog {
  Q_OBJECT

 public:
  CSpanThresholdDlg(platform::UserPrompts& prompts, QWidget* parent = nullptr);

  std::optional<int> mThreshold;

  // Field <-> member; towards the member it stops at a field that is neither
  // empty nor an integer (prompt, focus, select).
  bool Exchange(bool toMembers);
  QLineEdit* Edit() const { return mEdit; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  platform::UserPrompts& mPrompts;
  QLineEdit* mEdit = nullptr;
};
