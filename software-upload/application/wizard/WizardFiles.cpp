/*
 * Turns a chosen line into a component of the scanned list, and a component into the ordered names
 * of the files to load. CollectUploadFiles drives the rest: it appends the component's own files,
 * then asks the Find and Collect functions for what its kind needs besides. These match list
 * entries by kind, description and version; only the character set search opens files, to compare
 * header attribute bytes. The list is never changed, and returned pointers point into it, so they
 * hold only as long as the list stays as it is.
 */
#include "software-upload/application/wizard/WizardFiles.h"

#include "platform/text/Gbk.h"
#include "software-upload/engine/DlInfoObject.h"
#include "software-upload/engine/UploadPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fenlo::wizard {

namespace {

using upload::CUploadComponent;

const char kArabic[] = "ARABIC";

std::string upper(const std::string& text) { return platform::text::asciiUpper(text); }

// Strips spaces only, so tabs and line ends stay. Text of nothing but spaces becomes "".
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each part before a ">" of list + ">", in order (an empty part stays an empty name).
void appendParts(const std::string& list, std::vector<std::string>& names) {
  // Text after the last ">" is dropped, so a list that does not end in one needs it added by the
  // caller: "A>B>" gives A and B, "A>B" gives only A.
  std::size_t start = 0;
  for (std::size_t end = list.find('>'); end != std::string::npos; end = list.find('>', start)) {
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
}

// The attribute byte of the folder's entry name (its own bytes, as the scan listed it).
bool attributeOf(const std::string& folder, const std::string& name, std::uint8_t& attribute) {
  const std::string path = (std::filesystem::path(folder) / name).string();
  upload::CDlInfoObject info;
  // A result other than 0 means the header could not be read; attribute is then left as it was.
  if (info.ReadFileHeader(path, path) != 0) return false;
  attribute = info.GetAttributeByte();
  return true;
}

}  // namespace

// Only these two exact texts are changed; any other text that holds "ARABIC" comes back as it is,
// unlike in LanguageByContainment.
std::string LanguageByEquality(const std::string& language) {
  if (language == "ARABIC (arabic numbers)" || language == "ARABIC (indian numbers)") return kArabic;
  return language;
}

std::string LanguageByContainment(const std::string& language) {
  return language.find(kArabic) != std::string::npos ? kArabic : language;
}

// The first match wins if two components share a display line.
const CUploadComponent* FindComponentByText(const std::string& lineText, const ComponentList& list) {
  const auto found = std::find_if(list.begin(), list.end(),
                                  [&](const CUploadComponent& c) { return c.displayLine == lineText; });
  return found == list.end() ? nullptr : &*found;
}

void CollectUploadFiles(const CUploadComponent& c, const std::string& language, const ComponentList& list,
                        const std::string& directory, std::vector<std::string>& names) {
  // The ">" closes the last name so that appendParts keeps it.
  appendParts(trimmed(c.fileList) + ">", names);
  if (c.kind == 4) {
    const std::string part = FindNewestLanguagePart(list, language);
    if (!part.empty()) names.push_back(part);
  }
  // This list already ends in ">" after each entry, so none is added; an empty one appends
  // nothing.
  if (c.kind == 10) appendParts(CollectConfigurationObjects(c, language, list), names);
  // Kind 1 takes its character set by its own first file and stops here, so no text module or
  // interpreter is looked for.
  if (c.kind == 1) {
    if (const CUploadComponent* set = FindCharacterSet(c, list, directory)) names.push_back(set->fileList);
    return;
  }
  if (const CUploadComponent* module = FindTextModule(c, language, list)) {
    names.push_back(module->fileList);
    // Looked up by the module's file, not the component's, so the set follows the chosen language.
    // Without a module no set is added.
    if (const CUploadComponent* set = FindCharacterSet(*module, list, directory)) names.push_back(set->fileList);
  }
  if (c.kind == 3) {
    if (const CUploadComponent* interpreter = FindInterpreter(c, list)) names.push_back(interpreter->fileList);
  }
}

std::string CollectConfigurationObjects(const CUploadComponent& c, const std::string& language,
                                        const ComponentList& list) {
  if (c.kind != 10) return "";
  const std::string y = LanguageByEquality(language);
  std::string objects;
  for (const CUploadComponent& r : list) {
    if (r.kind == 9 && r.description == y && r.majorVersion == c.majorVersion && r.minorVersion == c.minorVersion) {
      objects += r.fileList + ">";
    }
  }
  return objects;
}

// A module names its owner in text and its language in description, so text is compared with the
// component's description. Both version parts must be equal, and the module's file name without
// its extension must occur in the component's file list, ignoring ASCII case: "prog1.eng" fits
// "PROG1.APP".
const CUploadComponent* FindTextModule(const CUploadComponent& c, const std::string& language,
                                       const ComponentList& list) {
  const std::string y = LanguageByEquality(language);
  const std::string owner = upper(c.fileList);
  for (const CUploadComponent& r : list) {
    if (r.kind != 9 || r.text != c.description || r.minorVersion != c.minorVersion ||
        r.majorVersion != c.majorVersion || r.description != y) {
      continue;
    }
    // Without a dot rfind gives npos, and substr then keeps the whole name.
    const std::string base = upper(r.fileList.substr(0, r.fileList.rfind('.')));
    if (owner.find(base) != std::string::npos) return &r;
  }
  return nullptr;
}

const CUploadComponent* FindCharacterSet(const CUploadComponent& c, const ComponentList& list,
                                         const std::string& directory) {
  // The folder is found once; its files are read as its entries, never through joined text.
  const std::string folder = upload::NativeUploadPath(directory);
  std::uint8_t wanted = 0;
  // Only the name before the first ">" is read, or the whole text if there is none. If the folder
  // or that header cannot be read there is nothing to compare with, so no set is chosen.
  if (folder.empty() || !attributeOf(folder, c.fileList.substr(0, c.fileList.find('>')), wanted)) return nullptr;
  for (const CUploadComponent& r : list) {
    if (r.kind != 2) continue;
    std::uint8_t attribute = 0;
    // A set whose header cannot be read is passed over and the search goes on.
    if (attributeOf(folder, r.fileList, attribute) && attribute == wanted) return &r;
  }
  return nullptr;
}

std::string FindNewestLanguagePart(const ComponentList& list, const std::string& language) {
  const std::string y = LanguageByContainment(language);
  std::string best;
  int bestMinor = 0;
  int bestMajor = 0;
  for (const CUploadComponent& r : list) {
    // Each version part is compared by itself: after 2.10, 3.10 is taken but 3.5 is not, because
    // its minor 5 is below 10. On equal versions the later entry wins.
    if (r.kind == 8 && r.description == y && r.minorVersion >= bestMinor && r.majorVersion >= bestMajor) {
      best = r.fileList;
      bestMinor = r.minorVersion;
      bestMajor = r.majorVersion;
    }
  }
  return best;
}

// Takes the first interpreter in list order whose version parts both reach the component's, which
// need not be the newest: for 2.0, a 2.1 listed before a 3.0 is chosen.
const CUploadComponent* FindInterpreter(const CUploadComponent& c, const ComponentList& list) {
  const auto found = std::find_if(list.begin(), list.end(), [&](const CUploadComponent& r) {
    return r.kind == 7 && r.minorVersion >= c.minorVersion && r.majorVersion >= c.majorVersion;
  });
  return found == list.end() ? nullptr : &*found;
}

}  // namespace fenlo::wizard
