#include "viewer/display/solvanta_view.h"

#include <fcntl.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "logformat/logformat.h"
#include "platform/fd_streambuf.h"
#include "platform/qt/command_guard.h"
#include "platform/qt/device_image.h"
#include "platform/replace_file.h"
#include "viewer/data/load_progress_dialog.h"
#include "viewer/data/log_loader.h"
#include "viewer/data/open_fld.h"
#include "viewer/data/text_file.h"
#include "viewer/display/compare_dlg.h"
#include "viewer/display/span_threshold_dlg.h"
#include "viewer/export/csv_export.h"
#include "viewer/export/plot_export.h"
#include "viewer/resources/resource_ids.h"

// The client area: the plot's pixels, the clicks on it.
class PlotClient final : public QWidget {
 public:
  explicit PlotClient(CSolvantaView* view) : QWidget(view), view_(view) {
    setObjectName(QStringLiteral("client"));
    // Every pixel is painted by the view itself: no erase before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(1, 1);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { view_->PaintClient(event); }
  void mousePressEvent(QMouseEvent* event) override {
    setFocus();
    const int x = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
      view_->OnShiftLButtonDown(x);
    } else if (event->button() == Qt::LeftButton) {
      view_->OnLButtonDown(x);
    } else if (event->button() == Qt::RightButton) {
      view_->OnRButtonDown();
    }
  }
  void wheelEvent(QWheelEvent* event) override {
    view_->OnWheel(event->angleDelta(), event->modifiers() & Qt::ControlModifier,
                   event->position().toPoint().x());
    event->accept();
  }

 private:
  CSolvantaView* view_;
};

namespace {

// Watches the bar: keeps the wheel away (it is not one of the view's inputs)
// and reports each mouse button release.
class BarEvents final : public QObject {
 public:
  BarEvents(QObject* parent, std::function<void()> onRelease)
      : QObject(parent), onRelease_(std::move(onRelease)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) return true;
    if (event->type() == QEvent::MouseButtonRelease) onRelease_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onRelease_;
};

}  // namespace

CSolvantaView::CSolvantaView(CSolvantaDoc& doc, platform::UserPrompts& prompts, QWidget* parent)
    : QWidget(parent),
      doc_(doc),
      prompts_(prompts),
      mOpenDlg(this, &prompts),
      mScaleDlg(prompts, this),
      core_(doc, mScaleDlg) {
  setObjectName(QStringLiteral("id%1").arg(display::AFX_IDW_PANE_FIRST));
  client_ = new PlotClient(this);
  bar_ = new QScrollBar(Qt::Horizontal, this);
  bar_->setObjectName(QStringLiteral("hscroll"));
  bar_->setRange(display::kScrollMin, display::kScrollMax);
  bar_->setPageStep(0);
  bar_->setSingleStep(1);
  bar_->setValue(0);
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->installEventFilter(new BarEvents(bar_, [this] {
    // A click on an arrow or the trough ends with the button's release; a
    // drag of the thumb ends through sliderReleased.
    if (!bar_->isSliderDown()) Scroll(display::ScrollCode::EndScroll, bar_->value());
  }));
  connect(bar_, &QAbstractSlider::actionTriggered, this, &CSolvantaView::OnBarAction);
  connect(bar_, &QAbstractSlider::sliderReleased, this, &CSolvantaView::OnBarReleased);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(client_, 1);
  layout->addWidget(bar_);
  bar_->show();
  setFocusProxy(client_);

  followTimer_.setInterval(kFollowInterval);
  connect(&followTimer_, &QTimer::timeout, this, &CSolvantaView::OnFollowTick);
}

CSolvantaView::~CSolvantaView() = default;

QWidget* CSolvantaView::ClientArea() const { return client_; }

template <typename Handler>
void CSolvantaView::Command(Handler&& handler) {
  platform::RunCommand(prompts_, display::kAppTitle, std::forward<Handler>(handler));
}

void CSolvantaView::SetStatus(const std::string& text) {
  if (statusSink_) statusSink_(QString::fromStdString(text));
}

void CSolvantaView::SetCursorPair(const std::string& text) {
  if (pairSink_) pairSink_(QString::fromStdString(text));
}

