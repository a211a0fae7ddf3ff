#pragma once
#include <QProgressDialog>

#include "viewer/data/log_loader.h"

// A progress window for a load that takes a while: it appears once a load
// looks like taking more than about half a second, has no cancel button, and
// is driven from the loader's callback in the same thread.
class LoadProgressDialog {
 public:
  explicit LoadProgressDialog(QWidget* parent);
  viewer::LoadProgressCallback Callback();

 private:
  QProgressDialog dialog_;
};
