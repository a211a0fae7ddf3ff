#pragma once
#include <QIcon>

namespace monitor {

// The program's icon (a thermometer) at 16 to 128 pixels.
QIcon QuorrelIcon();

}  // namespace monitor
