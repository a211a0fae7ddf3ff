// Drives the real monitor window on the display it is given: starts a
// recording on the port QUORREL_COM1 names, opens the graph, sets a marker,
// opens the folder chooser, and has `import -window root` take a screenshot
// at each stage into the folder given as the first argument.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <clocale>
#include <cstdio>

#include "monitor/settings/settings_store.h"
#include "monitor/ui/choose_fld.h"
#include "monitor/ui/graph_wnd.h"
#include "monitor/ui/quorrel_dlg.h"
#include "platform/qt/qt_prompts.h"

namespace {

void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Shoot(const QString& file) {
  Settle(400);
  const int rc = QProcess::execute(QStringLiteral("import"), {"-window", "root", file});
  std::printf("%s: %s\n", qPrintable(file), rc == 0 ? "taken" : "FAILED");
  return rc == 0;
}

void Click(QWidget* parent, const char* id) {
  if (auto* b = parent->findChild<QPushButton*>(QString::fromLatin1(id))) b->click();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QString::fromUtf8(settings::kProgramName));
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;

  platform::QtPrompts prompts;
  CQuorrelDlg dialog(prompts);
  prompts.SetOwner(&dialog);
  bool ok = true;
  QTimer::singleShot(0, &dialog, [&] {
    dialog.move(20, 20);
    if (auto* comment = dialog.findChild<QPlainTextEdit*>(QStringLiteral("id1005"))) {
      comment->setPlainText(QStringLiteral("Печь 1: отжиг образца 12-Б\nпирометр над смотровым окном"));
    }
    Settle(300);
    ok = Shoot(out + "/monitor-main.png") && ok;

    Click(&dialog, "id1");  // Start
    Click(&dialog, "id1006");  // show the graph
    CGraphWnd* graph = &dialog.m_graphWnd;
    graph->setGeometry(20, 300, 760, 440);
    Settle(seconds * 1000);
    const QPointF at(graph->width() * 0.3, graph->height() * 0.5);
    QMouseEvent press(QEvent::MouseButtonPress, at, graph->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graph, &press);
    Settle(1200);
    ok = Shoot(out + "/monitor-graph.png") && ok;
    graph->close();

    QTimer::singleShot(800, &dialog, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* chooser = qobject_cast<CChooseFld*>(w); chooser && chooser->isVisible()) {
          chooser->move(590, 20);
          auto* list = chooser->findChild<QListWidget*>(QStringLiteral("id1014"));
          if (list && list->count() > 0) chooser->OnEnterFolder(list->item(0));  // up to the log folders
          ok = Shoot(out + "/monitor-chooser.png") && ok;
          chooser->reject();
        }
      }
    });
    Click(&dialog, "id1002");  // the chooser, modal until rejected above
    Click(&dialog, "id1029");  // Stop
    dialog.close();
  });
  dialog.exec();
  return ok ? 0 : 1;
}
