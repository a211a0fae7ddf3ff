#pragma once
#include <QColor>
#include <QPainter>
#include <QRect>
#include <QString>

namespace display {

// Draws a status bar text the way its message pane shows it: what precedes
// the first tab left-aligned, the part after it centred, and what follows a
// second tab right-aligned, on one line in `area`.
void DrawStatusLine(QPainter& painter, const QRect& area, const QString& text, const QColor& color);

}  // namespace display
