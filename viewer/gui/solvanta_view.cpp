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
      mDoc(doc),
      mPrompts(prompts),
      mOpenDlg(this, &prompts),
      mScaleDlg(prompts, this),
      mCore(doc, mScaleDlg),
      mSession(doc) {
  setObjectName(QStringLiteral("id%1").arg(display::AFX_IDW_PANE_FIRST));
  mClient = new PlotClient(this);
  mClient->setAccessibleName(
      QString::fromStdString(platform::TranslateResource(display::kPlotAccessibleName)));
  mBar = new QScrollBar(Qt::Horizontal, this);
  mBar->setObjectName(QStringLiteral("hscroll"));
  mBar->setRange(display::kScrollMin, display::kScrollMax);
  mBar->setPageStep(0);
  mBar->setSingleStep(1);
  mBar->setValue(0);
  mBar->setFocusPolicy(Qt::NoFocus);
  mBar->installEventFilter(new BarEvents(mBar, [this] {
    // A click on an arrow or the trough ends with the button's release; a
    // drag of the thumb ends through sliderReleased.
    if (!mBar->isSliderDown()) Scroll(display::ScrollCode::EndScroll, mBar->value());
  }));
  connect(mBar, &QAbstractSlider::actionTriggered, this, &CSolvantaView::OnBarAction);
  connect(mBar, &QAbstractSlider::sliderReleased, this, &CSolvantaView::OnBarReleased);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(mClient, 1);
  layout->addWidget(mBar);
  mBar->show();
  setFocusProxy(mClient);

  // The dialog's OK loads the folder chosen; a header date the calendar
  // rejects keeps the dialog open.
  mOpenDlg.SetOpenAction([this](const std::string& folder) {
    LoadProgressDialog progress(&mOpenDlg, mPrompts);
    mSession.Load(folder, progress.Prompts(), progress.Callback());
  });
  mFollowTimer.setInterval(kFollowInterval);
  connect(&mFollowTimer, &QTimer::timeout, this, &CSolvantaView::OnFollowTick);
}

CSolvantaView::~CSolvantaView() = default;

QWidget* CSolvantaView::ClientArea() const { return mClient; }

template <typename Handler>
void CSolvantaView::Command(Handler&& handler) {
  platform::RunCommand(mPrompts, display::kAppTitle, std::forward<Handler>(handler));
}

void CSolvantaView::SetStatus(const std::string& text) {
  mStatus = text;
  if (mStatusSink) mStatusSink(QString::fromStdString(text));
  UpdatePlotDescription();
}

void CSolvantaView::SetCursorPair(const std::string& text) {
  mPair = text;
  if (mPairSink) mPairSink(QString::fromStdString(text));
  UpdatePlotDescription();
}

void CSolvantaView::UpdatePlotDescription() {
  // Without a log the plot shows nothing, and says nothing.
  const QString description =
      mCore.HasData() ? QString::fromStdString(display::PlotDescription(mStatus, mPair)) : QString();
  // Only a change is announced to a screen reader, not every paint.
  if (description != mClient->accessibleDescription()) mClient->setAccessibleDescription(description);
}

void CSolvantaView::ReportLater(const std::string& text, const std::string& caption,
                                platform::MessageIcon icon) {
  // One report at a time: a paint that fails again while the box is up adds none.
  if (mReportQueued) return;
  mReportQueued = true;
  QTimer::singleShot(0, this, [this, text, caption, icon] {
    mPrompts.ShowMessage(text, caption, icon);
    mReportQueued = false;
  });
}

