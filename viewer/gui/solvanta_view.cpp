#include "viewer/gui/solvanta_view.h"

#include <fcntl.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "logformat/logformat.h"
#include "platform/command_guard.h"
#include "platform/cp1251.h"
#include "platform/fd_streambuf.h"
#include "platform/qt/device_image.h"
#include "platform/replace_file.h"
#include "platform/text_translation.h"
#include "viewer/core/data/folder_comment.h"
#include "viewer/core/data/log_loader.h"
#include "viewer/core/data/text_file.h"
#include "viewer/core/display/plot_description.h"
#include "viewer/core/export/csv_export.h"
#include "viewer/core/export/picture_file.h"
#include "viewer/core/export/plot_export.h"
#include "viewer/core/export/plot_report.h"
#include "viewer/gui/compare_dlg.h"
#include "viewer/gui/load_progress_dialog.h"
#include "viewer/gui/open_fld.h"
#include "viewer/gui/span_threshold_dlg.h"
#include "viewer/resources/access_ids.h"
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
      core_(doc, mScaleDlg),
      session_(doc) {
  setObjectName(QStringLiteral("id%1").arg(display::AFX_IDW_PANE_FIRST));
  client_ = new PlotClient(this);
  client_->setAccessibleName(
      QString::fromStdString(platform::TranslateResource(display::kPlotAccessibleName)));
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

  // The dialog's OK loads the folder chosen; a header date the calendar
  // rejects keeps the dialog open.
  mOpenDlg.SetOpenAction([this](const std::string& folder) {
    LoadProgressDialog progress(&mOpenDlg, prompts_);
    session_.Load(folder, progress.Prompts(), progress.Callback());
  });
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
  status_ = text;
  if (statusSink_) statusSink_(QString::fromStdString(text));
  UpdatePlotDescription();
}

void CSolvantaView::SetCursorPair(const std::string& text) {
  pair_ = text;
  if (pairSink_) pairSink_(QString::fromStdString(text));
  UpdatePlotDescription();
}

void CSolvantaView::UpdatePlotDescription() {
  // Without a log the plot shows nothing, and says nothing.
  const QString description =
      core_.HasData() ? QString::fromStdString(display::PlotDescription(status_, pair_)) : QString();
  // Only a change is announced to a screen reader, not every paint.
  if (description != client_->accessibleDescription()) client_->setAccessibleDescription(description);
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
    ReportLater(platform::Translate("display::PlotRenderer", display::kOutOfMemoryText),
                platform::Translate("display::PlotRenderer", display::kOutOfMemoryCaption),
                platform::MessageIcon::Warning);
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
      ok = mOpenDlg.exec() == QDialog::Accepted;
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
  if (!core_.HasData() || session_.Folder().empty()) {
    if (titleSink_) titleSink_(QString::fromUtf8(display::kAppTitle));
    return;
  }
  const QString folder = QFile::decodeName(QByteArray::fromStdString(session_.Folder()));
  if (titleSink_) titleSink_(QFileInfo(folder).fileName().isEmpty() ? folder : QFileInfo(folder).fileName());
  if (loadedSink_) loadedSink_(folder);
}

