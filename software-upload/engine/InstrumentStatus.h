#pragma once
// What the instrument status sheet shows, read through the upload library on an open
// connection: the general page (type, number, series, name), the environment page (system
// software, board size, system languages, firmware) and the software page (the loaded
// programs). Texts are GBK as the instrument gives them; no windows here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace upload {

class CUploadEngine;

// "2.05" or "2.05.07" (the subversion only when not 0).
std::string VersionDigits(int release, int version, int subversion);
// "Version 2.05" or "Version 2.05.07".
std::string FirmwareVersionText(int release, int version, int subversion);

// The target-search unit as the instrument reports it (needs an open connection).
struct ScanraVersion {
  bool present = false;  // the device has the unit (bit 0x800 of its type)
  bool read = false;     // its firmware version could be read
  int release = 0, version = 0, subversion = 0;
};
// switchRecognitionOn: target recognition is switched on before the version is asked for.
ScanraVersion ReadScanraVersion(bool switchRecognitionOn);
// What both the status sheet and the transfer command show when the version cannot be read.
inline constexpr char kScanraNotReadable[] = "function will be integrated later";

// The series by the device class ("OstraE", "OstraH", "unknown", …).
std::string SeriesText();
std::string KrexVersionText();
// Switches target recognition on before asking for the target-search firmware.
std::string ScanraVersionText();
// The EDM's firmware version, or with typeMode its type ("EDM 1", "EDM VintR + Glimo", …).
std::string EdmText(bool typeMode);

struct GeneralStatus {
  std::optional<std::string> type, number, series, name;  // unset: the call failed
};
GeneralStatus ReadGeneralStatus();

struct EnvironmentStatus {
  std::optional<std::string> systemVersion;  // "2.20.07", always three parts
  std::optional<std::string> systemDate;
  bool boardShown = false;   // family 0 only
  std::string boardSize;     // "Small", "Large", "unknown", "" when unreadable
  std::string languages[3];  // fields 1119, 1120, 1121
  std::string krex;
  std::string edm;
  bool scanraShown = false;  // family 1 only
  std::string scanra;
  bool edmTypeShown = false;  // family 0 only
  std::string edmType;
};
EnvironmentStatus ReadEnvironmentStatus(int family);

// One program of the software page.
struct ProgramStatus {
  std::string name;
  unsigned articleNumber = 0;
  int release = 0, version = 0, subversion = 0;
  std::vector<std::string> languages;  // in capitals, at most three
};
// The programs of every slot that could be read and holds one (families 0 and 1; none for
// the others).
std::vector<ProgramStatus> ReadPrograms(int family);
// The software page's text: one block per program. wide: the field is wider than 350 pixels
// (77 dashes, else 74).
std::string SoftwareListText(const std::vector<ProgramStatus>& programs, int family, bool wide);

// Everything the status sheet shows, read on one connection.
struct StatusReport {
  bool connected = false;  // false: the family has no connection, it failed or was cancelled
  int family = 0;
  GeneralStatus general;
  EnvironmentStatus environment;
  std::vector<ProgramStatus> programs;
};

// The status sheet's one connection: an upload engine for the document's port, baud rate
// and family (families 0, 1 and 4 connect; the others read nothing). Read runs on a worker
// thread; Cancel, from any thread, ends whichever wait it is in.
class StatusReading {
 public:
  StatusReading(int port, int baudRate, int family);
  ~StatusReading();
  StatusReading(const StatusReading&) = delete;
  StatusReading& operator=(const StatusReading&) = delete;
  // Connects, reads every page's data and disconnects; a failed connection has shown why
  // (a cancelled one says nothing).
  StatusReport Read();
  void Cancel();

 private:
  int family_;
  std::unique_ptr<CUploadEngine> engine_;
};

}  // namespace upload
