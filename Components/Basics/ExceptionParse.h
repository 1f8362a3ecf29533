#pragma once
// Writes one exception report: the time, the code line (the signal, with the Windows
// exception name where one fits), fault address with its module, the x86-64 registers and
// the call stack (backtrace, at most the trace limit + 1 frames, 41 by default). All of it
// is async-signal-safe, as it runs inside the crash handler.

#include <signal.h>
#include <ucontext.h>

#include <cstdint>

class CExceptionParse {
 public:
  // Captures the control registers (instruction, stack and frame pointer) of the calling
  // thread; the general registers stay 0. A non-zero generate writes a report at once.
  explicit CExceptionParse(int generate = 0);
  CExceptionParse(const CExceptionParse&) = default;
  virtual ~CExceptionParse() = default;

  // A report of the captured context ("Exception code: UNKNOWN").
  static void GenerateExceptionReport();
  static void SetMaxStackTrace(unsigned frames) { m_nMaxTrace = frames; }

  // Warms up what the crash handler needs (the unwinder, the UTC offset); at load.
  static void PrepareAtLoad();

 protected:
  // The report of a signal; info null for a captured context.
  static void writeReport(const siginfo_t* info, const ucontext_t& context);

  static ucontext_t m_vContext;
  static unsigned m_nMaxTrace;
};

// The Windows code of a signal where one fits, else 0.
std::uint32_t WindowsExceptionCode(const siginfo_t& info);

class CQuilloExceptionHandler : public CExceptionParse {
 public:
  CQuilloExceptionHandler() = default;
  // Writes the report of a fault, once per fault address in a row.
  CQuilloExceptionHandler(const siginfo_t& info, const ucontext_t& context);
  ~CQuilloExceptionHandler() override = default;

  // Gives false when the fault repeats the last one reported (no second report).
  static bool GenerateExceptionReport(const siginfo_t& info, const ucontext_t& context);

 private:
  static std::uintptr_t m_dwLastError;
};