void CSolvantaView::ReportLater(const std::string& text, const std::string& caption,
                                platform::MessageIcon icon) {
  // One report at a time: a paint that fails again while the box is up adds none.
  if (reportQueued_) return;
  reportQueued_ = true;
  QTimer::singleShot(0, this, [this, text, caption, icon] {
    prompts_.ShowMessage(text, caption, icon);
    reportQueued_ = false;
  });
}

void CSolvantaView::PaintClient(QPaintEvent*) {
  QPainter target(client_);
  if (!core_.HasData()) {
    // No data: the window's own background, and the status bar keeps its text.
    target.fillRect(client_->rect(), client_->palette().window());
    SetCursorPair({});
    UpdateRunPanes();
    return;
  }
  const int w = client_->width();
  const int h = client_->height();
  // Drawn off screen in full, then copied in one step: no flicker. The image
  // is kept between paints, so dragging the thumb allocates nothing.
  // At the screen's pixel density, so that the plot is sharp at 200 %.
  platform::FitDeviceImage(frame_, QSize(w, h), client_->devicePixelRatioF());
  if (frame_.isNull()) return;
  std::optional<display::PaintResult> result;
  const bool painted = platform::RunGuarded(
      [&] {
        QPainter painter(&frame_);
        result = core_.Paint(painter, w, h);
      },
      [this](const char* text) { ReportLater(text, display::kAppTitle, platform::MessageIcon::Error); });
  if (!painted) return;
  target.drawImage(0, 0, frame_);
  if (!result) return;
  SetStatus(result->statusText);
  platform::RunGuarded(
      [&] {
        SetCursorPair(core_.CursorPairText());
        UpdateRunPanes();
      },
      [this](const char* text) { ReportLater(text, display::kAppTitle, platform::MessageIcon::Error); });
  if (result->outOfMemory) {
    ReportLater(display::kOutOfMemoryText, display::kOutOfMemoryCaption, platform::MessageIcon::Warning);
  }
}

void CSolvantaView::Scroll(display::ScrollCode code, int position) {
  Command([&] {
    const std::optional<int> thumb = core_.OnHScroll(code, position, bar_->value());
    if (!thumb) return;
    bar_->setValue(*thumb);
    client_->update();
  });
}

void CSolvantaView::OnBarAction(int action) {
  using display::ScrollCode;
  ScrollCode code = ScrollCode::Other;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      code = ScrollCode::LineRight;
      break;
    case QAbstractSlider::SliderSingleStepSub:
      code = ScrollCode::LineLeft;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = ScrollCode::PageRight;
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = ScrollCode::PageLeft;
      break;
    case QAbstractSlider::SliderToMinimum:
      code = ScrollCode::LeftEdge;
      break;
    case QAbstractSlider::SliderToMaximum:
      code = ScrollCode::RightEdge;
      break;
    case QAbstractSlider::SliderMove:
      code = ScrollCode::ThumbTrack;
      break;
    default:
      return;
  }
  // The bar has already moved its slider for the action; the view decides
  // where it goes instead. value() is still the position before the action.
  const int before = bar_->value();
  int after = before;
  Command([&] {
    if (const std::optional<int> thumb = core_.OnHScroll(code, bar_->sliderPosition(), before)) {
      after = *thumb;
      client_->update();
    }
  });
  bar_->setSliderPosition(after);
  // An action without a mouse button held (a context menu entry, a test)
  // gets its end-of-scroll notification after it, as a click does.
  if (!bar_->isSliderDown() && QGuiApplication::mouseButtons() == Qt::NoButton && !endScrollQueued_) {
    endScrollQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      endScrollQueued_ = false;
      Scroll(display::ScrollCode::EndScroll, bar_->value());
    });
  }
}

void CSolvantaView::OnBarReleased() {
  Scroll(display::ScrollCode::ThumbPosition, bar_->sliderPosition());
  Scroll(display::ScrollCode::EndScroll, bar_->value());
}

void CSolvantaView::OnOpenDir() {
  Command([&] {
    bool ok = false;
    if (openDialog_) {
      ok = openDialog_(doc_);
    } else {
      mOpenDlg.m_pDoc = &doc_;
      ok = mOpenDlg.exec() == QDialog::Accepted;
      if (ok) folder_ = mOpenDlg.LoadedFolder();
      // After a message over the dialog the window manager may leave the focus
      // nowhere; the main window takes it back.
      window()->activateWindow();
    }
    AfterOpen(ok);
  });
}

