#pragma once
// Finding and raising another program's main window. Every program of the suite that
// can be looked for answers on a local socket in the run-time folder
// ($XDG_RUNTIME_DIR/Terrak/windows/<pid>); a caller asks each of them for a top-level
// window with a given window class name (the single-instance guard's name) or title
// (the launchers' test) and may have it brought to the front.
//
// Wire form, one line each way (UTF-8): "FIND CLASS|TITLE LOOK|RAISE <name>\n", answered
// "FOUND <pid> <window id>\n" or "NONE\n".

#include <QObject>
#include <QString>
#include <cstdint>

class QLocalServer;
class QWidget;

namespace platform::ui {

enum class WindowMatch { ClassName, Title };

struct FoundWindow {
  std::int64_t pid = 0;
  std::uint64_t windowId = 0;
  explicit operator bool() const { return pid != 0; }
};

// The window of this process that matches (visible top-level widgets only).
QWidget* findLocalWindow(WindowMatch match, const QString& name);
// Shows the window maximised when it was maximised, else restored, raises and activates it.
void bringToFront(QWidget* window);

// Asks every other running program of the suite; with raise, the first one that has the
// window brings it to the front. An empty result when nobody has it.
FoundWindow findWindow(WindowMatch match, const QString& name, bool raise);

class WindowActivationServer : public QObject {
  Q_OBJECT

 public:
  // The process's server (made on first use, owned by the application object).
  static WindowActivationServer& instance();
  // Starts answering in the present run-time folder; true when listening there (also when it
  // already was).
  bool listen(QString* error = nullptr);
  bool isListening() const;
  QString socketPath() const;

 signals:
  // A request brought window to the front.
  void raised(QWidget* window);

 private:
  explicit WindowActivationServer(QObject* parent);
  void answer();

  QLocalServer* server_;
};

}  // namespace platform::ui
