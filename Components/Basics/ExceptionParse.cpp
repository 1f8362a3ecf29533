/*
 * Turns a saved machine context into a text report written through CExceptionLog. A fault enters
 * through CQuilloExceptionHandler, which drops a repeat of the last address; a captured context
 * enters through CExceptionParse. Both reach writeReport, which opens the log if needed and writes
 * time, code, module, registers and call stack in that order. PrepareAtLoad has to run beforehand,
 * since the time needs its UTC offset and backtrace its loaded unwinder. The helpers work in fixed
 * stack buffers because they run inside a signal handler.
 */
#include "Components/Basics/ExceptionParse.h"

#include "Components/Basics/ExceptionLog.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <initializer_list>

ucontext_t CExceptionParse::m_vContext{};
unsigned CExceptionParse::m_nMaxTrace = 40;
std::uintptr_t CQuilloExceptionHandler::m_dwLastError = 0;

namespace {

constexpr int kMaxFrames = 256;
// Taken once at load; a switch to or from daylight saving while the process runs does not change
// it.
long gUtcOffsetSeconds = 0;

using Log = CExceptionLog;

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "SIGNAL";
  }
}

void writeTwo(unsigned value) { Log::WriteDecimal(value, 2); }

// "mm/dd/yy - hh:mm:ss" local time, without the time-zone functions (not signal-safe).
void writeNow() {
  std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr)) + gUtcOffsetSeconds;
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds toward zero, so a time before 1970 leaves a negative rest and borrows a day:
  // -1 second becomes day -1, second 86399.
  if (rest < 0) rest += 86400, --days;
  // Moves day 0 from 1 January 1970 to 1 March of year 0, so that a leap day is the last day of
  // its counted year. The steps below split the count into eras of 400 years (146097 days), then
  // year, day and month. For 1 January 1970 the count is 719468: era 4, doe 135080, yoe 369, doy
  // 306, mp 10, which gives day 1, month 1, year 1970.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters only on the era's final
  // day: 146096 gives year 399, where it would otherwise give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, and five of them in a row from March span 153 days, which this
  // formula and the next invert.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the counted year that began the March before, so they add one.
  const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2);
  writeTwo(month);
  Log::WriteText("/");
  writeTwo(day);
  Log::WriteText("/");
  writeTwo(static_cast<unsigned>(year % 100));
  Log::WriteText(" - ");
  writeTwo(static_cast<unsigned>(rest / 3600));
  Log::WriteText(":");
  writeTwo(static_cast<unsigned>(rest / 60 % 60));
  Log::WriteText(":");
  writeTwo(static_cast<unsigned>(rest % 60));
  Log::WriteText("\n");
}

// The module holding address, from /proc/self/maps: its path and the address's offset
// from the module's first mapping. Reads with open/read only.
bool findModule(std::uintptr_t address, char* path, std::size_t pathSize, std::uintptr_t& offset) {
  const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Holds the line being parsed and whatever was read after it; each turn handles one line and
  // moves the remainder to the front.
  char line[512];
  std::size_t used = 0;
  bool found = false;
  char lastPath[512] = {0};
  std::uintptr_t lastBase = 0;
  for (;;) {
    // One byte stays free for the terminating zero set at line[used].
    const ssize_t got = ::read(fd, line + used, sizeof line - 1 - used);
    if (got <= 0 && used == 0) break;
    used += got > 0 ? static_cast<std::size_t>(got) : 0;
    line[used] = 0;
    char* end = static_cast<char*>(std::memchr(line, '\n', used));
    if (!end) {
      // No line end yet and room left: the rest of the line is still to be read.
      if (got > 0 && used < sizeof line - 1) continue;
      end = line + used;  // an over-long line is taken as it is
    }
    *end = 0;
    std::uintptr_t start = 0, stop = 0, fileOffset = 0;
    const char* at = line;
    // Reads lower-case hex digits and leaves at on the first other character, so the calls below
    // walk through "start-stop permissions offset" in turn.
    const auto hex = [&at](std::uintptr_t& v) {
      v = 0;
      for (; *at; ++at) {
        const char c = *at;
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) break;
        v = v * 16 + static_cast<unsigned>(d);
      }
    };
    hex(start);
    if (*at == '-') ++at;
    hex(stop);
    if (*at == ' ') ++at;
    while (*at && *at != ' ') ++at;  // permissions
    while (*at == ' ') ++at;
    hex(fileOffset);
    // The path is the first thing in the line with a slash; mappings without one, such as the heap
    // or anonymous memory, belong to no module and are passed over.
    const char* name = std::strchr(at, '/');
    if (name) {
      if (std::strcmp(name, lastPath) != 0) {
        // Set only when the path changes, so a module's later mappings keep the base of its first.
        // With a first mapping at 0x7f0000000000 and file offset 0, address 0x7f0000001234 in a
        // later one gives offset 0x1234.
        lastBase = start - fileOffset;
        std::strncpy(lastPath, name, sizeof lastPath - 1);
      }
      if (address >= start && address < stop) {
        // Adds no terminator when the name fills the space, so the caller must pass a zeroed
        // buffer, as writeReport does.
        std::strncpy(path, name, pathSize - 1);
        offset = address - lastBase;
        found = true;
        break;
      }
    }
    const std::size_t consumed = static_cast<std::size_t>(end - line) + 1;
    if (consumed >= used) {
      used = 0;
      if (got <= 0) break;
    } else {
      std::memmove(line, line + consumed, used - consumed);
      used -= consumed;
    }
  }
  ::close(fd);
  return found;
}

