#pragma once
// Runs a piece of a test in a child process whose limit of open descriptors is lowered the
// way `ulimit -n` lowers it for a command (RLIMIT_NOFILE), so the test process keeps its own.
// The child's answer and what it said come back through a pipe; a child that dies, or that
// does not answer, is a failed run. The child ends with _exit: nothing of the test process
// (its atexit work, its leak check) runs twice.

#include <functional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

struct ChildAnswer {
  bool ran = false;  // the child ran work and answered
  bool ok = false;
  std::string said;
};

inline ChildAnswer withDescriptorLimit(rlim_t limit, const std::function<std::pair<bool, std::string>()>& work) {
  int answer[2];
  if (::pipe2(answer, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(answer[0]);
    ::close(answer[1]);
    return {};
  }
  if (child == 0) {
    ::close(answer[0]);
    const rlimit lowered{limit, limit};
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) ::_exit(2);
    const auto [ok, said] = work();
    const std::string message = std::string(ok ? "1" : "0") + said;
    std::size_t done = 0;
    while (done < message.size()) {
      const ssize_t n = ::write(answer[1], message.data() + done, message.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(answer[1]);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ChildAnswer result;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got.empty()) return result;
  result.ran = true;
  result.ok = got[0] == '1';
  result.said = got.substr(1);
  return result;
}

}  // namespace testsupport