void CSolvantaView::UpdatePlotBand() {
  // The painter of the off-screen frame uses the application's font.
  const int text = QFontMetrics(QFont(), client_).height();
  core_.SetPlotBand(display::PlotBand{client_->height(), text, text});
}

void CSolvantaView::AnnounceLoaded() {
  if (!core_.HasData() || folder_.empty()) {
    if (titleSink_) titleSink_(QString::fromUtf8(display::kAppTitle));
    return;
  }
  const QString folder = QFile::decodeName(QByteArray::fromStdString(folder_));
  if (titleSink_) titleSink_(QFileInfo(folder).fileName().isEmpty() ? folder : QFileInfo(folder).fileName());
  if (loadedSink_) loadedSink_(folder);
}

void CSolvantaView::KeepReadingsInView() {
  UpdatePlotBand();
  if (core_.KeepReadingsInView() != display::ViewCore::RangeChange::Widened) return;
  if (noteSink_) {
    noteSink_(QString::fromUtf8(display::kRangeWidenedText) +
              QStringLiteral("%1…%2 °C").arg(mScaleDlg.mTempLow).arg(mScaleDlg.mTempHigh));
  }
}

void CSolvantaView::OnFitRange() {
  Command([&] {
    UpdatePlotBand();
    if (core_.FitRangeToView()) client_->update();
  });
}

void CSolvantaView::AfterOpen(bool ok) {
  if (ok) AfterRunLoaded(true);
  bool repaint = core_.AfterOpenDialog(ok);
  // A new series: the thumb goes where the left edge now is.
  if (ok) bar_->setValue(core_.Thumb());
  if (ok) {
    AnnounceLoaded();
  } else if (titleSink_ && !core_.HasData()) {
    titleSink_(QString::fromUtf8(display::kAppTitle));
  }
  UpdatePlotBand();
  // Paints without data leave the status bar alone, so a load that brought
  // nothing must take the earlier log's start text away itself.
  if (!core_.HasData()) SetStatus(display::kIdlePrompt);
  if (core_.FitRange()) {
    bar_->show();
    // The range changed: show it now, not at some later repaint.
    repaint = true;
  }
  if (repaint) client_->update();
}

bool CSolvantaView::OpenFolder(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(path, error);
  if (error || !viewer::CanOpenForReading((folder / logformat::kFirstDataFile).string())) {
    prompts_.ShowMessage(display::kNoLogFolderText, display::kAppTitle, platform::MessageIcon::Warning);
    return false;
  }
  COpenFld::StartNextIn(folder.parent_path().string());
  folder_ = folder.string();
  // A load that stops at a header the calendar rejects keeps what it read
  // before, and that is shown.
  Command([&] {
    LoadProgressDialog progress(this, prompts_);
    viewer::LoadLogFolder(folder.string(), doc_, progress.Prompts(), progress.Callback());
  });
  Command([&] { AfterOpen(true); });
  return true;
}

CSolvantaView::ReadResult CSolvantaView::ReadAgain(bool growing) {
  if (folder_.empty() || reading_) return ReadResult::NotRead;
  reading_ = true;
  std::optional<platform::CalendarTime> previous;
  try {
    if (!doc_.Empty()) previous = doc_.GetStartTime();
  } catch (...) {
    // A start the calendar rejects: the log read now is shown as a new one.
  }
  // Into a document of its own, so that a load that fails leaves the shown
  // log as it is.
  CSolvantaDoc fresh;
  viewer::LoadResult result;
  bool ran = false;
  Command([&] {
    if (growing) {
      // Every few seconds: no progress window coming and going.
      result = viewer::LoadLogFolder(folder_, fresh, prompts_, {}, true);
    } else {
      LoadProgressDialog progress(this, prompts_);
      result = viewer::LoadLogFolder(folder_, fresh, progress.Prompts(), progress.Callback());
    }
    ran = true;
  });
  reading_ = false;
  if (!ran || result.outcome == viewer::LoadResult::Outcome::FormatError) return ReadResult::Failed;
  // A folder out of reach (a network share gone for a moment), or one that
  // no longer holds readings, never replaces a log with nothing.
  if (result.outcome == viewer::LoadResult::Outcome::NotEntered || (fresh.Empty() && !doc_.Empty())) {
    return ReadResult::NotRead;
  }
  const bool sameLog = previous && !fresh.Empty() && fresh.GetStartTime() == *previous;
  doc_ = std::move(fresh);
  AfterRunLoaded(!sameLog);
  Command([&] {
    UpdatePlotBand();
    core_.AfterReload(previous);
    if (Following()) core_.ShowEnd();
    KeepReadingsInView();
    bar_->setValue(core_.Thumb());
  });
  if (!core_.HasData()) SetStatus(display::kIdlePrompt);
  client_->update();
  return ReadResult::Read;
}

