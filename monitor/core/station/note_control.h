#pragma once
#include <QLocalServer>
#include <QObject>
#include <functional>
#include <string>

// The headless recorder's control input: a Unix socket in the user's runtime
// folder ($XDG_RUNTIME_DIR/quorrel-record.socket), made owner-only, over
// which `quorrel-record --note TEXT` hands a note to the running recorder.
// One line each way: "note TEXT" in, "ok", "waiting: ..." or "error: ..."
// back. A peer of another user is refused.
namespace monitor::station {

// The socket's path; empty when XDG_RUNTIME_DIR is not set.
std::string ControlSocketPath();

// What a note sent to the recorder came to.
struct NoteReply {
  enum class Outcome { Written, Waiting, Refused, NoRecorder };
  Outcome outcome = Outcome::NoRecorder;
  std::string text;  // the recorder's reply or why there was none
};

class NoteControl final : public QObject {
 public:
  // The answer line (without its line end) for a note's text.
  using Handler = std::function<std::string(const std::string& text)>;

  explicit NoteControl(Handler handler) : handler_(std::move(handler)) {}

  // Listens on path; false, with the reason in error, when another recorder
  // listens there or the socket cannot be made. A socket left by a recorder
  // that has ended is replaced.
  bool Listen(const std::string& path, std::string& error);

 private:
  void Accept();
  Handler handler_;
  QLocalServer server_;
};

// The client's side: sends one note and waits (a few seconds at most) for
// the answer.
NoteReply SendNote(const std::string& path, const std::string& text);

}  // namespace monitor::station
