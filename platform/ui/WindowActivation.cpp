/*
 * Lets one running program look for a top-level window in the others and have it raised, over one
 * local socket per process, named by its pid. The asking side walks the socket folder, drops the
 * sockets of dead processes and puts a blocking question to each remaining one until a window
 * turns up. The answering side works from signals, so a program can be found only after listen()
 * has succeeded and while its event loop runs. Both sides take the folder from the same helper,
 * which is how they meet.
 */
#include "platform/ui/WindowActivation.h"

#include "platform/process/NamedLock.h"
#include "platform/ui/MainFrame.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ui {

namespace {

// Local socket waits: another program answers at once from its event loop; a program
// that does not answer within these limits is taken as not having the window.
constexpr int kConnectMs = 500;
constexpr int kAnswerMs = 2000;

// Empty when there is no private run-time folder: the sockets must never land elsewhere
// (an empty run-time folder would otherwise name "/windows" at the file-system root).
QString socketFolder() {
  const std::string runtime = process::runtimeFolder();
  if (runtime.empty()) return {};
  QString folder = QString::fromStdString(runtime) + QStringLiteral("/windows");
  if (!QDir().mkpath(folder)) return {};
  ::chmod(folder.toLocal8Bit().constData(), 0700);
  return folder;
}

bool matches(const QWidget* widget, WindowMatch match, const QString& name) {
  if (match == WindowMatch::Title) return widget->windowTitle() == name;
  return widget->property(MainFrame::kWindowClassProperty).toString() == name;
}

// Blocks the calling thread: up to 500 ms each to connect and to write, then up to 2000 ms for
// each piece of the reply. A timeout gives the same empty result as a program without the window.
FoundWindow ask(const QString& path, const QByteArray& request) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(kConnectMs)) return {};
  socket.write(request);
  if (!socket.waitForBytesWritten(kConnectMs)) return {};
  QByteArray reply;
  // The socket is a byte stream, so the reply may come in pieces; the newline marks its end.
  while (!reply.contains('\n')) {
    if (!socket.waitForReadyRead(kAnswerMs)) return {};
    reply += socket.readAll();
  }
  // "FOUND 4711 52428807" gives three words, hence pid 4711 and window 52428807; "NONE" is a
  // single word and ends as an empty result.
  const QList<QByteArray> words = reply.trimmed().split(' ');
  if (words.size() != 3 || words[0] != "FOUND") return {};
  return {words[1].toLongLong(), words[2].toULongLong()};
}

bool processGone(const QString& fileName) {
  bool numeric = false;
  qint64 pid = fileName.toLongLong(&numeric);
  // Signal 0 delivers nothing and only probes the pid. ESRCH alone proves that no such process
  // exists; EPERM would mean one is there under another user.
  return numeric && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

// A minimised window is not hidden and is still found; among several matches the first in Qt's
// list is taken.
QWidget* findLocalWindow(WindowMatch match, const QString& name) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (!widget->isHidden() && matches(widget, match, name)) return widget;
  return nullptr;
}

void bringToFront(QWidget* window) {
  if (window->isMaximized())
    window->showMaximized();
  else
    window->showNormal();
  window->raise();
  window->activateWindow();
}

FoundWindow findWindow(WindowMatch match, const QString& name, bool raise) {
  QByteArray request = "FIND ";
  request += match == WindowMatch::Title ? "TITLE " : "CLASS ";
  request += raise ? "RAISE " : "LOOK ";
  request += name.toUtf8();
  request += '\n';
  const QString own = QString::number(::getpid());
  const QString folderPath = socketFolder();
  if (folderPath.isEmpty()) return {};
  QDir folder(folderPath);
  // On Unix, sockets are listed only with QDir::System. Names sort as text, so pid 1000 is asked
  // before pid 999.
  for (const QString& entry : folder.entryList(QDir::System | QDir::Files, QDir::Name)) {
    // Asking our own socket would block here while the event loop that has to answer stands still.
    if (entry == own) continue;
    if (processGone(entry)) {
      // The program that listened here is gone; its socket file is left over.
      folder.remove(entry);
      continue;
    }
    if (FoundWindow found = ask(folder.filePath(entry), request)) return found;
  }
  return {};
}

WindowActivationServer::WindowActivationServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  connect(server_, &QLocalServer::newConnection, this, [this] { answer(); });
}

WindowActivationServer& WindowActivationServer::instance() {
  static WindowActivationServer* server = new WindowActivationServer(QCoreApplication::instance());
  return *server;
}

QString WindowActivationServer::socketPath() const {
  const QString folder = socketFolder();
  return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QString::number(::getpid());
}

bool WindowActivationServer::isListening() const { return server_->isListening(); }

bool WindowActivationServer::listen(QString* error) {
  const QString path = socketPath();
  if (server_->isListening() && server_->fullServerName() == path) return true;
  // A server left in an earlier run-time folder is found by nobody: it moves here.
  server_->close();
  if (path.isEmpty()) {
    if (error) *error = QStringLiteral("no private run-time folder for the window sockets");
    return false;
  }
  QLocalServer::removeServer(path);  // a socket left by an earlier process with this pid
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (server_->listen(path)) return true;
  if (error) *error = path + QStringLiteral(": ") + server_->errorString();
  return false;
}

void WindowActivationServer::answer() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
      // A request that has come only in part stays buffered until a later readyRead brings its
      // newline.
      if (!socket->canReadLine()) return;
      const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
      const QStringList words = line.split(' ');
      QWidget* window = nullptr;
      if (words.size() >= 4 && words[0] == QLatin1String("FIND")) {
        // Names may hold spaces: "FIND TITLE RAISE My Plan" splits into five words, and everything
        // from the fourth on gives "My Plan" again.
        const QString name = line.section(' ', 3);
        window = findLocalWindow(words[1] == QLatin1String("TITLE") ? WindowMatch::Title : WindowMatch::ClassName, name);
        if (window && words[2] == QLatin1String("RAISE")) {
          bringToFront(window);
          emit raised(window);
        }
      }
      QByteArray reply = window ? "FOUND " + QByteArray::number(::getpid()) + ' ' +
                                      QByteArray::number(static_cast<qulonglong>(window->winId())) + '\n'
                                : QByteArray("NONE\n");
      socket->write(reply);
      socket->flush();
    });
  }
}

}  // namespace platform::ui