void writeRegister(const char* name, const ucontext_t& context, int index) {
  Log::WriteText(name);
  Log::WriteText(":");
  Log::WriteHex(static_cast<std::uint64_t>(context.uc_mcontext.gregs[index]), 16);
  Log::WriteText("\n");
}

void writeRegisters(const ucontext_t& context) {
  const auto& g = context.uc_mcontext.gregs;
  // Four 16-bit selectors packed in one register slot: CS lowest, then GS, FS and SS, which the
  // shifts by 16, 32 and 48 take out.
  const std::uint64_t segments = static_cast<std::uint64_t>(g[REG_CSGSFS]);
  Log::WriteText("\nRegisters:\n");
  const struct {
    const char* name;
    int index;
  } general[] = {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
                 {"RDI", REG_RDI}, {"R8", REG_R8},   {"R9", REG_R9},   {"R10", REG_R10}, {"R11", REG_R11},
                 {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}};
  for (const auto& r : general) writeRegister(r.name, context, r.index);
  Log::WriteText("CS:RIP:");
  Log::WriteHex(segments & 0xFFFF, 4);
  Log::WriteText(":");
  Log::WriteHex(static_cast<std::uint64_t>(g[REG_RIP]), 16);
  Log::WriteText("\nSS:RSP:");
  Log::WriteHex((segments >> 48) & 0xFFFF, 4);
  Log::WriteText(":");
  Log::WriteHex(static_cast<std::uint64_t>(g[REG_RSP]), 16);
  Log::WriteText("  RBP:");
  Log::WriteHex(static_cast<std::uint64_t>(g[REG_RBP]), 16);
  Log::WriteText("\nFS:");
  Log::WriteHex((segments >> 32) & 0xFFFF, 4);
  Log::WriteText("  GS:");
  Log::WriteHex((segments >> 16) & 0xFFFF, 4);
  Log::WriteText("\nFlags:");
  Log::WriteHex(static_cast<std::uint64_t>(g[REG_EFL]) & 0xFFFFFFFF, 8);
  Log::WriteText("\n");
}

// Needs the log open, as the symbol text goes straight to its descriptor and ends each line
// itself.
void writeStack(const ucontext_t& context, unsigned maxTrace) {
  void* frames[kMaxFrames];
  const int count = ::backtrace(frames, kMaxFrames);
  // Skip the handler's own frames: the walk starts at the faulting instruction.
  const auto faulting = reinterpret_cast<void*>(context.uc_mcontext.gregs[REG_RIP]);
  // Stays 0 when the faulting address is not among the frames; the list then starts with the
  // innermost frame, the reporting code itself.
  int first = 0;
  for (int i = 0; i < count; ++i)
    if (frames[i] == faulting) {
      first = i;
      break;
    }
  Log::WriteText("\nCall stack:\n");
  Log::WriteText("    Address           Module(function+offset) [address]\n");
  // The faulting frame comes on top of the trace limit: 40 gives up to 41 lines.
  const unsigned limit = maxTrace + 1;
  for (int i = first, number = 1; i < count && static_cast<unsigned>(number) <= limit; ++i, ++number) {
    Log::WriteDecimal(static_cast<unsigned>(number), 2, ' ');
    Log::WriteText(": ");
    Log::WriteHex(reinterpret_cast<std::uintptr_t>(frames[i]), 16);
    Log::WriteText("  ");
    // Above the faulting frame the addresses are return addresses: one byte back lies in
    // the call itself, so a call that never returns (abort) names its own function.
    void* symbolAt = i == first ? frames[i] : static_cast<char*>(frames[i]) - 1;
    ::backtrace_symbols_fd(&symbolAt, 1, CExceptionLog::Descriptor());
  }
}

}  // namespace

