#pragma once
#include <QAction>
#include <QByteArray>
#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>

#include "viewer/gui/status_panes.h"

// The viewer's main window: menu, accelerators, status bar with its message
// pane and key indicators, and the caption made of the document's title and
// the program's. The commands' handlers are connected by the application.
class CMainFrame final : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);

  // The menu item or accelerator that sends a command id (ID_APP_ABOUT has
  // both: Menu() gives the item, Accelerator() the key). A key that a menu
  // item shows after its words is the item's; its accelerator has none.
  QAction* Menu(int id) const;
  QAction* Accelerator(int id) const;

  // The status bar's message pane (the bar's window text).
  void SetMessageText(const QString& text);
  QString MessageText() const;
  // The second cursor's pane (empty while B is not set).
  void SetCursorPairText(const QString& text);
  QString CursorPairText() const;
  // The comparison's pane and the span's figures pane (empty: nothing shown).
  void SetComparePaneText(const QString& text) { SetPaneText(compare_, text); }
  QString ComparePaneText() const { return compare_->text(); }
  void SetSpanPaneText(const QString& text) { SetPaneText(spanFigures_, text); }
  QString SpanPaneText() const { return spanFigures_->text(); }
  KeyIndicatorPane* Indicator(int id) const;

  // The document's title; the caption is "<title> - Solvanta", or the
  // program's name alone while the title is empty.
  void SetDocumentTitle(const QString& title);

  // A passing note in the status bar, over the message pane for a while.
  void ShowNote(const QString& text);
  QString Note() const;
  // The recent folders at the end of the File menu, "&1 <path>" and so on,
  // before Exit; each triggers `open` with its path.
  void SetRecentFolders(const QStringList& paths, const std::function<void(const QString&)>& open);
  QList<QAction*> RecentFolderItems() const { return recentItems_; }

  // Size and place: as the profile remembers them, or a first size that fits
  // the screen's free area, whatever its scale factor; and the frame's
  // geometry to remember, saved when the window closes.
  void RestorePlacement(const QByteArray& saved);
  std::function<void(const QByteArray&)> savePlacement;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* AddMenuItem(QMenu* menu, const QString& text, int id);
  QAction* AddAccelerator(const QKeySequence& key, int id);
  QAction* AddAccelerator(const QList<QKeySequence>& keys, int id);
  void UpdateIndicators();
  void SetPaneText(QLabel* pane, const QString& text);

  std::map<int, QAction*> menu_;
  QMenu* fileMenu_ = nullptr;
  QAction* recentSeparator_ = nullptr;
  QList<QAction*> recentItems_;
  std::map<int, QAction*> accelerators_;
  MessagePane* message_ = nullptr;
  QLabel* cursorPair_ = nullptr;
  QLabel* compare_ = nullptr;
  QLabel* spanFigures_ = nullptr;
  std::map<int, KeyIndicatorPane*> indicators_;
  QTimer indicatorTimer_;
};