bool CSolvantaView::OnReload() {
  if (folder_.empty()) return false;
  const ReadResult result = ReadAgain(false);
  if (result == ReadResult::NotRead) {
    prompts_.ShowMessage(display::kReloadFailedText + folder_, display::kAppTitle,
                         platform::MessageIcon::Warning);
  }
  return result == ReadResult::Read;
}

void CSolvantaView::SetFollow(bool on) {
  if (on == Following()) return;
  if (on) {
    followTimer_.start();
    emit followChanged(true);
    OnFollowTick();
    return;
  }
  followTimer_.stop();
  emit followChanged(false);
  // The line left for later when it had no end yet is read now, ended or not.
  ReadAgain(false);
}

void CSolvantaView::OnFollowTick() {
  // Not under a dialog: the folder dialog may be loading into the document.
  if (QApplication::activeModalWidget() != nullptr) return;
  if (ReadAgain(true) == ReadResult::Failed) {
    // Its message has been shown once; every few seconds again would bury the user.
    followTimer_.stop();
    emit followChanged(false);
    return;
  }
  // Nothing new, or nothing read: the newest reading at the right edge anyway.
  Command([&] {
    if (core_.ShowEnd()) {
      KeepReadingsInView();
      bar_->setValue(core_.Thumb());
      client_->update();
    }
  });
}

