/*
 * Reads the upload headers in one folder and builds the component list a wizard page works with.
 * ScanDirectory drives it: each header goes through ClassifyUploadFile, which assigns a kind
 * number, and then AddScannedComponent, which drops it, folds it into a listed component or
 * appends it. LinkComponents runs once at the end, since a component and its partner can turn up
 * in any order. The kind numbers tie the steps together: the page filter, the folding and the
 * linking all decide by them, so a change to one number has to be followed through each.
 */
#include "software-upload/application/wizard/WizardScan.h"

#include "platform/fs/FileFinder.h"
#include "platform/text/Gbk.h"
#include "software-upload/engine/DlInfoObject.h"
#include "software-upload/engine/UploadPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace fenlo::wizard {

namespace {

using upload::CUploadComponent;


// Exact match on parts 1 to 7. "System 8" is left out on purpose: it becomes kind 8, which
// LinkComponents later attaches to the kind 1 part of the same description.
bool isLanguagePartName(const std::string& name) {
  static const char* const kParts[] = {"System 1", "System 2", "System 3", "System 4",
                                       "System 5", "System 6", "System 7"};
  return std::any_of(std::begin(kParts), std::end(kParts), [&](const char* part) { return name == part; });
}

CUploadComponent assigned(int kind, const std::string& file, const std::string& description, int major, int minor,
                          const std::string& text) {
  CUploadComponent c;
  c.Assign(kind, file, description, major, minor, text);
  return c;
}

CUploadComponent assignedWithBuild(int kind, const std::string& file, const std::string& description, int major,
                                   int minor, int build, const std::string& text) {
  CUploadComponent c;
  c.AssignWithBuild(kind, file, description, major, minor, build, text);
  return c;
}

// Without a blank, find gives npos and substr returns the whole list.
std::string beforeFirstBlank(const std::string& list) { return list.substr(0, list.find(' ')); }

}  // namespace

// Object types below 100 and from 100 up often lead to the same kind, for example 3 and 103 to
// kind 3. Where the header's info text is the description, the component is later matched by that
// text, as languages are; elsewhere the name is the description. Unknown types give no component.
std::optional<CUploadComponent> ClassifyUploadFile(const HeaderFields& h, const std::string& file) {
  const int major = h.major;
  const int minor = h.minor;
  switch (h.objectType) {
    case 0:
      if (isLanguagePartName(h.name)) return assigned(1, file, h.info, major, minor, h.name);
      if (h.name == "System 8") return assigned(8, file, h.info, major, minor, h.name);
      return assigned(9, file, h.info, major, minor, h.name);
    case 100:
      // Here the name alone does not separate the two system parts; the identifier does: 4000
      // gives kind 8, any other value kind 1.
      if (platform::text::equalsNoCase(h.name, "SYSTEM")) return assigned(h.identifier == 4000 ? 8 : 1, file, h.info, major, minor, h.name);
      return assigned(9, file, h.info, major, minor, h.name);
    case 1:
      return assigned(2, file, h.info, major, minor, "");
    case 101:
      return assignedWithBuild(2, file, h.name, major, minor, h.build, "");
    case 2:
    case 102:
      return assigned(h.name == "BasicInterpreter" ? 7 : 4, file, h.name, major, minor, "");
    case 3:
    case 103:
      return assigned(3, file, h.name, major, minor, "");
    case 4:
      if (h.name == "Firmware_EDM") return assigned(5, file, h.name, major, minor, "");
      if (h.name == "Firmware_Krexa") {
        // Version 1.09 is entered as 2.20, and other versions keep their own numbers. The
        // description is also set to "Firmware_Krex", not the header's "Firmware_Krexa".
        const bool old = major == 1 && minor == 9;
        return assigned(6, file, "Firmware_Krex", old ? 2 : major, old ? 20 : minor, "");
      }
      return std::nullopt;
    case 105:
      return assigned(5, file, h.name, major, minor, "");
    case 106:
      return assigned(6, file, h.name, major, minor, "");
    case 111:
      return assigned(14, file, h.name, major, minor, "");
    case 5:
      // The suffix flag outranks the board size: types 5 and 6 both become "calliper" when it is
      // set, and "large" or "small" when it is not.
      return assigned(0, file, h.nameSuffix ? "calliper" : "large", major, minor, "");
    case 6:
      return assigned(0, file, h.nameSuffix ? "calliper" : "small", major, minor, "");
    case 104:
      return assigned(0, file, "Ostra F", major, minor, "");
    case 108:
      return assigned(0, file, "Remvo F", major, minor, "");
    case 107:
      return assigned(10, file, h.name, major, minor, "");
    case 109:
      return assignedWithBuild(13, file, "Paramters", major, minor, h.build, "Paramters");
    case 110:
      return assigned(12, file, h.name, major, minor, "");
    default:
      return std::nullopt;
  }
}

