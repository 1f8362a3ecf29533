#pragma once
// Names crossing between PC and instrument: which instrument entry names may become PC
// names, the PC's short (8.3) names, the name a file gets on the instrument, and the date of
// an instrument entry as the file information shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drivers {

struct TransferInfo;

// An instrument entry name that may name a PC file or folder: not empty, not "." or "..",
// and without "/", "\", ":" or a control character.
bool IsSafeEntryName(const std::string& name);
// The box that refuses such a name, naming it.
void RefuseEntryName(const std::string& name);
// The PC name (UTF-8, as the disk holds names) of an instrument's entry name (code page
// 936); none for a name that may not become a PC name or is no GBK.
std::optional<std::string> PcNameOf(const std::string& instrumentName);

// A PC name as the instrument's names are written, in code page 936: a UTF-8 name converted,
// a name that is GBK already as it is; what GBK cannot hold becomes '_', as in the short
// names Windows makes.
std::string InstrumentFormOf(const std::string& pcName);

// The short (8.3) name, in code page 936, of the entry pcName in the native PC folder: a
// name whose GBK form is 8.3 already is that form; another gets platform/fs's generated
// name, unique among the folder's short names (the folder's 8.3 names first, then the
// others in byte order of their GBK forms).
std::string PcShortName(const std::string& nativeFolder, const std::string& pcName);

// The short (8.3) name, in code page 936, a PC file gets in an instrument folder holding
// folderNames, made as Windows makes it in the folder it writes into: a name whose GBK form is
// 8.3 already is that form; another gets platform/fs's generated name, free among the
// folder's names. It depends on the instrument folder only, never on the file's PC
// neighbours; the instrument keeps no long names, so a file sent again gets a free name too.
std::string InstrumentShortName(const std::string& pcName, const std::vector<std::string>& folderNames);
// The names of the entries of the instrument's current folder (code page 936).
std::vector<std::string> CurrentInstrumentFolderNames();

// The name a file gets on the instrument: targetName, cut to 8.3 form when longer than 12
// characters; without one, the short name of the PC file `source` in the instrument's current
// folder (InstrumentShortName; empty when the PC file is not found).
std::string MakeInstrumentFileName(const TransferInfo& info);

// "yy-mm-dd hh:mm" and "a" or "p" on a 12-hour clock (00:05 is 12:05a, 12:30 is 12:30p).
std::string FormatEntryDate(std::uint16_t date, std::uint16_t time);

}  // namespace drivers
