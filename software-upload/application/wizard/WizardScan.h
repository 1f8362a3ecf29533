#pragma once
// The install wizard's directory scan: every readable upload file of the instrument's family
// in one folder becomes an upload component; the page keeps the kinds it shows, files of one
// piece of software fold into one component (system images never fold) and the scan links
// related components (a language's "System 8" part, a C application's text file, a
// configuration's system parts and objects). Plain C++, no Qt.

#include "software-upload/engine/UploadComponent.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fenlo::wizard {

using ComponentList = std::vector<upload::CUploadComponent>;

// Page kinds the directory pages pass to the scan (the applications page passes 3 and the
// applications flag).
enum PageKind : std::int16_t {
  kSystemFirmwarePage = 0,
  kLanguagePage = 1,
  kApplicationsPage = 3,
  kEdmPage = 5,
  kKrexPage = 6,
  kConfigurationPage = 10,
  kSqrPage = 14,
};

// What the scan reads from one file's upload header.
struct HeaderFields {
  int objectType = 0;
  std::string name;
  std::string info;
  int major = 0;
  int minor = 0;
  int build = 0;
  std::uint32_t identifier = 0;
  bool nameSuffix = false;
};

// The component a file of that header becomes, or none when its type is dropped. The
// component may still be invalid (versions out of range, empty texts).
std::optional<upload::CUploadComponent> ClassifyUploadFile(const HeaderFields& header, const std::string& fileName);

// Whether the page keeps a component of that kind.
bool PageKeepsKind(int pageKind, bool applications, int kind);

// Folds candidate into the first listed component it is the same piece of software as, or
// appends it when the page keeps it. Kind 0 never folds.
void AddScannedComponent(ComponentList& list, upload::CUploadComponent candidate, int pageKind, bool applications);

// The scan's last step: a language part takes its "System 8" part, a C application its text
// file, a configuration the system parts and objects whose description is matchText.
void LinkComponents(ComponentList& list, const std::string& matchText);

// Told before each file is read: its name, how many files were read before it, of how many.
// False stops the scan, which then gives nothing.
using ScanProgress = std::function<bool(const std::string& name, std::size_t done, std::size_t total)>;

// Replaces list by the components of the folder's upload files of that instrument family
// that the page shows: the folder its text names, each file read as its own entry (a file
// named "a\b" beside the folder a is none of them). A folder that cannot be listed, and
// names holding ">" (the separator of the file lists), give nothing. Needs no window: the
// wizard runs it off the window's thread. A folder of many files takes time in proportion to
// them.
void ScanDirectory(int pageKind, const std::string& directory, ComponentList& list, const std::string& matchText,
                   bool applications, int instrumentFamily, const ScanProgress& progress = {});

}  // namespace fenlo::wizard