void CSolvantaView::PaintClient(QPaintEvent*) {
  QPainter target(mClient);
  if (!mCore.HasData()) {
    // No data: the window's own background, and the status bar keeps its text.
    target.fillRect(mClient->rect(), mClient->palette().window());
    SetCursorPair({});
    UpdateRunPanes();
    return;
  }
  const int w = mClient->width();
  const int h = mClient->height();
  // Drawn off screen in full, then copied in one step: no flicker. The image
  // is kept between paints, so dragging the thumb allocates nothing.
  // At the screen's pixel density, so that the plot is sharp at 200 %.
  platform::FitDeviceImage(mFrame, QSize(w, h), mClient->devicePixelRatioF());
  if (mFrame.isNull()) return;
  std::optional<display::PaintResult> result;
  const bool painted = platform::RunGuarded(
      [&] {
        QPainter painter(&mFrame);
        result = mCore.Paint(painter, w, h);
      },
      [this](const char* text) { ReportLater(text, display::kAppTitle, platform::MessageIcon::Error); });
  if (!painted) return;
  target.drawImage(0, 0, mFrame);
  if (!result) return;
  SetStatus(result->statusText);
  platform::RunGuarded(
      [&] {
        SetCursorPair(mCore.CursorPairText());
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
    const std::optional<int> thumb = mCore.OnHScroll(code, position, mBar->value());
    if (!thumb) return;
    mBar->setValue(*thumb);
    mClient->update();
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
  const int before = mBar->value();
  int after = before;
  Command([&] {
    if (const std::optional<int> thumb = mCore.OnHScroll(code, mBar->sliderPosition(), before)) {
      after = *thumb;
      mClient->update();
    }
  });
  mBar->setSliderPosition(after);
  // An action without a mouse button held (a context menu entry, a test)
  // gets its end-of-scroll notification after it, as a click does.
  if (!mBar->isSliderDown() && QGuiApplication::mouseButtons() == Qt::NoButton && !mEndScrollQueued) {
    mEndScrollQueued = true;
    QTimer::singleShot(0, this, [this] {
      mEndScrollQueued = false;
      Scroll(display::ScrollCode::EndScroll, mBar->value());
    });
  }
}

void CSolvantaView::OnBarReleased() {
  Scroll(display::ScrollCode::ThumbPosition, mBar->sliderPosition());
  Scroll(display::ScrollCode::EndScroll, mBar->value());
}

void CSolvantaView::OnOpenDir() {
  Command([&] {
    bool ok = false;
    if (mOpenDialog) {
      ok = mOpenDialog(mDoc);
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
  const int text = QFontMetrics(QFont(), mClient).height();
  mCore.SetPlotBand(display::PlotBand{mClient->height(), text, text});
}

void CSolvantaView::AnnounceLoaded() {
  if (!mCore.HasData() || mSession.Folder().empty()) {
    if (mTitleSink) mTitleSink(QString::fromUtf8(display::kAppTitle));
    return;
  }
  const QString folder = QFile::decodeName(QByteArray::fromStdString(mSession.Folder()));
  if (mTitleSink) mTitleSink(QFileInfo(folder).fileName().isEmpty() ? folder : QFileInfo(folder).fileName());
  if (mLoadedSink) mLoadedSink(folder);
}

void CSolvantaView::KeepReadingsInView() {
  UpdatePlotBand();
  if (mCore.KeepReadingsInView() != display::ViewCore::RangeChange::Widened) return;
  if (mNoteSink) {
    mNoteSink(QString::fromStdString(platform::TranslateResource(display::kRangeWidenedText)) +
              QStringLiteral("%1…%2 °C").arg(mScaleDlg.mTempLow).arg(mScaleDlg.mTempHigh));
  }
}

void CSolvantaView::OnFitRange() {
  Command([&] {
    UpdatePlotBand();
    if (mCore.FitRangeToView()) mClient->update();
  });
}

void CSolvantaView::AfterOpen(bool ok) {
  if (ok) AfterRunLoaded(true);
  bool repaint = mCore.AfterOpenDialog(ok);
  // A new series: the thumb goes where the left edge now is.
  if (ok) mBar->setValue(mCore.Thumb());
  if (ok) {
    AnnounceLoaded();
  } else if (mTitleSink && !mCore.HasData()) {
    mTitleSink(QString::fromUtf8(display::kAppTitle));
  }
  UpdatePlotBand();
  // Paints without data leave the status bar alone, so a load that brought
  // nothing must take the earlier log's start text away itself.
  if (!mCore.HasData()) SetStatus(display::kIdlePrompt);
  if (mCore.FitRange()) {
    mBar->show();
    // The range changed: show it now, not at some later repaint.
    repaint = true;
  }
  if (repaint) mClient->update();
}

bool CSolvantaView::OpenFolder(const std::string& path) {
  std::optional<viewer::ViewerSession::OpenResult> opened;
  // A load that stops at a header the calendar rejects keeps what it read
  // before, and that is shown.
  Command([&] {
    LoadProgressDialog progress(this, mPrompts);
    opened = mSession.Open(path, progress.Prompts(), progress.Callback());
  });
  if (opened && !opened->look.IsLogFolder()) {
    mPrompts.ShowMessage(platform::TranslateResource(display::kNoLogFolderText), display::kAppTitle,
                         platform::MessageIcon::Warning);
    return false;
  }
  // The open dialog starts next to it.
  COpenFld::StartNextIn(std::filesystem::path(mSession.Folder()).parent_path().string());
  Command([&] { AfterOpen(true); });
  return true;
}

std::optional<platform::CalendarTime> CSolvantaView::ShownStart() const {
  try {
    if (!mDoc.Empty()) return mDoc.GetStartTime();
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
      mCore.AfterReload(previous);
    } else {
      mCore.AfterAppend();
    }
    if (Following()) mCore.ShowEnd();
    KeepReadingsInView();
    mBar->setValue(mCore.Thumb());
  });
  if (!mCore.HasData()) SetStatus(display::kIdlePrompt);
  mClient->update();
}

bool CSolvantaView::OnReload() {
  if (mSession.Folder().empty()) return false;
  using Outcome = viewer::ViewerSession::ReadOutcome;
  const std::optional<platform::CalendarTime> previous = ShownStart();
  Outcome outcome = Outcome::Failed;
  Command([&] {
    LoadProgressDialog progress(this, mPrompts);
    outcome = mSession.Reload(progress.Prompts(), progress.Callback());
  });
  if (outcome == Outcome::Unchanged) {
    mPrompts.ShowMessage(platform::TranslateResource(display::kReloadFailedText) + mSession.Folder(),
                         display::kAppTitle, platform::MessageIcon::Warning);
  }
  AfterRead(outcome, previous);
  return outcome == Outcome::Replaced;
}

void CSolvantaView::SetFollow(bool on) {
  if (on == Following()) return;
  if (on) {
    mFollowTimer.start();
    emit followChanged(true);
    OnFollowTick();
    return;
  }
  mFollowTimer.stop();
  emit followChanged(false);
  // The line left for later when it had no end yet is read now, ended or not.
  const std::optional<platform::CalendarTime> previous = ShownStart();
  viewer::ViewerSession::ReadOutcome outcome = viewer::ViewerSession::ReadOutcome::Failed;
  Command([&] { outcome = mSession.FollowTick(mPrompts, false); });
  AfterRead(outcome, previous);
}

void CSolvantaView::OnFollowTick() {
  // Not under a dialog: the folder dialog may be loading into the document.
  if (QApplication::activeModalWidget() != nullptr) return;
  const std::optional<platform::CalendarTime> previous = ShownStart();
  viewer::ViewerSession::ReadOutcome outcome = viewer::ViewerSession::ReadOutcome::Failed;
  Command([&] { outcome = mSession.FollowTick(mPrompts); });
  if (outcome == viewer::ViewerSession::ReadOutcome::Failed) {
    // Its message has been shown once; every few seconds again would bury the user.
    mFollowTimer.stop();
    emit followChanged(false);
    return;
  }
  AfterRead(outcome, previous);
  // Nothing new, or nothing read: the newest reading at the right edge anyway.
  Command([&] {
    if (mCore.ShowEnd()) {
      KeepReadingsInView();
      mBar->setValue(mCore.Thumb());
      mClient->update();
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
  return mPrompts.AskFilePath(question);
}

bool CSolvantaView::ExportCsv(const std::string& path, bool visibleSpan) {
  bool written = false;
  Command([&] {
    viewer_export::CsvOptions options;
    if (visibleSpan && mCore.HasData()) {
      // Every reading within the plot's span, its edges included.
      options.span.fromMillis = mCore.mViewStart * 1000;
      options.span.toMillis = (mCore.mViewStart + display::kDivisions * mCore.mSecPerDiv) * 1000;
    }
    mSession.ExportCsv(path, options);
    written = true;
  });
  return written;
}

viewer_export::PlotOptions CSolvantaView::ShownPlot() const {
  viewer_export::PlotOptions options;
  options.width = mClient->width();
  options.height = mClient->height();
  options.scale = mScaleDlg.mScaleIndex;
  options.tempLow = mScaleDlg.mTempLow;
  options.tempHigh = mScaleDlg.mTempHigh;
  options.cursor = mCore.mCursorDT;
  options.cursorB = mCore.mCursorB;
  options.compare = mCompare.get();
  if (mCore.HasData()) options.start = mCore.mViewStart - mDoc.GetStartTime();
  return options;
}

bool CSolvantaView::ExportPicture(const std::string& path) {
  bool written = false;
  Command([&] {
    mSession.ExportPicture(path, ShownPlot());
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
          mDoc, ShownPlot(), text, printer.pageLayout(), printer.resolution(), printer.docName());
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
          viewer_export::PaintReport(painter, page, mDoc, ShownPlot(), text);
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
    if (mScaleDlg.mTempLow != low || mScaleDlg.mTempHigh != high) mCore.SetUserRange(true);
    mClient->update();
    mCore.AfterScaleDialog();
  });
}

void CSolvantaView::OnScaleStep(int steps) {
  Command([&] {
    if (mCore.StepScale(steps)) mClient->update();
  });
}

void CSolvantaView::OnCursorLeft() {
  Command([&] {
    mCore.OnCursorLeft();
    mClient->update();
  });
}

void CSolvantaView::OnCursorRight() {
  Command([&] {
    mCore.OnCursorRight();
    mClient->update();
  });
}

void CSolvantaView::OnLButtonDown(int x) {
  Command([&] {
    if (mCore.OnLButtonDown(x, mClient->width())) mClient->update();
  });
}

void CSolvantaView::OnShiftLButtonDown(int x) {
  Command([&] {
    if (mCore.PlaceCursorB(x, mClient->width())) mClient->update();
  });
}

void CSolvantaView::OnCursorB() {
  Command([&] {
    const QPoint pointer = mClient->mapFromGlobal(QCursor::pos());
    const bool over = mClient->underMouse() && mClient->rect().contains(pointer);
    const int mid = display::kLeftMargin + (mClient->width() - display::kLeftMargin) / 2;
    if (mCore.PlaceCursorB(over ? pointer.x() : mid, mClient->width())) mClient->update();
  });
}

void CSolvantaView::OnClearCursorB() {
  Command([&] {
    // Esc clears B first; once B is gone, it closes the comparison.
    if (mCore.mCursorB < 0 && Comparing()) {
      CloseComparison();
      return;
    }
    mCore.ClearCursorB();
    SetCursorPair({});
    mClient->update();
  });
}

void CSolvantaView::ScrollAction(display::ScrollCode code) {
  Scroll(code, mBar->value());
  Scroll(display::ScrollCode::EndScroll, mBar->value());
}

void CSolvantaView::OnWheel(QPoint angleDelta, bool ctrl, int x) {
  // A wheel that tilts sideways scrolls as well; fine-grained wheels and
  // touch pads add up to whole notches (120 eighths of a degree).
  mWheelRest += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
  const int notches = mWheelRest / QWheelEvent::DefaultDeltasPerStep;
  mWheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches == 0) return;
  if (ctrl) {
    Command([&] {
      if (!mCore.ZoomAt(x, mClient->width(), notches)) return;
      mBar->setValue(mCore.Thumb());
      mClient->update();
    });
    return;
  }
  // Away from the user (up) goes back in time, as on the bar's left arrow.
  const auto code = notches > 0 ? display::ScrollCode::LineLeft : display::ScrollCode::LineRight;
  for (int i = 0; i < std::abs(notches); ++i) Scroll(code, mBar->value());
  Scroll(display::ScrollCode::EndScroll, mBar->value());
}

void CSolvantaView::OnHome() { ScrollAction(display::ScrollCode::LeftEdge); }

void CSolvantaView::OnEnd() {
  Command([&] {
    if (!mCore.ShowEnd()) return;
    KeepReadingsInView();
    mBar->setValue(mCore.Thumb());
    mClient->update();
  });
}

void CSolvantaView::OnPageUp() { ScrollAction(display::ScrollCode::PageLeft); }

void CSolvantaView::OnPageDown() { ScrollAction(display::ScrollCode::PageRight); }

void CSolvantaView::OnRButtonDown() {
  Command([&] {
    mCore.OnRButtonDown();
    SetStatus("");
    mClient->update();
  });
}
