// The load-time crash filter: from the loading of the library to its unloading, a fault
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes the exception report and ends the
// program with exit code 1, unless the registry switch "ExitException" below
// "Software\Corvex\GPS Strivo\DebugService" is exactly "FALSE": then the previous handler
// runs (or the signal's default action). The handler runs on an alternate stack, so a
// stack overflow of the loading thread is reported too.
//
// The switch is read when the library loads: reading the registry inside a signal
// handler is not async-signal-safe.

#include "Components/Basics/ExceptionLog.h"
#include "Components/Basics/ExceptionParse.h"
#include "platform/registry/Registry.h"

#include <signal.h>
#include <unistd.h>

#include <cstddef>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr std::size_t kAltStackBytes = 64 * 1024;

class CUnhandledException {
 public:
  CUnhandledException();
  ~CUnhandledException();

 private:
  static void onFault(int signal, siginfo_t* info, void* context);

  static struct sigaction previous_[kSignalCount];
  static bool exitOnFault_;
  static bool ownAltStack_;
  alignas(16) static char altStack_[kAltStackBytes];
};

struct sigaction CUnhandledException::previous_[kSignalCount];
bool CUnhandledException::exitOnFault_ = true;
bool CUnhandledException::ownAltStack_ = false;
alignas(16) char CUnhandledException::altStack_[kAltStackBytes];

CUnhandledException::CUnhandledException() {
  CExceptionLog::PrepareAtLoad();
  CExceptionParse::PrepareAtLoad();
  const auto exitSwitch = platform::registry::readString(platform::registry::Hive::LocalMachine,
                                                         "Software\\Corvex\\GPS Strivo\\DebugService", "ExitException");
  exitOnFault_ = !(exitSwitch && *exitSwitch == "FALSE");

  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t mine{};
    mine.ss_sp = altStack_;
    mine.ss_size = sizeof altStack_;
    ownAltStack_ = ::sigaltstack(&mine, nullptr) == 0;
  }
  struct sigaction action {};
  action.sa_sigaction = &CUnhandledException::onFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &previous_[i]);
}

CUnhandledException::~CUnhandledException() {
  for (std::size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
  if (ownAltStack_) {
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
  }
}

void CUnhandledException::onFault(int signal, siginfo_t* info, void* context) {
  static const char banner[] = "!!!!!!!!!!!!!!!!! UnhandledExceptionFilter called\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, banner, sizeof banner - 1);
  CQuilloExceptionHandler::GenerateExceptionReport(*info, *static_cast<ucontext_t*>(context));
  if (exitOnFault_) ::_exit(1);

  std::size_t i = 0;
  while (i < kSignalCount && kSignals[i] != signal) ++i;
  const struct sigaction& before = previous_[i];
  if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction) {
    before.sa_sigaction(signal, info, context);
    return;
  }
  if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
    return;
  }
  // The default action: a fault repeats when the handler returns; a sent signal
  // (abort, kill) is sent again and taken once the handler is left.
  ::sigaction(signal, &before, nullptr);
  if (info->si_code <= 0) ::raise(signal);
}

CUnhandledException gLoadTimeFilter;

}  // namespace
