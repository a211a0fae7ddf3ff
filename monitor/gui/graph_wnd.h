#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>

#include "monitor/core/windows/graph_picture.h"

namespace monitor {

class ReadingBuffer;

// What the graph window needs of the main dialog that owns it, as callbacks
// so that the window stays free of the dialog's type.
struct GraphOwner {
  // The owner's temperature range, period start milliseconds (marker not used).
  std::function<graph::GraphView()> view;
  // The reader's lock around the shared buffer: an unlimited wait, then release.
  std::function<void()> lock;
  std::function<void()> unlock;
  std::function<const ReadingBuffer&()> buffer;
  // The refresh timer is stopped while a paint runs and restarted after it.
  std::function<void()> pauseRefresh;
  std::function<void()> resumeRefresh;
  // The user closed the window (it is hidden, not destroyed).
  std::function<void()> closed;
};

// The live temperature graph window "Ход температуры": a top-level window,
// hidden until the owner shows it; a left click sets the marker, a right click
// removes it, closing hides it.
class CGraphWnd final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinWidth = 400;
  static constexpr int kMinHeight = 300;

  explicit CGraphWnd(GraphOwner owner);

  int64_t CursorSec() const { return m_cursorSec; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Paint();

  GraphOwner m_owner;
  int64_t m_cursorSec = -1;
};

}  // namespace monitor
