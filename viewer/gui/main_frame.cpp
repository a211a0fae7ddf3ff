#include "viewer/gui/main_frame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <algorithm>

#include "viewer/gui/app_icon.h"
#include "viewer/gui/keyboard_locks.h"
#include "viewer/resources/access_ids.h"
#include "viewer/resources/resource_ids.h"

namespace {
QString Id(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowIcon(SolvantaIcon());
  SetDocumentTitle(QString());

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  // The text after the tab is shown as the item's key.
  // Each item's letter differs within its menu (P is Print's, so Export Picture takes I).
  AddMenuItem(file, QStringLiteral("&Open Directory...\tCtrl+D"), display::ID_FILE_OPENDIR);
  AddMenuItem(file, QStringLiteral("&Reload\tF5"), display::ID_FILE_RELOAD);
  file->addSeparator();
  AddMenuItem(file, QStringLiteral("Export &CSV..."), display::ID_FILE_EXPORT_CSV);
  AddMenuItem(file, QStringLiteral("Export &Visible CSV..."), display::ID_FILE_EXPORT_SPAN_CSV);
  AddMenuItem(file, QStringLiteral("Export P&icture..."), display::ID_FILE_EXPORT_PNG);
  AddMenuItem(file, QStringLiteral("&Print...\tCtrl+P"), display::ID_FILE_PRINT);
  file->addSeparator();
  AddMenuItem(file, QString::fromUtf8(display::kCompareMenuText), display::ID_FILE_COMPARE);
  AddMenuItem(file, QString::fromUtf8(display::kCloseCompareMenuText), display::ID_FILE_CLOSE_COMPARE)
      ->setEnabled(false);
  recentSeparator_ = file->addSeparator();
  recentSeparator_->setVisible(false);
  file->addSeparator();
  AddMenuItem(file, QStringLiteral("E&xit\tCtrl+Q"), display::ID_APP_EXIT);
  fileMenu_ = file;
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  AddMenuItem(view, QStringLiteral("&Scale"), display::ID_VIEW_SCALE);
  AddMenuItem(view, QStringLiteral("&Follow"), display::ID_VIEW_FOLLOW)->setCheckable(true);
  AddMenuItem(view, QStringLiteral("Fit &Range\tF"), display::ID_VIEW_FIT_RANGE);
  AddMenuItem(view, QString::fromUtf8(display::kNotesMenuText), display::ID_VIEW_NOTES);
  AddMenuItem(view, QString::fromUtf8(display::kSpanThresholdMenuText), display::ID_VIEW_SPAN_THRESHOLD);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  AddMenuItem(help, QStringLiteral("&About Solvanta..."), display::ID_APP_ABOUT)
      ->setStatusTip(QString::fromUtf8(display::kAboutPrompt));

  AddAccelerator(QKeySequence(Qt::Key_F1), display::ID_APP_ABOUT);
  // As the File menu says: the log folder dialog.
  AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_D), display::ID_FILE_OPENDIR);
  AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Q), display::ID_APP_EXIT);
  AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_P), display::ID_FILE_PRINT);
  AddAccelerator(QKeySequence(Qt::Key_F), display::ID_VIEW_FIT_RANGE);
  AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_S), display::ID_VIEW_SCALE);
  AddAccelerator(QKeySequence(Qt::Key_Left), display::ID_CURSOR_LEFT);
  AddAccelerator(QKeySequence(Qt::Key_Right), display::ID_CURSOR_RIGHT);
  AddAccelerator(QKeySequence(Qt::Key_B), display::ID_CURSOR_B);
  AddAccelerator(QKeySequence(Qt::Key_Escape), display::ID_CURSOR_B_CLEAR);
  AddAccelerator(QKeySequence(Qt::Key_F5), display::ID_FILE_RELOAD);
  AddAccelerator(QKeySequence(Qt::Key_Home), display::ID_VIEW_HOME);
  AddAccelerator(QKeySequence(Qt::Key_End), display::ID_VIEW_END);
  AddAccelerator(QKeySequence(Qt::Key_PageUp), display::ID_VIEW_PAGE_UP);
  AddAccelerator(QKeySequence(Qt::Key_PageDown), display::ID_VIEW_PAGE_DOWN);
  // "=" is "+" without Shift on most layouts. The keypad's keys match these
  // too: Qt tries a keypad key again without its keypad modifier.
  AddAccelerator({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)}, display::ID_VIEW_SCALE_FINER);
  AddAccelerator(QKeySequence(Qt::Key_Minus), display::ID_VIEW_SCALE_COARSER);

  QStatusBar* bar = statusBar();
  bar->setObjectName(Id(display::AFX_IDW_STATUS_BAR));
  bar->setSizeGripEnabled(true);
  message_ = new MessagePane(bar);
  message_->setObjectName(Id(display::ID_SEPARATOR));
  bar->addWidget(message_, 1);
  const std::pair<int, const char*> indicators[] = {{display::ID_INDICATOR_CAPS, "CAP"},
                                                    {display::ID_INDICATOR_NUM, "NUM"},
                                                    {display::ID_INDICATOR_SCRL, "SCRL"}};
  for (const auto& [id, text] : indicators) {
    auto* pane = new KeyIndicatorPane(QString::fromLatin1(text), bar);
    pane->setObjectName(Id(id));
    bar->addPermanentWidget(pane);
    indicators_[id] = pane;
  }
  cursorPair_ = new QLabel(bar);
  cursorPair_->setObjectName(Id(display::ID_INDICATOR_CURSORS));
  cursorPair_->setFrameShape(QFrame::NoFrame);
  bar->addPermanentWidget(cursorPair_);
  for (auto [pane, id] : {std::pair{&compare_, display::ID_INDICATOR_COMPARE},
                          std::pair{&spanFigures_, display::ID_INDICATOR_SPAN}}) {
    *pane = new QLabel(bar);
    (*pane)->setObjectName(Id(id));
    (*pane)->setFrameShape(QFrame::NoFrame);
    bar->addPermanentWidget(*pane);
  }
  UpdateIndicators();
  indicatorTimer_.setInterval(250);
  connect(&indicatorTimer_, &QTimer::timeout, this, &CMainFrame::UpdateIndicators);
  indicatorTimer_.start();

  // The idle prompt is queued first and replaces the first text as soon as
  // the event loop runs.
  QTimer::singleShot(0, this, [this] { SetMessageText(QString::fromUtf8(display::kIdlePrompt)); });
  SetMessageText(QString::fromUtf8(display::kFirstStatusText));
}

