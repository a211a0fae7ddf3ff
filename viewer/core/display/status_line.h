#pragma once
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>

namespace display {

// Where the three parts of a status text go in a line `width` wide: the left
// part from 0, the right part ending at width, the centred part at centreX.
// A part wider than its slot is shown elided; no two overlap, with `gap`
// between them. When the left and right parts do not both fit, the one that
// needs at most half the line stays whole.
struct StatusSlots {
  int left = 0;
  int centreX = 0;
  int centreWidth = 0;
  int right = 0;
};
StatusSlots LayOutStatusLine(int width, int leftWidth, int centreWidth, int rightWidth, int gap);

// A part as shown in a slot `width` wide: whole when its advance fits, else
// elided. Qt's eliding alone may shorten a text whose rounded advance is
// exactly the slot's width.
QString ShownPart(const QFontMetrics& metrics, const QString& part, int width);

// Draws a status bar text the way its message pane shows it: what precedes
// the first tab left-aligned, the part after it centred, and what follows a
// second tab right-aligned, on one line in `area`, laid out by LayOutStatusLine.
void DrawStatusLine(QPainter& painter, const QRect& area, const QString& text, const QColor& color);

}  // namespace display
