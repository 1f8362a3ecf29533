/*
 * Reads what the status sheet shows from the attached instrument and turns it into text. The
 * reading functions call the loader library directly and rely on a connection that is already
 * open; StatusReading provides it by running them between the engine's Connect and Disconnect. A
 * call that fails leaves its field unset or empty, or gives a fixed text, so one value that cannot
 * be read does not stop the others.
 */
#include "software-upload/engine/InstrumentStatus.h"

#include "maker/loadix107/Loadix107.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace upload {

namespace {

using namespace loadix107;

constexpr unsigned kNoEdm = 61351;
constexpr int kProgramSlots = 51;

std::string twoDigits(int value) {
  // Holds the longest int, a sign and ten digits. 7 becomes "07", while 123 stays "123".
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// strnlen stops at size, so a field filled to its last byte without a closing zero is not read
// past its end.
std::string fixedText(const char* bytes, std::size_t size) { return std::string(bytes, strnlen(bytes, size)); }

}  // namespace

std::string VersionDigits(int release, int version, int subversion) {
  std::string text = std::to_string(release) + "." + twoDigits(version);
  if (subversion != 0) text += "." + twoDigits(subversion);
  return text;
}

std::string FirmwareVersionText(int release, int version, int subversion) {
  return "Version " + VersionDigits(release, version, subversion);
}

ScanraVersion ReadScanraVersion(bool switchRecognitionOn) {
  ScanraVersion out;
  CSV_DEVICE device;
  if (CSV_GetDeviceConfig(device) != RC_OK || (device.deviceType & 0x800) == 0) return out;
  out.present = true;
  if (switchRecognitionOn) AUT_SetKrexStatus(1);
  short r = 0, v = 0, s = 0;
  // From here a failure leaves present true and read false, which ScanraVersionText answers with
  // another text than a missing unit.
  if (Krexa_SQR_GetVersionNumber(r, v, s) != RC_OK) return out;
  out.read = true;
  out.release = r;
  out.version = v;
  out.subversion = s;
  return out;
}

std::string SeriesText() {
  CSV_DEVICE device;
  if (CSV_GetDeviceConfig(device) != RC_OK) return "cannot get Ostra device configuration ";
  switch (device.deviceClass) {
    case 0: case 1: case 2: case 5: return "OstraE";
    case 3: case 7: case 8: return "OstraJ";
    case 4: return "OstraK";
    case 6: return "OstraH";
    case 100: case 101: case 102: case 103: return "OstraF";
    default: return "unknown";
  }
}

std::string KrexVersionText() {
  CSV_DEVICE device;
  short r = 0, v = 0, s = 0;
  // The order counts: the version is asked for only when the device type has bit 0x8. A failure at
  // any of the three steps gives the same text.
  if (CSV_GetDeviceConfig(device) != RC_OK || (device.deviceType & 0x8) == 0 || Krexa_GetSWVersion(r, v, s) != RC_OK)
    return "no Krex loaded";
  return FirmwareVersionText(r, v, s);
}

std::string ScanraVersionText() {
  const ScanraVersion scanra = ReadScanraVersion(true);
  if (!scanra.present) return "no Scanra loaded";
  if (!scanra.read) return kScanraNotReadable;
  return FirmwareVersionText(scanra.release, scanra.version, scanra.subversion);
}

std::string EdmText(bool typeMode) {
  CSV_DEVICE device;
  if (CSV_GetDeviceConfig(device) != RC_OK) return "no EDM loaded";
  short r = 0, v = 0, s = 0;
  const short rc = EDM_GetSWVersion(r, v, s);
  // Code 6 has a text of its own, so it must be tested before the general failure below.
  if (rc == 6) return "EDM-Firmware not fully loaded";
  if (rc != RC_OK) return "no EDM loaded";
  if (!typeMode) return FirmwareVersionText(r, v, s);
  // The last digit of the version tells the type: 31 gives "EDM 1". Digits other than 0, 1 and 2
  // go on to the device query.
  switch (v % 10) {
    case 0: return "EDM 0";
    case 1: return "EDM 1";
    case 2: return "EDM 2";
    default: break;
  }
  EDM_DEVICE edm;
  if (EDM_GetDevice(edm) != RC_OK) return std::string();
  std::string text;
  switch (edm.edmClass) {
    case 0: text = upload::text(kNoEdm); break;
    case 1: text = "EDM Vint"; break;
    case 2: text = "EDM VintR"; break;
    case 3: text = "EDM VintA"; break;
    default: break;
  }
  if (edm.guideLight) text += " + Glimo";
  if (edm.distanceLaser) text += " + DLaser";
  if (edm.laserPointer) text += " + LPointer";
  return text;
}

GeneralStatus ReadGeneralStatus() {
  GeneralStatus status;
  char name[20] = {};
  // An unset value means the call failed; an empty text means the instrument returned one.
  if (CSV_GetInstrumentName(name) == RC_OK) status.type = fixedText(name, sizeof name);
  std::int32_t number = 0;
  if (CSV_GetInstrumentNo(number) == RC_OK) status.number = std::to_string(number);
  status.series = SeriesText();
  char user[20] = {};
  if (CSV_GetUserInstrumentName(user) == RC_OK) status.name = fixedText(user, sizeof user);
  return status;
}

EnvironmentStatus ReadEnvironmentStatus(int family) {
  EnvironmentStatus status;
  std::string date;
  char dateText[32] = {};
  if (CSV_GetSWCreationDate(dateText) == RC_OK) {
    const std::string whole = fixedText(dateText, sizeof dateText);
    // Drops everything from the last blank on. A text without a blank leaves the date empty.
    const auto blank = whole.rfind(' ');
    if (blank != std::string::npos) date = whole.substr(0, blank);
  }
  short major = 0, minor = 0, build = 0;
  // Major and minor only, for the language lines below; it stays empty when the system version
  // cannot be read.
  std::string releaseText;
  if (CSV_GetSWVersion(major, minor, build) == RC_OK) {
    status.systemVersion = std::to_string(major) + "." + twoDigits(minor) + "." + twoDigits(build);
    // The date is set only together with a version. If the version was read but the date was not,
    // this is an empty text, not an unset one.
    status.systemDate = date;
    releaseText = std::to_string(major) + "." + twoDigits(minor);
  }
  if (family == 0) {
    status.boardShown = true;
    short a = 0, b = 0;
    if (MEM_GetMemoryResources(a, b) == RC_OK)
      status.boardSize = a == 1 && b == 4 ? "Small" : a == 7 && b == 3 ? "Large" : "unknown";
  }
  // Tells slot 2 where to go: to the third place if slot 1 was read, else up to the second, so no
  // gap shows between them. A missing slot 0 still leaves the first place empty.
  bool secondFound = false;
  for (unsigned char slot = 0; slot < 3; ++slot) {
    char name[20] = {};
    if (TXT_GetLangName(slot, name) != RC_OK) continue;
    const std::string line = fixedText(name, sizeof name) + " Version " + releaseText;
    if (slot == 0) status.languages[0] = line;
    else if (slot == 1) status.languages[1] = line, secondFound = true;
    else status.languages[secondFound ? 2 : 1] = line;
  }
  status.krex = KrexVersionText();
  status.edm = EdmText(false);
  status.scanra = ScanraVersionText();  // for every family: it switches target recognition on
  status.scanraShown = family == 1;
  status.edmType = EdmText(true);
  status.edmTypeShown = family == 0;
  return status;
}

std::vector<ProgramStatus> ReadPrograms(int family) {
  std::vector<ProgramStatus> programs;
  if (family != 0 && family != 1) return programs;
  for (short slot = 0; slot < kProgramSlots; ++slot) {
    ProgramStatus p;
    if (family == 1) {
      LDR_OBJ_GEN_Fx_TYPE program;
      // A slot that cannot be read is skipped instead of ending the loop, so the slots after it
      // are still listed.
      if (LDR_GetPrgmInfo_Fx(slot, program) != RC_OK) continue;
      p.name = fixedText(program.name, sizeof program.name);
      p.articleNumber = program.objectType;
      p.release = program.versionMajor;
      p.version = program.versionMinor;
      p.subversion = program.versionBuild;
    } else {
      LDR_GEN_OBJ_TY program;
      if (LDR_GetPrgmInfo(slot, program) != RC_OK) continue;
      p.name = fixedText(program.name, sizeof program.name);
      p.articleNumber = program.identifier;
      p.release = program.versionMajor;
      p.version = program.versionMinor;
    }
    if (p.name.empty()) continue;  // an empty slot holds no program (as ListPrograms reads it)
    short handle = 0;
    LDR_LANGUAGES languages;
    // If the handle or the language list cannot be had, the program is still listed, only without
    // languages.
    if (LDR_GetApplHandle(p.name.c_str(), handle) == RC_OK && LDR_GetLoadedLangToAppl(handle, languages) == RC_OK) {
      // The limit of 3 holds even if the instrument reports a larger count.
      for (short i = 0; i < languages.count && i < 3; ++i) {
        std::string language = fixedText(languages.names[i], sizeof languages.names[i]);
        // toupper is undefined for negative values other than EOF, which a plain char can hold in
        // GBK text; hence the cast to unsigned char.
        for (char& c : language) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        p.languages.push_back(language);
      }
    }
    programs.push_back(std::move(p));
  }
  return programs;
}

std::string SoftwareListText(const std::vector<ProgramStatus>& programs, int family, bool wide) {
  std::string text;
  for (const ProgramStatus& p : programs) {
    text += p.name + "\t\t" + std::to_string(p.articleNumber) + "\r\n";
    text += "V " + std::to_string(p.release) + "." + twoDigits(p.version);
    if (family == 1) text += "." + twoDigits(p.subversion);
    // The first language shares the line of the version; each further one starts a new line,
    // indented by the same two tabs.
    for (std::size_t i = 0; i < p.languages.size(); ++i) text += (i == 0 ? "\t\t" : "\r\n\t\t") + p.languages[i];
    text += "\r\n" + std::string(wide ? 77 : 74, '-') + "\r\n";
  }
  return text;
}

StatusReading::StatusReading(int port, int baudRate, int family) : family_(family) {
  // For other families engine_ stays null, which Read and Cancel both test before they use it.
  if (family != 0 && family != 1 && family != 4) return;
  engine_ = std::make_unique<CUploadEngine>(family, false);
  engine_->SetUploadParameters(port, baudRate, family, std::string());
}

// Defined here because deleting the engine needs the complete CUploadEngine, which the header only
// declares.
StatusReading::~StatusReading() = default;

StatusReport StatusReading::Read() {
  StatusReport report;
  report.family = family_;
  if (!engine_) return report;
  engine_->RunCancellable([&] {
    // A failed connection leaves the lambda at once, with connected still false and without a
    // Disconnect.
    if (engine_->Connect() != 0) return 8;
    report.general = ReadGeneralStatus();
    report.environment = ReadEnvironmentStatus(family_);
    report.programs = ReadPrograms(family_);
    engine_->Disconnect();
    // A reading cut short by Cancel shows nothing of what it read.
    report.connected = engine_->IsRunning();
    return 0;
  });
  // Throws away pages already filled. The fresh report has family 0, so the family is set again
  // afterwards.
  if (!report.connected) report = StatusReport();
  report.family = family_;
  return report;
}

void StatusReading::Cancel() {
  if (engine_) engine_->Cancel();
}

}  // namespace upload
