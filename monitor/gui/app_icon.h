#pragma once
#include <QIcon>

// The program's icon (a thermometer) at 16 to 128 pixels.
QIcon QuorrelIcon();
