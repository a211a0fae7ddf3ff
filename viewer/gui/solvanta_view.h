#pragma once
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/user_prompts.h"
#include "viewer/core/data/solvanta_doc.h"
#include "viewer/core/display/scroll_logic.h"
#include "viewer/core/display/view_core.h"
#include "viewer/core/export/plot_export.h"
#include "viewer/core/session/viewer_session.h"
#include "viewer/gui/open_fld.h"
#include "viewer/gui/scale_dlg.h"

#include <QTimer>
#include <memory>
#include <optional>

#include "viewer/core/analysis/compare_alignment.h"
#include "viewer/gui/span_figures_text.h"

class PlotClient;
class QPrinter;
class CCompareDlg;
class CSpanThresholdDlg;

// The viewer's one view: the plot of the document's series in a client area
// with a horizontal scroll bar below it. The rules live in display::ViewCore
// (what is shown) and viewer::ViewerSession (what is loaded: open, Reload,
// Follow, Export); this class turns window events into their calls and
// their answers into repaints, thumb moves and status texts. Every command
// runs under the general report for failed commands.
class CSolvantaView final : public QWidget {
  Q_OBJECT

 public:
  // Runs the log folder dialog for the document; true when it ended with OK.
  using OpenDialogRunner = std::function<bool(CSolvantaDoc&)>;
  using TextSink = std::function<void(const QString&)>;

  CSolvantaView(CSolvantaDoc& doc, platform::UserPrompts& prompts, QWidget* parent = nullptr);
  ~CSolvantaView() override;

  // Where the status texts go (the main frame's message pane).
  void SetStatusSink(TextSink sink) { mStatusSink = std::move(sink); }
  // Where the second cursor's pane text goes.
  void SetCursorPairSink(TextSink sink) { mPairSink = std::move(sink); }
  // Where the document's title goes (the main frame composes its caption).
  void SetTitleSink(TextSink sink) { mTitleSink = std::move(sink); }
  // Where a passing note for the status bar goes (a range widened).
  void SetNoteSink(TextSink sink) { mNoteSink = std::move(sink); }
  // Told the folder of every log loaded (for the recent folders).
  void SetLoadedSink(TextSink sink) { mLoadedSink = std::move(sink); }
  // Replaces the log folder dialog (tests, tools); an empty runner restores it.
  void SetOpenDialog(OpenDialogRunner runner) { mOpenDialog = std::move(runner); }
  COpenFld& OpenDialog() { return mOpenDlg; }

  display::ViewCore& Core() { return mCore; }
  viewer::ViewerSession& Session() { return mSession; }
  CScaleDlg& ScaleDialog() { return mScaleDlg; }
  QWidget* ClientArea() const;
  QScrollBar* ScrollBar() const { return mBar; }

  // A scroll bar notification; what the bar's signals are mapped to.
  void Scroll(display::ScrollCode code, int position);

  // Commands.
  void OnOpenDir();
  // Loads the log folder at path as the folder dialog's OK would, and then
  // does what follows the dialog; the folder that holds it becomes the
  // current directory, where the dialog opens next. A folder without a data
  // file "0000" gets a message and loads nothing. False when nothing was
  // loaded.
  bool OpenFolder(const std::string& path);
  void OnScale();
  // + and - keys: the time scale one step finer (-1) or coarser (+1), as
  // choosing the neighbouring scale in the scale dialog does.
  void OnScaleStep(int steps);
  // View › Fit Range (F): the temperature range fitted to the readings in view.
  void OnFitRange();
  // File › Reload: the log folder read again, the view kept. False (the shown
  // log stays) without a loaded folder or when it cannot be read.
  bool OnReload();
  // View › Follow: reads the folder again every FollowInterval(), a line not
  // yet finished left for the next time, and keeps the newest reading at the
  // right edge. Turned off, it reads the folder once more in full. It stops
  // by itself at a load that fails with a message.
  void SetFollow(bool on);
  bool Following() const { return mFollowTimer.isActive(); }
  // Polling, not file change notices, so that it works on network shares.
  static constexpr int kFollowInterval = 5000;
  void SetFollowInterval(int ms) { mFollowTimer.setInterval(ms); }
  // The log folder shown, to read again; empty before the first load.
  const std::string& Folder() const { return mSession.Folder(); }
  void OnCursorLeft();
  void OnCursorRight();

  // File › Export: a save dialog, then the file below. The CSV of the whole
  // log or of what the plot shows, and the picture of the plot as shown.
  void OnExportCsv(bool visibleSpan);
  void OnExportPicture();
  // The same without the dialog: writes what solvanta-cli csv and render
  // write for this log and view. False, after the general error report,
  // when it could not.
  bool ExportCsv(const std::string& path, bool visibleSpan);
  // The picture's format follows the name: ".svg", ".pdf", else a PNG.
  bool ExportPicture(const std::string& path);
  // File › Print: the print dialog, then the page below.
  void OnPrint();
  // The same without the dialog: one page on the printer as set up, with the
  // log folder, its comment, the plot's span and the plot as shown, status
  // text included. False, after the general error report, when it could not.
  bool Print(QPrinter& printer);
  // B key: cursor B at the pointer when it is over the plot, else mid-plot.
  void OnCursorB();
  // Esc: no cursor B; with none, the comparison closes.
  void OnClearCursorB();