// Some kinds are kept for the sake of others. Kind 8 has to stay on the language page and kind 12
// on the applications page, or LinkComponents would not find them; kinds 1 and 9 on the
// configuration page fill the language combo and are linked to kind 10. The applications flag is
// tested first and overrides pageKind.
bool PageKeepsKind(int pageKind, bool applications, int kind) {
  if (applications) return kind == 3 || kind == 4 || kind == 7 || kind == 9 || kind == 12;
  if (pageKind == kConfigurationPage) return kind == 1 || kind == 9 || kind == 10 || kind == 13;
  if (pageKind == kLanguagePage) return kind == 1 || kind == 2 || kind == 8;
  return kind == pageKind;
}

namespace {

// A component of these kinds is the same as a listed one only when it is the same file, and
// a folder lists each file once: it never folds.
bool foldsOnlyByFile(int kind) { return kind == 3 || kind == 4 || kind == 9; }

}  // namespace

void AddScannedComponent(ComponentList& list, CUploadComponent candidate, int pageKind, bool applications) {
  if (!candidate.valid) return;
  // System images and the kinds that differ by file skip the search, so two of them with equal
  // descriptions and versions stay separate entries.
  if (candidate.kind != 0 && !foldsOnlyByFile(candidate.kind)) {
    for (CUploadComponent& listed : list) {
      if (candidate.IsSameComponent(listed)) {
        candidate.MergeInto(listed);
        return;
      }
    }
  }
  // The page filter comes after folding; a kind the page does not keep is dropped here.
  if (PageKeepsKind(pageKind, applications, candidate.kind)) list.push_back(std::move(candidate));
}

// Appends the partners' file names to q.fileList behind ">", so "a.bin" with partner "b.bin"
// becomes "a.bin>b.bin". It must run just once per list, because a second run would append the
// same names again.
void LinkComponents(ComponentList& list, const std::string& match) {
  for (CUploadComponent& q : list) {
    if (q.kind != 1 && q.kind != 4 && q.kind != 10) continue;  // only these take others
    for (const CUploadComponent& r : list) {
      if (&q == &r) continue;
      if (q.kind == 1 && r.kind == 8 && r.description == q.description) {
        // A language part and its kind 8 partner need only the same description. Kinds 4 and 12
        // must also agree in major, minor and build version, so that a text file of another
        // release is not attached.
        q.fileList += ">" + r.fileList;
      } else if (q.kind == 4 && r.kind == 12 && r.description == q.description && r.majorVersion == q.majorVersion &&
                 r.minorVersion == q.minorVersion && r.buildVersion == q.buildVersion) {
        q.fileList += ">" + r.fileList;
      } else if (q.kind == 10) {
        // From a system part only the first name of its file list is taken, up to the first blank;
        // from a kind 9 object the whole list.
        if (r.kind == 1 && r.description == match) q.fileList += ">" + beforeFirstBlank(r.fileList);
        if (r.kind == 9 && r.description == match) q.fileList += ">" + r.fileList;
      }
    }
  }
}

void ScanDirectory(int pageKind, const std::string& directory, ComponentList& list, const std::string& match,
                   bool applications, int family, const ScanProgress& progress) {
  list.clear();
  // The folder is found once and listed by its bytes; each file is read as its entry, never
  // through its joined text, which could also name a file "a\b" beside the folder a.
  const std::string folder = upload::NativeUploadPath(directory);
  if (folder.empty()) return;
  const platform::fs::CFileFinder finder(std::filesystem::path(folder), "*.*");
  const std::vector<std::string>& names = finder.GetFileNames();
  const std::vector<std::string>& paths = finder.GetFilePaths();
  // Names and paths are read by the same index, so the shorter of the two lists sets the limit.
  const std::size_t total = std::min(names.size(), paths.size());
  for (std::size_t i = 0; i < total; ++i) {
    // Asked before the file is opened, so a stop takes effect without another read. The list is
    // cleared because a partial scan would look like a complete folder. An empty callback means no
    // reports and no way to stop.
    if (progress && !progress(names[i], i, total)) {
      list.clear();
      return;
    }
    if (names[i].find('>') != std::string::npos) continue;  // cannot be named in a file list
    upload::CDlInfoObject info;
    // A result other than 0 means that no header was read; the file is passed over and the scan
    // goes on.
    if (info.ReadFileHeader(paths[i], paths[i]) != 0) continue;
    if (info.GetInstrumentFamily() != family) continue;
    HeaderFields h;
    h.objectType = info.GetObjectType();
    h.name = info.GetName();
    h.info = info.GetInfoText();
    h.major = info.GetVersionMajor();
    h.minor = info.GetVersionMinor();
    h.build = info.GetVersionBuild();
    h.identifier = info.GetIdentifier();
    h.nameSuffix = info.GetNameSuffixFlag();
    // The component gets the bare file name, not the path; the caller has to keep the directory
    // beside the list.
    std::optional<CUploadComponent> component = ClassifyUploadFile(h, names[i]);
    if (component) AddScannedComponent(list, std::move(*component), pageKind, applications);
  }
  LinkComponents(list, match);
}

}  // namespace fenlo::wizard
