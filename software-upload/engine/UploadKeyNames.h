#pragma once
// UploadKeyNames: the names the software loading program gives its profile sections and
// keys, the header fields of parameter files, its firmware objects and the instrument
// classes of the serial ports. Compared exactly unless the caller says otherwise.

namespace UploadKeyNames {

// Profile of the program.
inline constexpr char kDefaultLanguage[] = "Default Language";  // key "Path": the preselected language
inline constexpr char kSettings[] = "Settings";                 // the main window's placement
inline constexpr char kStyle[] = "Style";
inline constexpr char kLeft[] = "Left";
inline constexpr char kTop[] = "Top";
inline constexpr char kRight[] = "Right";
inline constexpr char kBottom[] = "Bottom";

// Object names of firmware files.
inline constexpr char kFirmwareKrexa[] = "Firmware_Krexa";
inline constexpr char kFirmwareEdm[] = "Firmware_EDM";

// The INI text of a parameter file.
inline constexpr char kParHeaderSection[] = "HEADER";
inline constexpr char kParHeaderKey[] = "HEADER";
inline constexpr char kParRelease[] = "Release";

// Instrument class names as the settings file records them per serial port.
inline constexpr char kClassOstraBD[] = "OstraB/D";
inline constexpr char kClassVint600800[] = "Vint600/800";
inline constexpr char kClassOstraE[] = "OstraE";
inline constexpr char kClassOstraF[] = "OstraF";
inline constexpr char kClassRemvoF[] = "RemvoF";
inline constexpr char kClassLevra[] = "Levra";

}  // namespace UploadKeyNames