// A result of 0 means no Windows code fits, as for SIGABRT; writeReport then prints the signal
// number instead, "00000006 SIGABRT".
std::uint32_t WindowsExceptionCode(const siginfo_t& info) {
  switch (info.si_signo) {
    case SIGSEGV: return 0xC0000005;
    case SIGBUS: return info.si_code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL: return info.si_code == ILL_PRVOPC ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
      switch (info.si_code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTINV: return 0xC0000090;
        case FPE_FLTSUB: return 0xC000008C;
        default: return 0;
      }
    default: return 0;
  }
}

void CExceptionParse::PrepareAtLoad() {
  void* frames[2];
  ::backtrace(frames, 2);  // loads the unwinder now, not in the handler
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  gUtcOffsetSeconds = local.tm_gmtoff;
}

CExceptionParse::CExceptionParse(int generate) {
  ucontext_t captured{};
  ::getcontext(&captured);
  // The context is static and shared by all objects: a new capture replaces the earlier one, and
  // the clearing keeps none of its registers.
  std::memset(&m_vContext, 0, sizeof m_vContext);
  for (const int control : {REG_RIP, REG_RSP, REG_RBP, REG_CSGSFS, REG_EFL})
    m_vContext.uc_mcontext.gregs[control] = captured.uc_mcontext.gregs[control];
  if (generate) GenerateExceptionReport();
}

void CExceptionParse::GenerateExceptionReport() { writeReport(nullptr, m_vContext); }

// Works inside a log the caller already opened and then leaves it open; otherwise it opens the
// file and closes it at the end. If the file cannot be opened, nothing is written.
void CExceptionParse::writeReport(const siginfo_t* info, const ucontext_t& context) {
  const bool wasOpen = CExceptionLog::IsOpen();
  if (!wasOpen && CExceptionLog::OpenLogfile() < 0) return;
  Log::WriteText("//=============== Exception start ===================\n");
  Log::WriteText("Date/time of exception: ");
  writeNow();
  if (info) {
    const std::uint32_t code = WindowsExceptionCode(*info);
    Log::WriteText("Exception code: ");
    Log::WriteHex(code ? code : static_cast<std::uint32_t>(info->si_signo), 8);
    Log::WriteText(" ");
    Log::WriteText(signalName(info->si_signo));
    if (code) {
      Log::WriteText(" ");
      Log::WriteText(CExceptionLog::GetExceptionString(code));
    }
    Log::WriteText("\n");
  } else {
    Log::WriteText("Exception code: UNKNOWN\n");
  }
  const auto address = static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RIP]);
  char module[512] = {0};
  std::uintptr_t offset = 0;
  const bool known = findModule(address, module, sizeof module, offset);
  Log::WriteText("Fault address:  ");
  Log::WriteHex(address, 16);
  // "01" marks an address found in a module; "00" comes with offset 0 and an empty module name.
  Log::WriteText(known ? " 01:" : " 00:");
  Log::WriteHex(offset, 16);
  Log::WriteText(" ");
  Log::WriteText(module);
  // For these signals si_addr concerns the memory access, while the fault address above is that of
  // the instruction.
  if (info && (info->si_signo == SIGSEGV || info->si_signo == SIGBUS)) {
    Log::WriteText("\nAccessed address: ");
    Log::WriteHex(reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
  }
  Log::WriteText("\n");
  writeRegisters(context);
  writeStack(context, m_nMaxTrace);
  Log::WriteText("//=============== Exception end ===================\n\n");
  if (!wasOpen) CExceptionLog::CloseLogfile();
}

CQuilloExceptionHandler::CQuilloExceptionHandler(const siginfo_t& info, const ucontext_t& context) {
  GenerateExceptionReport(info, context);
}

bool CQuilloExceptionHandler::GenerateExceptionReport(const siginfo_t& info, const ucontext_t& context) {
  const auto address = static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RIP]);
  // Only the latest address is compared: faults at A, A, B, A give reports for A, B and A.
  if (address == m_dwLastError) return false;
  // Stored before writing, so a fault at the same address that arrives during the report is turned
  // away.
  m_dwLastError = address;
  writeReport(&info, context);
  return true;
}
