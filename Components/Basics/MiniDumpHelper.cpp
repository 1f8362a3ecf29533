/*
 * Prepares paths, arguments and file names at construction, then installs one handler for the
 * fatal signals. On a fault the handler has gcore write a core per wanted kind and passes the
 * signal to the handler recorded before. The prepared text and the recorded handlers are
 * process-wide, shared by all instances. Destruction puts the recorded handlers back.
 */
#include "Components/Basics/MiniDumpHelper.h"

#include "platform/fs/SignalSafeReplace.h"
#include "platform/process/Clock.h"
#include "platform/process/Launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern char** environ;

namespace custom_minidump {

unsigned long MiniDumpHelper::mDumpType = 0;
char MiniDumpHelper::mApplicationName[260] = {0};

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr const char* kSuffixes[] = {"", "_DATASEG", "_FULLMEM", "_HANDLES", "_FILTERED"};
constexpr std::size_t kKinds = sizeof kSuffixes / sizeof kSuffixes[0];

// Indexed like kSignals; read by handOn and by the destructor.
struct sigaction gPrevious[kSignalCount];

// Everything the handler needs, made at construction: gcore's path and arguments, the
// file gcore writes and the name each kind gets.
char gGcore[512];
char gPidText[24];
char gPrefix[600];
char gWritten[640];
char gTargets[kKinds][640];

std::string findGcore() {
  std::string gcore = platform::process::findOnPath("gcore");
  if (gcore.empty() && ::access("/usr/bin/gcore", X_OK) == 0) gcore = "/usr/bin/gcore";
  return gcore;
}

// Runs gcore on this process and gives the core its name; async-signal-safe.
bool writeCore(const char* target) {
  if (!gGcore[0]) return false;
  // _Fork skips the pthread_atfork handlers, which could wait for a lock the interrupted thread
  // holds.
  const pid_t child = ::_Fork();
  if (child < 0) return false;
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
    }
    char* argv[] = {gGcore, const_cast<char*>("-o"), gPrefix, gPidText, nullptr};
    ::execve(gGcore, argv, environ);
    ::_exit(127);
  }
  int status = 0;
  // A signal may interrupt the wait, which is then repeated; any other error gives up on this
  // core.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // The core takes its name only where nothing, or an old dump no other program holds,
  // stands (platform/fs SignalSafeReplace.h); otherwise it is removed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::unlink(gWritten);
    return false;
  }
  // Every kind is written to the same gWritten, so the core must be moved away before the next
  // gcore run.
  return platform::fs::putInPlaceInSignalHandler(gWritten, target);
}

// Calls the earlier handler if there was a real one. Otherwise the earlier default or ignore
// setting is put back and takes effect once this handler returns.
void handOn(int signal, siginfo_t* info, void* context) {
  std::size_t i = 0;
  while (i < kSignalCount && kSignals[i] != signal) ++i;
  const struct sigaction& before = gPrevious[i];
  if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) return before.sa_sigaction(signal, info, context);
  if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
    return before.sa_handler(signal);
  ::sigaction(signal, &before, nullptr);
  // A code of 0 or less means the signal was sent, as by abort or kill, so no faulting instruction
  // will run again and the signal must be raised anew. A real fault recurs by itself on return.
  if (info->si_code <= 0) ::raise(signal);
}

void onFault(int signal, siginfo_t* info, void* context) {
  static const char banner[] = "!!!!!!!!!!!!!!!!! MiniDumpHelper::UnhandledExceptionHandler called\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, banner, sizeof banner - 1);
  ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);  // gcore, our child, may attach
  // Further kinds are tried only after the plain core succeeded, and the first failure ends the
  // series, so a fault without a working gcore is handed on quickly.
  if (writeCore(gTargets[0]))
    for (std::size_t kind = 1; kind < kKinds; ++kind)
      if (gTargets[kind][0] && !writeCore(gTargets[kind])) break;
  handOn(signal, info, context);
}

}  // namespace

MiniDumpHelper::MiniDumpHelper() : MiniDumpHelper(0) {}

MiniDumpHelper::MiniDumpHelper(const unsigned long& dumpType) {
  mDumpType = dumpType;
  std::string program = platform::process::executablePath();
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  program = program.substr(program.find_last_of('/') + 1);
  program = program.substr(0, program.find('.'));
  if (program.empty()) program = "Application";
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
  std::tm local{};
  localtime_r(&now, &local);
  std::snprintf(mApplicationName, sizeof mApplicationName, "%s_%4d%02d%02d%02d%02d%02d", program.c_str(),
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  // If gcore is not found the text stays empty, and writeCore returns before forking.
  std::snprintf(gGcore, sizeof gGcore, "%s", findGcore().c_str());
  std::snprintf(gPidText, sizeof gPidText, "%ld", static_cast<long>(::getpid()));
  std::snprintf(gPrefix, sizeof gPrefix, "%s/.%s.core", folder.c_str(), mApplicationName);
  // gcore appends a dot and the process id to the prefix given with -o; this must match that name.
  std::snprintf(gWritten, sizeof gWritten, "%s.%s", gPrefix, gPidText);
  for (std::size_t kind = 0; kind < kKinds; ++kind) {
    // Kind 0 is always written; kind k answers to bit k - 1. A dump type of 5 selects kinds 1 and
    // 3, "_DATASEG" and "_HANDLES".
    const bool wanted = kind == 0 || (mDumpType & (1ul << (kind - 1)));
    gTargets[kind][0] = 0;
    if (wanted)
      std::snprintf(gTargets[kind], sizeof gTargets[kind], "%s/%s%s.dmp", folder.c_str(), mApplicationName,
                    kSuffixes[kind]);
  }

  struct sigaction action {};
  action.sa_sigaction = &onFault;
  // SA_ONSTACK uses a thread's alternate signal stack where one is set up, so that a stack
  // overflow can still be handled.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // Installed last, because a fault may arrive at once and the handler reads the buffers filled
  // above.
  for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &gPrevious[i]);
}

MiniDumpHelper::~MiniDumpHelper() {
  for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  mApplicationName[0] = 0;
}

}  // namespace custom_minidump
