#include "monitor/gui/graph_wnd.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "monitor/core/acquisition/reading_buffer.h"
#include "monitor/core/windows/graph_description.h"
#include "platform/local_clock.h"
#include "platform/qt/device_image.h"
#include "platform/scope_guard.h"

namespace monitor {

namespace {

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

CGraphWnd::CGraphWnd(GraphOwner owner) : QWidget(nullptr, Qt::Window), m_owner(std::move(owner)) {
  setObjectName(QStringLiteral("graphWnd"));
  setWindowTitle(QCoreApplication::translate("monitor::CGraphWnd", "Ход температуры"));
  // A screen reader names the picture after the window; its description,
  // set at every paint, reads the newest reading and the range out.
  setAccessibleName(windowTitle());
  // The paint covers the whole client area; nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(kMinWidth, kMinHeight);
  resize(640, 480);
}

void CGraphWnd::paintEvent(QPaintEvent*) {
  // A paint must never end the program: whatever goes wrong, the window stays.
  try {
    Paint();
  } catch (...) {
  }
}

void CGraphWnd::Paint() {
  Call(m_owner.pauseRefresh);
  const platform::ScopeGuard restart([this] { Call(m_owner.resumeRefresh); });

  const int w = width();
  const int h = height();
  if (w <= 0 || h <= 0) return;
  graph::GraphView view = m_owner.view ? m_owner.view() : graph::GraphView{};
  view.cursorSec = m_cursorSec;

  graph::CurveSample sample;
  if (m_owner.buffer) {
    Call(m_owner.lock);
    const platform::ScopeGuard unlock([this] { Call(m_owner.unlock); });
    sample = graph::SampleCurve(m_owner.buffer(), platform::Clock().Now(), view, w, h);
  }
  const QString description = graph::DescribeGraph(view, sample);
  if (description != accessibleDescription()) setAccessibleDescription(description);

  // Drawn off screen and copied in one piece, so the repaint every second does
  // not flicker; at the screen's pixel density, in the same logical coordinates.
  QImage image;
  platform::FitDeviceImage(image, QSize(w, h), devicePixelRatioF());
  if (image.isNull()) return;
  {
    QPainter offscreen(&image);
    graph::PaintGraph(offscreen, graph::ComposeGraph(w, h, view, sample));
  }
  QPainter window(this);
  window.drawImage(0, 0, image);
}

void CGraphWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    m_cursorSec = graph::MarkerFromClick(event->position().toPoint().x(), width());
    update();
  } else if (event->button() == Qt::RightButton) {
    m_cursorSec = -1;
    update();
  }
  QWidget::mousePressEvent(event);
}

void CGraphWnd::closeEvent(QCloseEvent* event) {
  hide();
  event->ignore();
  Call(m_owner.closed);
}

}  // namespace monitor