std::string CSolvantaView::AskExportPath(const QString& caption, const QString& filter,
                                         const QString& suffix) {
  QFileDialog dialog(window(), caption);
  dialog.setObjectName(QStringLiteral("exportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? std::string() : QFile::encodeName(files.front()).toStdString();
}

bool CSolvantaView::ExportCsv(const std::string& path, bool visibleSpan) {
  bool written = false;
  Command([&] {
    viewer_export::CsvOptions options;
    if (visibleSpan && core_.HasData()) {
      // Every reading within the plot's span, its edges included.
      options.span.fromMillis = core_.mViewStart * 1000;
      options.span.toMillis = (core_.mViewStart + display::kDivisions * core_.mSecPerDiv) * 1000;
    }
    // Whole or not at all: the file that was there stays until the new one is complete.
    platform::FileReplacement file;
    if (!file.Begin(AT_FDCWD, path, platform::TargetRule::UserOutput)) {
      throw std::runtime_error(display::kExportFailedText + path + ": " + std::strerror(errno));
    }
    platform::FdStreamBuf buffer(file.Fd());
    std::ostream out(&buffer);
    const bool ok = viewer_export::WriteCsv(doc_, options, out) && out.flush() && !buffer.failed();
    if (!ok || !file.Commit()) throw std::runtime_error(display::kExportFailedText + path);
    written = true;
  });
  return written;
}

bool CSolvantaView::ExportPicture(const std::string& path) {
  bool written = false;
  Command([&] {
    viewer_export::PlotOptions options;
    options.width = client_->width();
    options.height = client_->height();
    options.scale = mScaleDlg.mScaleIndex;
    options.tempLow = mScaleDlg.mTempLow;
    options.tempHigh = mScaleDlg.mTempHigh;
    options.cursor = core_.mCursorDT;
    options.cursorB = core_.mCursorB;
    options.compare = compare_.get();
    if (core_.HasData()) options.start = core_.mViewStart - doc_.GetStartTime();
    const viewer_export::PlotPicture picture = viewer_export::RenderPlot(doc_, options);
    if (picture.error) throw std::invalid_argument(*picture.error);
    QByteArray png;
    QBuffer device(&png);
    if (!device.open(QIODevice::WriteOnly) || !picture.image.save(&device, "PNG") ||
        !platform::ReplaceFile(AT_FDCWD, path,
                               std::string_view(png.constData(), static_cast<size_t>(png.size())),
                               platform::TargetRule::UserOutput)) {
      throw std::runtime_error(display::kExportFailedText + path);
    }
    written = true;
  });
  return written;
}

void CSolvantaView::OnExportCsv(bool visibleSpan) {
  const std::string path =
      AskExportPath(QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv);;All Files (*)"),
                    QStringLiteral("csv"));
  if (!path.empty()) ExportCsv(path, visibleSpan);
}

void CSolvantaView::OnExportPicture() {
  const std::string path =
      AskExportPath(QStringLiteral("Export Picture"), QStringLiteral("PNG images (*.png);;All Files (*)"),
                    QStringLiteral("png"));
  if (!path.empty()) ExportPicture(path);
}

void CSolvantaView::OnScale() {
  Command([&] {
    const int low = mScaleDlg.mTempLow;
    const int high = mScaleDlg.mTempHigh;
    mScaleDlg.exec();
    // A range of the user's own is kept until readings fall outside it.
    if (mScaleDlg.mTempLow != low || mScaleDlg.mTempHigh != high) core_.SetUserRange(true);
    client_->update();
    core_.AfterScaleDialog();
  });
}

void CSolvantaView::OnCursorLeft() {
  Command([&] {
    core_.OnCursorLeft();
    client_->update();
  });
}

void CSolvantaView::OnCursorRight() {
  Command([&] {
    core_.OnCursorRight();
    client_->update();
  });
}

void CSolvantaView::OnLButtonDown(int x) {
  Command([&] {
    if (core_.OnLButtonDown(x, client_->width())) client_->update();
  });
}

void CSolvantaView::OnShiftLButtonDown(int x) {
  Command([&] {
    if (core_.PlaceCursorB(x, client_->width())) client_->update();
  });
}

void CSolvantaView::OnCursorB() {
  Command([&] {
    const QPoint pointer = client_->mapFromGlobal(QCursor::pos());
    const bool over = client_->underMouse() && client_->rect().contains(pointer);
    const int mid = display::kLeftMargin + (client_->width() - display::kLeftMargin) / 2;
    if (core_.PlaceCursorB(over ? pointer.x() : mid, client_->width())) client_->update();
  });
}

void CSolvantaView::OnClearCursorB() {
  Command([&] {
    // Esc clears B first; once B is gone, it closes the comparison.
    if (core_.mCursorB < 0 && Comparing()) {
      CloseComparison();
      return;
    }
    core_.ClearCursorB();
    SetCursorPair({});
    client_->update();
  });
}

void CSolvantaView::ScrollAction(display::ScrollCode code) {
  Scroll(code, bar_->value());
  Scroll(display::ScrollCode::EndScroll, bar_->value());
}

void CSolvantaView::OnWheel(QPoint angleDelta, bool ctrl, int x) {
  // A wheel that tilts sideways scrolls as well; fine-grained wheels and
  // touch pads add up to whole notches (120 eighths of a degree).
  wheelRest_ += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
  const int notches = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
  wheelRest_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches == 0) return;
  if (ctrl) {
    Command([&] {
      if (!core_.ZoomAt(x, client_->width(), notches)) return;
      bar_->setValue(core_.Thumb());
      client_->update();
    });
    return;
  }
  // Away from the user (up) goes back in time, as on the bar's left arrow.
  const auto code = notches > 0 ? display::ScrollCode::LineLeft : display::ScrollCode::LineRight;
  for (int i = 0; i < std::abs(notches); ++i) Scroll(code, bar_->value());
  Scroll(display::ScrollCode::EndScroll, bar_->value());
}

void CSolvantaView::OnHome() { ScrollAction(display::ScrollCode::LeftEdge); }

void CSolvantaView::OnEnd() {
  Command([&] {
    if (!core_.ShowEnd()) return;
    KeepReadingsInView();
    bar_->setValue(core_.Thumb());
    client_->update();
  });
}

void CSolvantaView::OnPageUp() { ScrollAction(display::ScrollCode::PageLeft); }

void CSolvantaView::OnPageDown() { ScrollAction(display::ScrollCode::PageRight); }

void CSolvantaView::OnRButtonDown() {
  Command([&] {
    core_.OnRButtonDown();
    SetStatus("");
    client_->update();
  });
}
