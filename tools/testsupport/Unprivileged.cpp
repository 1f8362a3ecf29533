/*
 * Runs a check under an account that file permissions bind, and hands files over to that account
 * beforehand. Without root the check is called directly. As root it runs in a forked child that
 * drops its ids, and its text comes back through a pipe. An empty text means passed, so a failed
 * pipe, fork or drop is reported as text too.
 */
#include "tools/testsupport/Unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

namespace testsupport {

namespace {

struct Account {
  uid_t uid;
  gid_t gid;
};

constexpr uid_t kNobody = 65534;

std::optional<Account> unprivilegedAccount() {
  const passwd* entry = ::getpwuid(kNobody);
  if (!entry) return std::nullopt;
  return Account{entry->pw_uid, entry->pw_gid};
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// In the child: become the account for good (groups, then group, then user) and run the
// check. Returns the failures to report.
std::string dropAndCheck(const Account& account, const std::function<std::string()>& check) {
  // Changing groups needs root's rights, so this cannot follow setresuid. Kept supplementary
  // groups could still open files to the check.
  if (::setgroups(0, nullptr) != 0) return errnoText("setgroups");
  if (::setresgid(account.gid, account.gid, account.gid) != 0) return errnoText("setresgid");
  // Real, effective and saved ids all change, which leaves the check no id to switch back to root
  // with.
  if (::setresuid(account.uid, account.uid, account.uid) != 0) return errnoText("setresuid");
  if (::geteuid() == 0 || ::getegid() == 0) return "still root after dropping privileges";
  try {
    return check();
  } catch (const std::exception& error) {
    return std::string("the check threw: ") + error.what();
  } catch (...) {
    return "the check threw";
  }
}

void writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part: with 4 of 10 bytes taken, the next one sends 6 from offset 4.
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

std::string runInChild(const Account& account, const std::function<std::string()>& check) {
  int channel[2];
  // Close-on-exec keeps programs the check starts from holding the write end open and delaying the
  // parent's end of file.
  if (::pipe2(channel, O_CLOEXEC) != 0) return errnoText("pipe");
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return errnoText("fork");
  }
  if (child == 0) {
    ::close(channel[0]);
    writeAll(channel[1], dropAndCheck(account, check));
    // No exit handlers: they belong to the parent (test results, leak checks).
    ::_exit(0);
  }
  ::close(channel[1]);
  // Read before waiting: a text larger than the pipe holds would block the child in write while
  // the parent waited for its exit.
  std::string failures = readAll(channel[0]);
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A killed child may have sent nothing, which alone would read as passed.
  if (WIFSIGNALED(status)) failures += "the check was ended by signal " + std::to_string(WTERMSIG(status));
  return failures;
}

}  // namespace

UnprivilegedRun runUnprivileged(const std::function<std::string()>& check) {
  UnprivilegedRun run;
  if (::geteuid() != 0) {
    run.ran = true;
    // An exception thrown here reaches the caller, while in the child it becomes failure text.
    run.failures = check();
    return run;
  }
  const std::optional<Account> account = unprivilegedAccount();
  if (!account) return run;
  run.ran = true;
  run.failures = runInChild(*account, check);
  return run;
}

bool handOverToUnprivileged(const std::string& path, std::string* why) {
  if (::geteuid() != 0) return true;
  const std::optional<Account> account = unprivilegedAccount();
  if (!account) {
    if (why) *why = "no user with uid 65534";
    return false;
  }
  auto give = [&](const std::filesystem::path& item) {
    // lchown changes a symbolic link itself, so a link's target outside the folder keeps its
    // owner.
    if (::lchown(item.c_str(), account->uid, account->gid) == 0) return true;
    if (why) *why = errnoText(("lchown " + item.string()).c_str());
    return false;
  };
  // The iterator yields only what lies below path, so path itself is given first.
  if (!give(path)) return false;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(path, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (!give(it->path())) return false;
  if (error && why) *why = path + ": " + error.message();
  return !error;
}

}  // namespace testsupport
