#include "monitor/gui/app_icon.h"

namespace monitor {

QIcon QuorrelIcon() {
  // The icons live in a static library: register them before the first use.
  Q_INIT_RESOURCE(quorrel);
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    icon.addFile(QStringLiteral(":/quorrel/quorrel%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace monitor
