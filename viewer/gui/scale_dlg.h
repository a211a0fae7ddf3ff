#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "platform/user_prompts.h"
#include "viewer/core/display/scale_settings.h"

// The scale dialog "Масштаб": the time scale (seven radio buttons) and the
// temperatures at the top ("До") and bottom ("От") of the plot. Its members
// are the view's scale settings and outlive every run of the dialog.
class CScaleDlg : public QDialog, public display::ScaleSettings {
  Q_OBJECT

 public:
  CScaleDlg(platform::UserPrompts& prompts, QWidget* parent = nullptr);

  // The two edits <-> mTempHigh, mTempLow, in that order. Towards the members
  // it stops at the first field without an integer (prompt, focus, select);
  // a field stored before stays stored.
  bool Exchange(bool toMembers);

  QLineEdit* HighEdit() const { return mHighEdit; }
  QLineEdit* LowEdit() const { return mLowEdit; }
  QRadioButton* ScaleButton(int index) const { return mRadios.at(static_cast<size_t>(index)); }

 public slots:
  // OK: take the fields, then the checked radio button, then close.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  platform::UserPrompts& mPrompts;
  QLineEdit* mHighEdit = nullptr;
  QLineEdit* mLowEdit = nullptr;
  std::array<QRadioButton*, 7> mRadios{};
};
