// Draws the viewer's icon, the picture its windows show, as the PNGs the
// package installs (solvanta16.png to solvanta128.png). Not part of the
// build; run it by hand after a change to the icon:
//   cmake --build build --target draw_solvanta_icon && build/viewer/display/draw_solvanta_icon
//   packaging/icons
#include <QString>
#include <cstdio>

#include "viewer/gui/app_icon.h"

int main(int argc, char** argv) {
  const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  for (int size : kSolvantaIconSizes) {
    const QString path = QStringLiteral("%1/solvanta%2.png").arg(dir).arg(size);
    if (!SolvantaIconImage(size).save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