void CSolvantaView::KeepReadingsInView() {
  UpdatePlotBand();
  if (core_.KeepReadingsInView() != display::ViewCore::RangeChange::Widened) return;
  if (noteSink_) {
    noteSink_(QString::fromStdString(platform::TranslateResource(display::kRangeWidenedText)) +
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
  std::optional<viewer::ViewerSession::OpenResult> opened;
  // A load that stops at a header the calendar rejects keeps what it read
  // before, and that is shown.
  Command([&] {
    LoadProgressDialog progress(this, prompts_);
    opened = session_.Open(path, progress.Prompts(), progress.Callback());
  });
  if (opened && !opened->look.IsLogFolder()) {
    prompts_.ShowMessage(platform::TranslateResource(display::kNoLogFolderText), display::kAppTitle,
                         platform::MessageIcon::Warning);
    return false;
  }
  // The open dialog starts next to it.
  COpenFld::StartNextIn(std::filesystem::path(session_.Folder()).parent_path().string());
  Command([&] { AfterOpen(true); });
  return true;
}

std::optional<platform::CalendarTime> CSolvantaView::ShownStart() const {
  try {
    if (!doc_.Empty()) return doc_.GetStartTime();
  } catch (...) {
    // A start the calendar rejects: the log read next is shown as a new one.
  }
  return std::nullopt;
}

void CSolvantaView::AfterRead(viewer::ViewerSession::ReadOutcome outcome,
                              std::optional<platform::CalendarTime> previous) {
  using Outcome = viewer::ViewerSession::ReadOutcome;
  if (outcome != Outcome::Appended && outcome != Outcome::Replaced) return;
  const std::optional<platform::CalendarTime> now = ShownStart();
  AfterRunLoaded(outcome == Outcome::Replaced && !(previous && now && *now == *previous));
  Command([&] {
    UpdatePlotBand();
    if (outcome == Outcome::Replaced) {
      core_.AfterReload(previous);
    } else {
      core_.AfterAppend();
    }
    if (Following()) core_.ShowEnd();
    KeepReadingsInView();
    bar_->setValue(core_.Thumb());
  });
  if (!core_.HasData()) SetStatus(display::kIdlePrompt);
  client_->update();
}

bool CSolvantaView::OnReload() {
  if (session_.Folder().empty()) return false;
  using Outcome = viewer::ViewerSession::ReadOutcome;
  const std::optional<platform::CalendarTime> previous = ShownStart();
  Outcome outcome = Outcome::Failed;
  Command([&] {
    LoadProgressDialog progress(this, prompts_);
    outcome = session_.Reload(progress.Prompts(), progress.Callback());
  });
  if (outcome == Outcome::Unchanged) {
    prompts_.ShowMessage(platform::TranslateResource(display::kReloadFailedText) + session_.Folder(),
                         display::kAppTitle, platform::MessageIcon::Warning);
  }
  AfterRead(outcome, previous);
  return outcome == Outcome::Replaced;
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
  const std::optional<platform::CalendarTime> previous = ShownStart();
  viewer::ViewerSession::ReadOutcome outcome = viewer::ViewerSession::ReadOutcome::Failed;
  Command([&] { outcome = session_.FollowTick(prompts_, false); });
  AfterRead(outcome, previous);
}

void CSolvantaView::OnFollowTick() {
  // Not under a dialog: the folder dialog may be loading into the document.
  if (QApplication::activeModalWidget() != nullptr) return;
  const std::optional<platform::CalendarTime> previous = ShownStart();
  viewer::ViewerSession::ReadOutcome outcome = viewer::ViewerSession::ReadOutcome::Failed;
  Command([&] { outcome = session_.FollowTick(prompts_); });
  if (outcome == viewer::ViewerSession::ReadOutcome::Failed) {
    // Its message has been shown once; every few seconds again would bury the user.
    followTimer_.stop();
    emit followChanged(false);
    return;
  }
  AfterRead(outcome, previous);
  // Nothing new, or nothing read: the newest reading at the right edge anyway.
  Command([&] {
    if (core_.ShowEnd()) {
      KeepReadingsInView();
      bar_->setValue(core_.Thumb());
      client_->update();
    }
  });
}

std::string CSolvantaView::AskExportPath(const std::string& caption, const std::string& filter,
                                         const std::string& suffix) {
  platform::FileQuestion question;
  question.kind = platform::FileQuestion::Kind::Save;
  question.caption = caption;
  question.filter = filter;
  question.defaultSuffix = suffix;
  question.dialogName = "exportDialog";
  return prompts_.AskFilePath(question);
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
    session_.ExportCsv(path, options);
    written = true;
  });
  return written;
}

viewer_export::PlotOptions CSolvantaView::ShownPlot() const {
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
  return options;
}

bool CSolvantaView::ExportPicture(const std::string& path) {
  bool written = false;
  Command([&] {
    session_.ExportPicture(path, ShownPlot());
    written = true;
  });
  return written;
}

bool CSolvantaView::Print(QPrinter& printer) {
  bool printed = false;
  Command([&] {
    viewer_export::ReportText text;
    text.folder = Folder();
    if (!Folder().empty()) text.comment = platform::Cp1251ToUtf8(viewer::ReadFolderComment(Folder()).bytes);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
      // Printed into a file: made aside and written whole, as an export is.
      const std::string path = QFile::encodeName(printer.outputFileName()).toStdString();
      const viewer_export::ReportFile file = viewer_export::MakeReportPdf(
          doc_, ShownPlot(), text, printer.pageLayout(), printer.resolution(), printer.docName());
      if (file.error) throw std::invalid_argument(*file.error);
      if (file.bytes.isEmpty() ||
          !platform::ReplaceFile(
              AT_FDCWD, path,
              std::string_view(file.bytes.constData(), static_cast<size_t>(file.bytes.size())),
              platform::TargetRule::UserOutput)) {
        throw std::runtime_error(platform::TranslateResource(display::kExportFailedText) + path);
      }
    } else {
      QPainter painter;
      if (!painter.begin(&printer))
        throw std::runtime_error(platform::TranslateResource(display::kPrintFailedText));
      const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
      const std::optional<std::string> error =
          viewer_export::PaintReport(painter, page, doc_, ShownPlot(), text);
      if (!painter.end()) throw std::runtime_error(platform::TranslateResource(display::kPrintFailedText));
      if (error) throw std::invalid_argument(*error);
    }
    printed = true;
  });
  return printed;
}

void CSolvantaView::OnPrint() {
  QPrinter printer(QPrinter::HighResolution);
  // A plot is wider than high.
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromUtf8(display::kAppTitle));
  QPrintDialog dialog(&printer, window());
  dialog.setObjectName(QStringLiteral("printDialog"));
  if (dialog.exec() == QDialog::Accepted) Print(printer);
}

void CSolvantaView::OnExportCsv(bool visibleSpan) {
  const std::string path = AskExportPath("Export CSV", "CSV files (*.csv);;All Files (*)", "csv");
  if (!path.empty()) ExportCsv(path, visibleSpan);
}

void CSolvantaView::OnExportPicture() {
  const std::string path =
      AskExportPath("Export Picture",
                    "PNG images (*.png);;SVG pictures (*.svg);;PDF documents (*.pdf);;All Files (*)", "png");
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

void CSolvantaView::OnScaleStep(int steps) {
  Command([&] {
    if (core_.StepScale(steps)) client_->update();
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