  // The run's notes, a reference run, the span's figures
  // (solvanta_view_run.cpp).
  // File › Compare With…: the dialog, then the reference run as it asks.
  void OnCompareWith();
  // The same without the dialog: false, after a message, when nothing is
  // compared (a comparison shown before stays).
  bool CompareWith(const std::string& folder, const analysis::Alignment& how);
  // File › Close Comparison.
  void OnCloseComparison();
  bool Comparing() const { return mCompare != nullptr; }
  // View › Notes: the list, then the view at the note chosen; with no notes
  // a message says so.
  void OnNotes();
  // The note at index of the log's notes in the middle of the plot, cursor A on it.
  bool JumpToNote(size_t index);
  // View › Span Threshold: the temperature the figures pane counts the time above.
  void OnSpanThreshold();
  CCompareDlg& CompareDialog();
  CSpanThresholdDlg& SpanThresholdDialog();
  // Where the comparison's pane and the figures pane texts go.
  void SetComparePaneSink(TextSink sink) { mComparePaneSink = std::move(sink); }
  void SetSpanPaneSink(TextSink sink) { mSpanPaneSink = std::move(sink); }
  // Home and End: the log's start at the left edge, its newest reading at
  // the right one; Page Up and Page Down: a plot's width earlier or later.
  void OnHome();
  void OnEnd();
  void OnPageUp();
  void OnPageDown();

 signals:
  // Follow was turned on or off (also by itself).
  void followChanged(bool on);
  // A comparison was opened or closed.
  void comparingChanged(bool on);

 private:
  friend class PlotClient;
  // The start of the log shown, to tell the same log from another after a read.
  std::optional<platform::CalendarTime> ShownStart() const;
  // What follows a read of the folder: the view kept (a new log shown as new).
  void AfterRead(viewer::ViewerSession::ReadOutcome outcome, std::optional<platform::CalendarTime> previous);
  void OnFollowTick();
  // The plot as shown, for a picture or a page.
  viewer_export::PlotOptions ShownPlot() const;
  // The save dialog for an export; empty when cancelled.
  std::string AskExportPath(const std::string& caption, const std::string& filter, const std::string& suffix);
  void PaintClient(QPaintEvent* event);
  void OnLButtonDown(int x);
  void OnShiftLButtonDown(int x);
  // Mouse wheel: a scroll bar line per notch; with Ctrl the time scale
  // around the pointer's column x.
  void OnWheel(QPoint angleDelta, bool ctrl, int x);
  // One scroll bar action as its buttons give it: the action, then its end.
  void ScrollAction(display::ScrollCode code);
  void OnRButtonDown();
  void OnBarAction(int action);
  void OnBarReleased();
  // What follows the folder dialog, ok: it ended with OK (a new series).
  void AfterOpen(bool ok);
  void SetStatus(const std::string& text);
  // The fits' rows, from the client's height and font.
  void UpdatePlotBand();
  // After Reload, Follow and End: new readings outside the range bring it
  // back into view; a widened user range is noted in the status bar.
  void KeepReadingsInView();
  // The caption and the recent folders after a log was loaded from mFolder.
  void AnnounceLoaded();
  void SetCursorPair(const std::string& text);
  // The plot's accessible description: the status text and the cursors' pane.
  void UpdatePlotDescription();
  // Shows an error after the current event (never from inside a paint).
  void ReportLater(const std::string& text, const std::string& caption, platform::MessageIcon icon);
  template <typename Handler>
  void Command(Handler&& handler);
  // After every paint with data: the comparison's and the figures' panes.
  void UpdateRunPanes();
  // After a load into the document; newLog: another log than the one shown.
  void AfterRunLoaded(bool newLog);
  void CloseComparison();

  CSolvantaDoc& mDoc;
  platform::UserPrompts& mPrompts;
  COpenFld mOpenDlg;
  CScaleDlg mScaleDlg;
  display::ViewCore mCore;
  PlotClient* mClient = nullptr;
  QScrollBar* mBar = nullptr;
  OpenDialogRunner mOpenDialog;
  TextSink mStatusSink;
  TextSink mPairSink;
  TextSink mTitleSink;
  TextSink mNoteSink;
  TextSink mLoadedSink;
  QImage mFrame;        // the plot drawn off screen
  std::string mStatus;  // the last status text and cursor pair text written
  std::string mPair;
  bool mEndScrollQueued = false;
  bool mReportQueued = false;
  int mWheelRest = 0;  // wheel movement short of a whole notch
  viewer::ViewerSession mSession;
  QTimer mFollowTimer;
  // The reference run on the log's time axis, and its dialogs.
  std::unique_ptr<CSolvantaDoc> mCompare;
  std::unique_ptr<CCompareDlg> mCompareDlg;
  std::unique_ptr<CSpanThresholdDlg> mSpanThresholdDlg;
  analysis::SpanFiguresCache mSpanFigures;
  TextSink mComparePaneSink;
  TextSink mSpanPaneSink;
  int mUnreadNotesTold = 0;  // told once per log and count, not at every Follow
};
