#pragma once
#include <QIcon>
#include <QImage>

// The viewer's icon (a plot line on a small chart) at the sizes a desktop asks for.
inline constexpr int kSolvantaIconSizes[] = {16, 32, 48, 64, 128};
QIcon SolvantaIcon();
// One size of it; no application object needed.
QImage SolvantaIconImage(int size);
