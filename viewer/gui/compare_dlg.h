#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

#include "platform/user_prompts.h"

// File › Compare With…: the log folder of a reference run and where it is
// laid over the log shown: its start at the log's start, or its first pass
// through a temperature at the log's first. The members outlive every run
// of the dialog, so the next run starts from the last answer.
class CCompareDlg : public QDialog {
  Q_OBJECT

 public:
  CCompareDlg(platform::UserPrompts& prompts, QWidget* parent = nullptr);

  std::string mFolder;
  bool mAtCrossing = false;
  int mAlignTemp = 1000;

  // Fields <-> members; towards the members it stops at a temperature that
  // is not an integer while the crossing is chosen (prompt, focus, select).
  bool Exchange(bool toMembers);

  QLineEdit* FolderEdit() const { return mFolderEdit; }
  QPushButton* BrowseButton() const { return mBrowseButton; }
  QRadioButton* StartButton() const { return mStartButton; }
  QRadioButton* CrossingButton() const { return mCrossingButton; }
  QLineEdit* TemperatureEdit() const { return mTemperatureEdit; }

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Browse();

  platform::UserPrompts& mPrompts;
  QLineEdit* mFolderEdit = nullptr;
  QPushButton* mBrowseButton = nullptr;
  QRadioButton* mStartButton = nullptr;
  QRadioButton* mCrossingButton = nullptr;
  QLineEdit* mTemperatureEdit = nullptr;
};
