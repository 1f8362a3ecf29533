#pragma once
// The modems and ISDN adapters of this PC, as the registry names them (there is no modem
// database on this platform): HKLM "SOFTWARE\Terrak\Modems" and
// "SOFTWARE\Terrak\IsdnAdapters", each value a device (name = the line name users choose,
// data = its port, "COM3"). The dialler's lines and the dial-up devices both come from here.

#include <string>
#include <vector>

inline constexpr const char* kModemsKey = "SOFTWARE\\Terrak\\Modems";
inline constexpr const char* kIsdnAdaptersKey = "SOFTWARE\\Terrak\\IsdnAdapters";

struct ModemLine {
  std::string name;  // "Standard 56000 bps Modem"
  std::string port;  // "COM3"
};

// The devices of one key, ordered by name.
std::vector<ModemLine> ModemLines(const char* key = kModemsKey);
