#pragma once
#include <QIcon>

// The program's icon (a thermometer) in its 16 and 32 pixel forms.
QIcon QuorrelIcon();
