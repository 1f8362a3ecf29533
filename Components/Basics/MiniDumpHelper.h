#pragma once
// Core files of a crashing program, for a debugger: while a MiniDumpHelper exists, a fault
// first writes "<name>.dmp" and one further file per bit of the dump type (1 "_DATASEG",
// 2 "_FULLMEM", 4 "_HANDLES", 8 "_FILTERED") into the temporary folder, then hands the
// fault to the handler that was in place (the load-time report and exit). Each file is a
// core that gcore (gdb) writes from a forked child; every kind holds the whole process.
// <name> is the program's name up to its first dot and the construction time
// ("_YYYYMMDDhhmmss").

namespace custom_minidump {

class MiniDumpHelper {
 public:
  explicit MiniDumpHelper(const unsigned long& dumpType);
  MiniDumpHelper();
  ~MiniDumpHelper();
  MiniDumpHelper(const MiniDumpHelper&) = delete;
  MiniDumpHelper& operator=(const MiniDumpHelper&) = delete;

  static const char* ApplicationName() { return mApplicationName; }

 private:
  static unsigned long mDumpType;
  static char mApplicationName[260];
};

}  // namespace custom_minidump
