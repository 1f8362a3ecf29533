/*
 * Converts names between the PC's UTF-8 and the instrument's GBK, and picks the short name a file
 * gets on the instrument. Names coming in pass a safety check and a strict conversion. Names going
 * out are first put into instrument form, then tested for whether that form lost anything, which
 * decides how the short name is made. For an upload, the long name is settled first and the copy
 * notes turn it into the final one.
 */
#include "data-exchange/drivers/InstrumentNames.h"

#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/drivers/CardCopyNames.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/OstraE.h"
#include "platform/fs/Path.h"
#include "platform/fs/ShortName.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace drivers {

bool IsSafeEntryName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Engine text: 乗's second byte 0x5C is no separator.
  if (platform::text::gbkFindFirstOf(name, "/\\:") != std::string::npos) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

// Control bytes are written out as hex, so 0x07 appears as \x07 in the box. This happens before
// the conversion to UTF-8, while each byte can still be judged by itself.
void RefuseEntryName(const std::string& name) {
  std::string shown;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      shown += hex;
    } else {
      shown += c;
    }
  }
  ShowErrorWithDetail(312, 900, 312, "\"" + platform::text::gbkToUtf8(shown) + "\"");
}

std::optional<std::string> PcNameOf(const std::string& instrumentName) {
  if (!IsSafeEntryName(instrumentName)) return std::nullopt;
  // The instrument's name in GBK, spelt as the disk spells names (UTF-8); none where it is no GBK.
  return platform::text::gbkToUtf8Strict(instrumentName);
}

std::string InstrumentFormOf(const std::string& pcName) {
  std::string gbk;
  // UTF-8 is tried first because many UTF-8 byte runs also read as valid GBK and would otherwise
  // be passed on unconverted.
  if (platform::text::utf8ToUtf16Strict(pcName)) {
    gbk = platform::text::utf8ToGbk(pcName);  // '?' for a character GBK lacks
  } else if (platform::text::gbkToUtf8Strict(pcName)) {
    return pcName;  // written by a program of code page 936 already
  } else {
    gbk = pcName;
    // Text in neither encoding keeps its ASCII part; each other byte becomes '?' and then '_' in
    // the loop below.
    for (char& c : gbk)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  // A short name holds no '?': Windows writes '_' for what its code page lacks.
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    // Steps over both bytes of a two-byte character, so only a '?' standing by itself is replaced.
    if (platform::text::isGbkLeadByte(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) {
      ++i;
    } else if (gbk[i] == '?') {
      gbk[i] = '_';
    }
  }
  return gbk;
}

bool InstrumentFormKeepsName(const std::string& pcName) {
  const std::string form = InstrumentFormOf(pcName);
  // Converting back shows any loss: "a📍.txt" becomes "a_.txt", which no longer equals the
  // original. A '?' in a UTF-8 name counts as lost too, since it also turns into '_'.
  if (platform::text::utf8ToUtf16Strict(pcName)) return platform::text::gbkToUtf8(form) == pcName;
  return form == pcName;
}

namespace {

bool isOwnShortName(const std::string& name) {
  // Compared in upper case, so lower-case letters alone do not make a name unfit.
  return platform::fs::shortName83(name, nullptr) == platform::text::asciiUpper(name);
}

}  // namespace

std::string InstrumentShortName(const std::string& pcName, const std::vector<std::string>& folderNames) {
  std::set<std::string> taken;
  // Stored in upper case because candidates are short names in upper case.
  for (const std::string& n : folderNames) taken.insert(platform::text::asciiUpper(n));
  platform::fs::TailHints hints;
  return InstrumentShortName(pcName, [&taken](const std::string& candidate) { return taken.count(candidate) != 0; },
                             hints);
}

std::string InstrumentShortName(const std::string& pcName, const std::function<bool(const std::string&)>& taken,
                                platform::fs::TailHints& hints) {
  const std::string name = InstrumentFormOf(pcName);
  const bool keeps = InstrumentFormKeepsName(pcName);
  // Such a name is returned in its own spelling without asking taken, so it can equal a name the
  // folder already holds.
  if (keeps && isOwnShortName(name)) return name;
  // A form that lost characters goes to the numbered variant even if it fits 8.3, as different PC
  // names can share it.
  return keeps ? platform::fs::shortName83(name, taken, hints) : platform::fs::numberedShortName83(name, taken, hints);
}

std::string WhatTheInstrumentCannotHold(const std::string& pcName) {
  // Read by characters of the instrument form: a GBK character's second byte may be 0x7C.
  const std::string name = InstrumentFormOf(pcName);
  const std::size_t at = platform::text::gbkFindFirstOf(name, "*?:\"<>|");
  if (at != std::string::npos) return std::string("'") + name[at] + "'";
  // No byte of a GBK character lies below 0x40: a lower byte is the character itself.
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return "a control character";
  return {};
}

std::string CopyNoteName(const std::string& pcName) {
  return InstrumentFormKeepsName(pcName) ? InstrumentFormOf(pcName) : pcName;
}

std::string CopyLongName(const TransferInfo& info) {
  // A given target name wins before the disk is looked at, so the source need not exist then.
  if (!info.targetName.empty()) return info.targetName;
  const std::string native = fileutil::ExistingPcFile(info.source).native;
  if (native.empty() || !platform::fs::fileExists(native)) return {};
  return CopyNoteName(platform::fs::nativeFileName(native));
}

std::string CopyLongName(const TransferInfo& info, const std::string& pcName) {
  if (!info.targetName.empty()) return info.targetName;
  return pcName.empty() ? std::string() : CopyNoteName(pcName);
}

std::string MakeInstrumentFileName(const TransferInfo& info, CardFolderEntries& folder) {
  return MakeInstrumentFileName(info, folder, std::string());
}

std::string MakeInstrumentFileName(const TransferInfo& info, CardFolderEntries& folder, const std::string& pcName) {
  // An empty pcName means the name is not known yet and is looked up through info.source.
  const std::string longName = pcName.empty() ? CopyLongName(info) : CopyLongName(info, pcName);
  if (longName.empty()) return {};
  const CopyKind kind = info.targetName.empty() ? CopyKind::File : CopyKind::NamedFile;
  if (info.driver != nullptr) return info.driver->copyNotes().nameInUpload(info.targetFolder, longName, kind, folder);
  // Without a driver a temporary CardCopyNotes gives the name, and it is gone after this call.
  return CardCopyNotes().nameInUpload(info.targetFolder, longName, kind, folder);
}

std::string FormatEntryDate(std::uint16_t date, std::uint16_t time) {
  // The words are packed as in FAT entries, with years counted from 1980 in the top seven bits: 45
  // gives 125, shown as 25. The low five bits of the time, its seconds, are not shown.
  const int year = ((date >> 9) + 80) % 100;
  const int month = (date >> 5) & 15;
  const int day = date & 31;
  const int hour = (time >> 11) & 31;
  const int minute = (time >> 5) & 63;
  // Hours 0 and 12 both give remainder 0 and show as 12; hour 14 shows as 02 with 'p'.
  const int shownHour = hour % 12 == 0 ? 12 : hour % 12;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d%c", year, month, day, shownHour, minute,
                hour >= 12 ? 'p' : 'a');
  return text;
}

}  // namespace drivers
