#pragma once
#include <QIcon>

// The viewer's icon (a plot line on a small chart), in 16 and 32 pixels.
QIcon SolvantaIcon();
