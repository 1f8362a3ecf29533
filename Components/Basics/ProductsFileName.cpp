/*
 * Builds and rewrites file names as text, without touching any file. The Create methods turn a
 * site and a time into a name. The Change methods cut a path with splitPath, alter its base or
 * extension for the target type and reassemble it with joinParts; RINEX names follow rules of
 * their own, the other kinds share ChangeFileName. CreateRinexFileName and the Change methods
 * clear the output before reading the input, so the two must not be the same string.
 */
#include "Components/Basics/ProductsFileName.h"

#include "platform/fs/Path.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"


namespace {

constexpr const char* kUnknownSite = "Unknown";
constexpr std::size_t kSiteCodeBytes = 4;
// Indexed by the value of TargetFileType, so the order here must follow that enum.
constexpr const char* kExtensions[] = {"", ".zip", ".gz", ".exe", ".Z"};

// A path split as the run-time's _splitpath does: drive "C:", folder with its final
// separator, base name, extension with its dot.
struct PathParts {
  std::string drive, folder, base, extension;
};

// "C:abcd126b.18o" gives drive "C:", an empty folder, base "abcd126b" and extension ".18o". The
// parts put together again always give the path unchanged.
PathParts splitPath(const std::string& path) {
  PathParts parts;
  std::string rest = path;
  if (rest.size() >= 2 && rest[1] == ':') {
    parts.drive = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  const std::size_t lastSeparator = platform::text::findLastNameSeparator(rest);
  const std::size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
  parts.folder = rest.substr(0, nameStart);
  const std::string fileName = rest.substr(nameStart);
  // Searched in the file name only, so a dot in a folder name is never taken for the extension.
  // Without a dot the whole name is the base.
  const std::size_t dot = fileName.rfind('.');
  parts.base = fileName.substr(0, dot);
  if (dot != std::string::npos) parts.extension = fileName.substr(dot);
  return parts;
}

bool extensionOf(CProductsFileName::TargetFileType type, std::string& extension) {
  const int index = static_cast<int>(type);
  // Refuses values cast from outside the enum before they index the table.
  if (index < 0 || index > 4) return false;
  extension = kExtensions[index];
  return true;
}

// The extension comes separately because callers replace or lengthen it while parts keeps the
// original. A non-zero dropPath leaves out both drive and folder.
std::string joinParts(const PathParts& parts, const std::string& extension, int dropPath) {
  if (dropPath) return parts.base + extension;
  return parts.drive + parts.folder + parts.base + extension;
}

}  // namespace

int CProductsFileName::CreateRinexFileName(const CString& siteCode, unsigned long gpsWeek, unsigned long secondsOfWeek,
                                           CString& name, RinexSiteCodeType siteCodeType,
                                           RinexFileNameType nameType) {
  name.clear();
  // An empty code becomes "Unknown", which the cut to four bytes below turns into "Unkn".
  std::string site = siteCode.empty() ? kUnknownSite : siteCode;
  std::string minutes;
  if (nameType == eHourlyWithMinutes) {
    // Minutes within the hour: 5430 seconds leave 1830 after the whole hour, which gives "30".
    minutes = platform::text::crtFormat("%2.2ld", static_cast<long>((secondsOfWeek % 3600) / 60));
  }

  const mjd::time epoch(static_cast<int>(gpsWeek), static_cast<double>(secondsOfWeek));
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
  epoch.GetAsDate(year, month, day, hour, minute, seconds);
  // Hours 0 to 23 become 'a' to 'x'; a daily file has '0' in the same place.
  const char session = nameType == eDaily ? '0' : static_cast<char>('a' + hour);

  // The site code is GBK: cut at a character boundary, and case changes never touch a
  // trail byte that looks like an ASCII letter.
  site = platform::text::gbkLeft(site, kSiteCodeBytes);
  if (siteCodeType == eSiteCodeUpper) site = platform::text::asciiUpper(site);
  if (siteCodeType == eSiteCodeLower) site = platform::text::asciiLower(site);
  // Site "abcd", week 2000 and second 5430 fall on 6 May 2018 at 01:30, day 126 of the year, so an
  // hourly name with minutes is "abcd126b30.18".
  name = platform::text::crtFormat("%s%3.3ld%c%s.%2.2ld", site.c_str(), static_cast<long>(epoch.GetDayOfYear()),
                                   session, minutes.c_str(), static_cast<long>(year % 100));
  return 1;
}

int CProductsFileName::CreateEventLogOrQCFileName(const CString& kind, const CString& site, const CTimeBase& time,
                                                  CString& name) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
  time.GetAsDate(year, month, day, hour, minute, seconds);
  // The fields are zero-padded to fixed widths, so names of one kind and site sort by time as
  // plain text: 6 May 2018 at 01:30 gives "20180506_0130".
  const std::string stamp = platform::text::crtFormat("%4.4ld%2.2ld%2.2ld_%2.2ld%2.2ld", static_cast<long>(year),
                                                      static_cast<long>(month), static_cast<long>(day),
                                                      static_cast<long>(hour), static_cast<long>(minute));
  name = platform::text::crtFormat("%s_%s_%s.log", kind.c_str(), site.c_str(), stamp.c_str());
  return 1;
}

