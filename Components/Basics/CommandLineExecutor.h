#pragma once
// Starts an external program from a command line in which $(name) variables are replaced
// first, and, when the caller wants to hear about the outcome, watches it on a terminator
// thread: the process is ended (SIGKILL) when it exceeds its time-out (10 s to 2 h) or when
// all pending processes are aborted, and the caller is told how it ended.
//
// The line is split by the Windows quoting rules and started without a shell; values are
// substituted inside the arguments, so a value never adds an argument or a command.
//
// States: 1 started and ended by itself (or started unwatched), 2 variables without a
// product path, 3 syntax error or failed start, 4 time-out, 5 abort. An abort is never
// undone: every process watched after it is ended at once.

#include "Components/Basics/WinTypes.h"

#include <cstdint>
#include <map>

class ICommandLineExecutorNotifyParam {
 public:
  virtual ~ICommandLineExecutorNotifyParam() = default;
  // Called once when the execution's record goes, after the notification.
  virtual void Release() = 0;
};

class ICommandLineExecutorNotify {
 public:
  virtual ~ICommandLineExecutorNotify() = default;
  virtual void OnExecutorFinished(unsigned long state, const CString& command, const CString& message,
                                  long errorPosition, ICommandLineExecutorNotifyParam* parameter) = 0;
};

class CCommandLineExecutor {
 public:
  struct CmdLineData;

  CCommandLineExecutor(const CString& productPath, ICommandLineExecutorNotify* notify);
  CCommandLineExecutor(const CCommandLineExecutor&) = default;
  CCommandLineExecutor& operator=(const CCommandLineExecutor&) = default;
  virtual ~CCommandLineExecutor() = default;

  // Stored when both are non-empty. Names are looked up in lower case.
  void AddVariableArgument(const CString& name, const CString& value);
  // Non-zero when the process was started.
  int Execute(const CString& command, std::uint32_t timeoutMs, ICommandLineExecutorNotifyParam* parameter);

  // Ends every watched process (state 5) and waits up to 5000 ms for their notifications.
  static void AbortPendingProcess();

 protected:
  // Sets "product", "productpath", "productname" and "productext" from the product path.
  virtual void Init();
  std::map<CString, CString> variables_;

 private:
  int CreateCommand(CmdLineData& data);
  static void ProcessTerminatorThread(CmdLineData* data);

  CString productPath_;
  ICommandLineExecutorNotify* notify_;
};
