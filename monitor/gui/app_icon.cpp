#include "monitor/gui/app_icon.h"

// The icons live in a static library: they are registered before the first
// use. Q_INIT_RESOURCE declares the registering function where it is used,
// so it is used outside any namespace.
static void InitIconResources() { Q_INIT_RESOURCE(quorrel); }

namespace monitor {

QIcon QuorrelIcon() {
  InitIconResources();
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    icon.addFile(QStringLiteral(":/quorrel/quorrel%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace monitor
