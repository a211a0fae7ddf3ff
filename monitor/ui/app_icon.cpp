#include "monitor/ui/app_icon.h"

QIcon QuorrelIcon() {
  // The icons live in a static library: register them before the first use.
  Q_INIT_RESOURCE(quorrel);
  QIcon icon;
  icon.addFile(QStringLiteral(":/quorrel/quorrel16.png"), QSize(16, 16));
  icon.addFile(QStringLiteral(":/quorrel/quorrel32.png"), QSize(32, 32));
  return icon;
}
