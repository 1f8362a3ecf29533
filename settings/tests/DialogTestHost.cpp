/*
 * Registers the two pseudo-terminals under COM names, reads back sections of ulm.ini and drives
 * modal windows from a queued script. To make a port busy, holdPortInChild forks a process that
 * opens it and then blocks on a pipe. holder_ and release_ carry that process's state to
 * releasePort, which wakes and reaps it. The destructor calls releasePort too, so a test that ends
 * early leaves no child behind.
 */
#include "settings/tests/DialogTestHost.h"

#include "platform/registry/Registry.h"
#include "platform/serial/Port.h"
#include "platform/serial/PortMap.h"

#include <QDialog>
#include <QTimer>
#include <sys/wait.h>
#include <unistd.h>

using platform::registry::Hive;

const char* const kOstraClassIni =
    "[SETTINGS_OstraB/D]\r\nBaudrate=19200\r\nParity=1\r\nDatabits=8\r\nEndmark=CRLF\r\nStopbits=1\r\n"
    "[COM_BAUDRATE_OstraB/D]\r\nList=2400,4800,9600,19200,38400\r\n"
    "[COM_PARITY_OstraB/D]\r\nList=1,2,3\r\n"
    "[COM_DATABITS_OstraB/D]\r\nList=7,8\r\n"
    "[COM_ENDMARK_OstraB/D]\r\nList=CRLF,CR\r\n"
    "[COM_STOPBITS_OstraB/D]\r\nList=1,2\r\n";

SettingsDialogTest::SettingsDialogTest() {
  EXPECT_TRUE(platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, com1_.slavePath(), "COM1"));
  EXPECT_TRUE(platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, com10_.slavePath(), "COM10"));
}

SettingsDialogTest::~SettingsDialogTest() { releasePort(); }

std::string SettingsDialogTest::sectionBytes(const std::string& name) const {
  const std::string text = suite_.read("Global/ulm.ini");
  const std::size_t start = text.find("[" + name + "]");
  if (start == std::string::npos) return "<no section>";
  const std::size_t end = text.find("\n[", start);
  // end is the newline before the next bracket, so adding 1 keeps the line break that closes the
  // section's last line.
  std::string section = text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
  // The blank line a writer puts before a section it appends belongs to no section.
  while (section.size() >= 4 && section.ends_with("\r\n\r\n")) section.resize(section.size() - 2);
  return section;
}

int SettingsDialogTest::runModal(QDialog& window, const std::function<int()>& doModal,
                                 const std::function<void()>& script) {
  // A zero timer fires only once an event loop runs, which is the one doModal starts. Capturing by
  // reference holds because this function blocks until that loop ends.
  QTimer::singleShot(0, &window, [&] {
    script();
    // A window still open here would keep doModal from returning and hang the test run, so it is
    // reported and rejected.
    if (window.isVisible()) {
      ADD_FAILURE() << "the script left the window open";
      window.reject();
    }
  });
  return doModal();
}

bool SettingsDialogTest::holdPortInChild(const std::string& port) {
  int opened[2];
  if (::pipe(opened) != 0 || ::pipe(release_) != 0) return false;
  holder_ = ::fork();
  if (holder_ < 0) return false;
  if (holder_ == 0) {
    platform::serial::Port held;
    const char answer = held.open(port, {}) ? 'y' : 'n';
    (void)::write(opened[1], &answer, 1);
    // The child has its own copy of the write end, so closing the parent's would not end this
    // read; it takes the byte from releasePort.
    char done;
    (void)::read(release_[0], &done, 1);
    ::_exit(0);
  }
  char answer = 0;
  const bool ok = ::read(opened[0], &answer, 1) == 1 && answer == 'y';
  ::close(opened[0]);
  ::close(opened[1]);
  return ok;
}

void SettingsDialogTest::releasePort() {
  if (holder_ <= 0) return;
  const char done = 'x';
  (void)::write(release_[1], &done, 1);
  // Waiting for the exit guarantees that the child's descriptors, the port's among them, are
  // closed before the caller goes on.
  int status = 0;
  ::waitpid(holder_, &status, 0);
  holder_ = -1;
  for (int& fd : release_) {
    ::close(fd);
    fd = -1;
  }
}
