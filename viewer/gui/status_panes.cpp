/*
 * Two status bar panes that paint themselves. MessagePane draws its text through DrawStatusLine
 * inside a rectangle inset by kPadding; KeyIndicatorPane draws a frame and, only while on, its
 * centred text. Each setter repaints only when the value changes and copies what is shown into the
 * accessible name.
 */
#include "viewer/gui/status_panes.h"

#include <QPainter>

#include "viewer/core/display/status_line.h"

namespace {
constexpr int kPadding = 3;
}

MessagePane::MessagePane(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void MessagePane::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // Painted by hand, so the accessible name carries what the pane shows.
  setAccessibleName(text);
  update();
}

// One text line plus kPadding above and below: a font 13 pixels high gives 19.
QSize MessagePane::sizeHint() const { return QSize(200, fontMetrics().height() + 2 * kPadding); }

// The minimum lets the width shrink to 0 and keeps a single pixel above and below the text.
QSize MessagePane::minimumSizeHint() const { return QSize(0, fontMetrics().height() + 2); }

void MessagePane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  display::DrawStatusLine(p, rect().adjusted(kPadding, 0, -kPadding, 0), text_,
                          palette().color(QPalette::WindowText));
}

KeyIndicatorPane::KeyIndicatorPane(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void KeyIndicatorPane::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  setAccessibleName(on ? text_ : QString());
  update();
}

QSize KeyIndicatorPane::sizeHint() const {
  // The text's width plus 12 pixels, leaving room for the frame around it.
  return QSize(fontMetrics().horizontalAdvance(text_) + 4 * kPadding, fontMetrics().height() + 2 * kPadding);
}

void KeyIndicatorPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  // The -1 keeps the 1-pixel pen's right and bottom edges inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!on_) return;
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(rect(), Qt::AlignCenter, text_);
}