int CProductsFileName::CreateQCFileName(const CString& site, const CTimeBase& time, CString& name) {
  return CreateEventLogOrQCFileName("QC", site, time, name);
}

int CProductsFileName::CreateEventLogFileName(const CString& site, const CTimeBase& time, CString& name) {
  return CreateEventLogOrQCFileName("Evt", site, time, name);
}

int CProductsFileName::GetFileExtension(TargetFileType type, CString& extension) {
  extension.clear();
  // eNoCompression succeeds with an empty extension, so only the return value tells it from a
  // refused type.
  return extensionOf(type, extension) ? 1 : 0;
}

int CProductsFileName::ChangeFileName(const CString& name, TargetFileType type, int appendExtension, CString& result,
                                      int foldExtension, int dropPath) {
  result.clear();
  if (name.empty()) return 0;
  PathParts parts = splitPath(name);
  std::string extension = parts.extension;
  // Without compression the name keeps its extension, and only dropPath can change the result.
  if (type != eNoCompression) {
    std::string typeExtension;
    if (!extensionOf(type, typeExtension)) return 0;
    if (appendExtension) {
      extension = parts.extension + typeExtension;
    } else {
      // Folding keeps the last two characters of a three-character extension in the base, so
      // "abc.qrd" as gzip becomes "abcrd.gz". Extensions of another length are dropped without a
      // trace.
      if (foldExtension && parts.extension.size() == 4) parts.base += parts.extension.substr(2);
      extension = typeExtension;
    }
  }
  result = joinParts(parts, extension, dropPath);
  return 1;
}

int CProductsFileName::ChangeRinexFileName(const CString& name, TargetFileType type, int appendExtension,
                                           CString& result, int compact, int dropPath) {
  result.clear();
  if (name.empty()) return 0;
  PathParts parts = splitPath(name);
  std::string extension = parts.extension;
  if (type != eNoCompression) {
    std::string typeExtension;
    if (!extensionOf(type, typeExtension)) return 0;
    if (appendExtension) {
      // An archive holds the RINEX file under its generic extension.
      if (type == eZip || type == eSelfExtracting) extension = compact ? ".crx" : ".rnx";
      // With appending, "abcd126b.18o" becomes "abcd126b.18o.gz" as gzip, but "abcd126b.rnx.zip"
      // as zip, or "abcd126b.crx.zip" when compact is set.
      extension += typeExtension;
    } else {
      // A compressed copy keeps the file-type character of the RINEX extension in its name.
      const bool compressed = type == eGzip || type == eCompress;
      // "abcd126b.18o" as gzip becomes "abcd126bo.gz", which still tells an observation file from
      // the others of that session. Zip and self-extracting targets get no such character:
      // "abcd126b.zip".
      if (compressed && !parts.extension.empty() && parts.extension.size() <= 4) parts.base += parts.extension.back();
      extension = typeExtension;
    }
  }
  result = joinParts(parts, extension, dropPath);
  return 1;
}

int CProductsFileName::ChangeQrdFileName(const CString& name, TargetFileType type, int appendExtension,
                                         CString& result, int foldExtension, int dropPath) {
  return ChangeFileName(name, type, appendExtension, result, foldExtension, dropPath);
}

int CProductsFileName::ChangeQCFileName(const CString& name, TargetFileType type, int appendExtension,
                                        CString& result, int dropPath) {
  // Folding is off for these names, so replacing the extension loses the old one: "x.log" as zip
  // becomes "x.zip".
  return ChangeFileName(name, type, appendExtension, result, 0, dropPath);
}

int CProductsFileName::ChangeEventLogFileName(const CString& name, TargetFileType type, int appendExtension,
                                              CString& result, int dropPath) {
  return ChangeFileName(name, type, appendExtension, result, 0, dropPath);
}