QAction* CMainFrame::AddMenuItem(QMenu* menu, const QString& text, int id) {
  // The key after the tab becomes the item's shortcut, which the menu shows
  // after the words just as the tab did; a screen reader then gets the words
  // alone as the item's name and the key as its shortcut.
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  QAction* action = menu->addAction(tab < 0 ? text : text.left(tab));
  if (tab >= 0) {
    action->setShortcut(QKeySequence::fromString(text.mid(tab + 1), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
  }
  action->setObjectName(Id(id));
  menu_[id] = action;
  return action;
}

QAction* CMainFrame::AddAccelerator(const QKeySequence& key, int id) {
  return AddAccelerator(QList<QKeySequence>{key}, id);
}

QAction* CMainFrame::AddAccelerator(const QList<QKeySequence>& keys, int id) {
  auto* action = new QAction(this);
  action->setObjectName(QStringLiteral("accel%1").arg(id));
  // A key that the command's menu item shows is bound there alone: bound
  // twice, Qt would take the press as ambiguous and run neither.
  QList<QKeySequence> own = keys;
  if (const QAction* item = Menu(id)) own.removeAll(item->shortcut());
  action->setShortcuts(own);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  accelerators_[id] = action;
  return action;
}

QAction* CMainFrame::Menu(int id) const {
  const auto it = menu_.find(id);
  return it == menu_.end() ? nullptr : it->second;
}

QAction* CMainFrame::Accelerator(int id) const {
  const auto it = accelerators_.find(id);
  return it == accelerators_.end() ? nullptr : it->second;
}

void CMainFrame::SetMessageText(const QString& text) { message_->SetText(text); }

QString CMainFrame::MessageText() const { return message_->text(); }

void CMainFrame::SetCursorPairText(const QString& text) {
  if (text == cursorPair_->text()) return;
  cursorPair_->setText(text);
  cursorPair_->setAccessibleName(text);
}

QString CMainFrame::CursorPairText() const { return cursorPair_->text(); }

void CMainFrame::SetPaneText(QLabel* pane, const QString& text) {
  if (text == pane->text()) return;
  pane->setText(text);
  pane->setAccessibleName(text);
}

KeyIndicatorPane* CMainFrame::Indicator(int id) const {
  const auto it = indicators_.find(id);
  return it == indicators_.end() ? nullptr : it->second;
}

void CMainFrame::ShowNote(const QString& text) {
  statusBar()->showMessage(text, 15000);
  statusBar()->setAccessibleDescription(text);
}

QString CMainFrame::Note() const { return statusBar()->currentMessage(); }

void CMainFrame::SetRecentFolders(const QStringList& paths, const std::function<void(const QString&)>& open) {
  for (QAction* item : recentItems_) {
    fileMenu_->removeAction(item);
    item->deleteLater();
  }
  recentItems_.clear();
  int number = 0;
  for (const QString& path : paths) {
    ++number;
    auto* item = new QAction(QStringLiteral("&%1 %2").arg(number).arg(path), fileMenu_);
    item->setObjectName(Id(display::ID_FILE_MRU_FILE1 + number - 1));
    fileMenu_->insertAction(recentSeparator_, item);
    connect(item, &QAction::triggered, this, [open, path] { open(path); });
    recentItems_.append(item);
  }
  // The separator goes after the list, between it and Exit.
  recentSeparator_->setVisible(!recentItems_.isEmpty());
}

void CMainFrame::RestorePlacement(const QByteArray& saved) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  if (saved.isEmpty() || !restoreGeometry(saved)) {
    // The first start: 800 x 600 where that fits, else most of the free area.
    resize(std::min(800, free.width() * 9 / 10), std::min(600, free.height() * 9 / 10));
    move(free.center() - rect().center());
  }
  // A place remembered on a larger screen or at another scale factor is
  // brought back inside the free area, frame included.
  const QRect frame = frameGeometry();
  const QSize extra = frame.size() - size();
  const int width = std::min(this->width(), free.width() - extra.width());
  const int height = std::min(this->height(), free.height() - extra.height());
  if (width != this->width() || height != this->height()) resize(width, height);
  QPoint at = frameGeometry().topLeft();
  at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - frameGeometry().width())));
  at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frameGeometry().height())));
  if (at != frameGeometry().topLeft()) move(at);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (savePlacement) savePlacement(saveGeometry());
  QMainWindow::closeEvent(event);
}

void CMainFrame::SetDocumentTitle(const QString& title) {
  const QString app = QString::fromUtf8(display::kAppTitle);
  // A document titled like the program is named once, not "Solvanta - Solvanta".
  setWindowTitle(title.isEmpty() || title == app ? app : title + QStringLiteral(" - ") + app);
}

bool CMainFrame::event(QEvent* event) {
  // Menu prompts go to the message pane; leaving an item without a prompt
  // (and closing the menu) brings back the idle prompt.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    SetMessageText(tip.isEmpty() ? QString::fromUtf8(display::kIdlePrompt) : tip);
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::UpdateIndicators() {
  const LockKeys keys = ReadLockKeys();
  indicators_[display::ID_INDICATOR_CAPS]->SetOn(keys.caps);
  indicators_[display::ID_INDICATOR_NUM]->SetOn(keys.num);
  indicators_[display::ID_INDICATOR_SCRL]->SetOn(keys.scroll);
}
