/*
 * Carries notes from a client process to the running recorder over a local socket.
 * NoteControl::Listen binds the path that ControlSocketPath builds, and Accept serves each
 * connection: peers of another user are dropped, and every complete line starting with "note "
 * gets the handler's answer line back. SendNote is the client's end: it sends one such line and
 * sorts the first reply line into an outcome.
 */
#include "monitor/core/station/note_control.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalSocket>
#include <cstdlib>
#include <memory>

namespace monitor::station {
namespace {

constexpr const char* kSocketName = "quorrel-record.socket";
constexpr int kClientWaitMs = 5000;
// A note is one line; a client that sends more without a line end is cut off.
constexpr qint64 kMaxLine = 8192;

// Only the recorder's own user may send it notes.
bool PeerIsOwner(const QLocalSocket& socket) {
  // SO_PEERCRED gives the uid of the process at the other end; a failing getsockopt counts as not
  // the owner.
  struct ucred cred {};
  socklen_t size = sizeof cred;
  return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) ==
             0 &&
         cred.uid == ::getuid();
}

}  // namespace

std::string ControlSocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A missing or relative runtime folder gives an empty path, which SendNote reports instead of
  // connecting.
  if (runtime == nullptr || *runtime != '/') return {};
  return std::string(runtime) + "/" + kSocketName;
}

bool NoteControl::Listen(const std::string& path, std::string& error) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  const QString name = QString::fromStdString(path);
  if (!server_.listen(name)) {
    if (server_.serverError() != QAbstractSocket::AddressInUseError) {
      error = server_.errorString().toStdString();
      return false;
    }
    // Taken: by a recorder that runs, or left by one that ended.
    QLocalSocket probe;
    probe.connectToServer(name);
    // Something answered within a second, so a live recorder holds the name and is left alone;
    // only a name nobody answers on is removed and listened on again.
    if (probe.waitForConnected(1000)) {
      error = "another quorrel-record takes notes there";
      return false;
    }
    QLocalServer::removeServer(name);
    if (!server_.listen(name)) {
      error = server_.errorString().toStdString();
      return false;
    }
  }
  // Connected only after a listen succeeded, so a failed Listen never accepts.
  connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
  return true;
}

void NoteControl::Accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsOwner(*socket)) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      while (socket->canReadLine()) {
        // trimmed() also drops the line end, so "note boil\n" hands "boil" to the handler; a line
        // without the "note " prefix gets the error answer.
        QByteArray line = socket->readLine(kMaxLine).trimmed();
        std::string answer = "error: not a command";
        if (line.startsWith("note ")) answer = handler_(line.mid(5).toStdString());
        socket->write(QByteArray::fromStdString(answer + "\n"));
      }
      // What remains after the loop has no line end yet; more than kMaxLine bytes of it cuts the
      // peer off.
      if (socket->bytesAvailable() > kMaxLine) socket->abort();
    });
  }
}

NoteReply SendNote(const std::string& path, const std::string& text) {
  NoteReply reply;
  // The early returns leave outcome at its default, NoRecorder.
  if (path.empty()) {
    reply.text = "XDG_RUNTIME_DIR is not set: no running quorrel-record can be found";
    return reply;
  }
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path));
  if (!socket.waitForConnected(kClientWaitMs)) {
    reply.text = "no running quorrel-record at " + path + ": " + socket.errorString().toStdString();
    return reply;
  }
  // One line: the recorder makes line ends and tabs blanks anyway.
  std::string line = text;
  for (char& c : line) {
    // A line end inside the text would split it into two commands on the recorder's side.
    if (c == '\n' || c == '\r') c = ' ';
  }
  socket.write(QByteArray::fromStdString("note " + line + "\n"));
  socket.flush();
  QByteArray answer;
  while (!answer.contains('\n') && socket.waitForReadyRead(kClientWaitMs)) answer += socket.readAll();
  // Either the wait ran out or the peer closed before a whole line came.
  if (!answer.contains('\n')) {
    reply.text = "quorrel-record did not answer";
    return reply;
  }
  reply.text = answer.left(answer.indexOf('\n')).toStdString();
  // Only text before the first line end counts: exactly "ok" is Written, a "waiting" prefix is
  // Waiting, anything else, such as "error: ...", is Refused.
  if (reply.text == "ok")
    reply.outcome = NoteReply::Outcome::Written;
  else if (reply.text.rfind("waiting", 0) == 0)
    reply.outcome = NoteReply::Outcome::Waiting;
  else
    reply.outcome = NoteReply::Outcome::Refused;
  return reply;
}

}  // namespace monitor::station
