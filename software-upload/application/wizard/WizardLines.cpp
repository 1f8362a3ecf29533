/*
 * Builds the texts of the directory pages from a scanned component list and holds no state of its
 * own. FillComponentList gives each component its line for the page and language, and records it
 * in the component as well as in the returned list. FillLanguageCombo derives the selectable
 * languages from the same components and settles which one is current, so a page runs it first and
 * passes the result on to FillComponentList. OrderSpin works on plain lines and knows nothing of
 * components.
 */
#include "software-upload/application/wizard/WizardLines.h"

#include "platform/text/Gbk.h"
#include "software-upload/application/wizard/WizardFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace fenlo::wizard {

namespace {

using upload::CUploadComponent;

// The instrument classes whose boards take the calliper system image.
const char kCalliperClasses[] = "6, 7, 8";

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && platform::text::equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string version(const CUploadComponent& c) { return VersionText(c.majorVersion, c.minorVersion); }

// Only three descriptions get a wording of their own. Others, such as the "Ostra F" and "Remvo F"
// that ClassifyUploadFile assigns, fall through to the general line, for example "System Software
// (V2.05)".
std::string systemFirmwareLine(const CUploadComponent& c) {
  if (c.description == "small") return "System Software for small Boards (V" + version(c) + ")";
  if (c.description == "large") return "System Software for large Boards (V" + version(c) + ")";
  if (c.description == "calliper") {
    return std::string("System Software for Ostra class ") + kCalliperClasses + " (V" + version(c) + ")";
  }
  return "System Software (V" + version(c) + ")";
}

bool hasLanguagePart(const ComponentList& list, const std::string& description) {
  return std::any_of(list.begin(), list.end(),
                     [&](const CUploadComponent& c) { return c.kind == 1 && c.description == description; });
}

}  // namespace

std::string VersionText(int major, int minor) {
  char buffer[32];
  // %02d sets a least width, not a limit: minor 5 gives "05" and minor 120 stays "120". Two ints
  // take at most 11 characters each, so with the dot and the end mark 32 bytes are enough.
  std::snprintf(buffer, sizeof buffer, "%d.%02d", major, minor);
  return buffer;
}

std::vector<std::string> FillComponentList(LinePage page, ComponentList& list, const std::string& language,
                                           int family) {
  std::vector<std::string> lines;
  const std::string contained = LanguageByContainment(language);
  for (CUploadComponent& c : list) {
    std::string line;
    switch (page) {
      case LinePage::Edm:
      case LinePage::Krex:
      case LinePage::Sqr:
        line = c.description + " (V" + version(c) + ")";
        break;
      case LinePage::SystemFirmware:
        line = systemFirmwareLine(c);
        break;
      case LinePage::Language:
        // The test for empty lines lets the first match alone through, so the page shows one line
        // for the language however many components carry it. Family 1 also demands a kind 1
        // component of that description; the matching component itself may be of another kind.
        if (lines.empty() && c.description == contained && (family != 1 || hasLanguagePart(list, c.description))) {
          line = "System Language (" + c.description + " Version " + version(c) + ")";
        }
        break;
      case LinePage::Applications:
        // Kinds 3 and 4 are shown only if their text module is in exactly the chosen language.
        // Kind 7 below needs no text module and is listed in every language.
        if (c.kind == 3 || c.kind == 4) {
          const CUploadComponent* module = FindTextModule(c, language, list);
          if (module && module->description == LanguageByEquality(language)) {
            line = "Ostra-Application " + c.description + " (" + c.fileList + ") V" + version(c);
          }
        } else if (c.kind == 7) {
          line = c.description + " (V" + version(c) + ")";
        }
        break;
      case LinePage::Configuration:
        // A configuration without objects in the chosen language gets no line, while a parameter
        // file (kind 13) is listed whatever the language.
        if (c.kind == 10 && !CollectConfigurationObjects(c, language, list).empty()) {
          line = "Configuration: " + c.description + " (V" + version(c) + ")";
        } else if (c.kind == 13) {
          line = "Parameter file: " + c.fileList + " (V" + version(c) + ")";
        }
        break;
    }
    // Written even when empty, so that a line from an earlier call with another language does not
    // stay on the component.
    c.displayLine = line;
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

LanguageCombo FillLanguageCombo(LinePage page, const ComponentList& list, const std::string& language) {
  LanguageCombo combo;
  for (const CUploadComponent& c : list) {
    const bool comboKind = (page == LinePage::Language && c.kind == 1) ||
                           (page == LinePage::Applications && c.kind == 9) ||
                           (page == LinePage::Configuration && (c.kind == 1 || c.kind == 9));
    if (!comboKind) continue;
    // The comparison is by prefix because ARABIC is entered under two longer texts: a second
    // ARABIC component finds "ARABIC (arabic numbers)" and adds nothing.
    const bool listed = std::any_of(combo.entries.begin(), combo.entries.end(),
                                    [&](const std::string& e) { return startsWithNoCase(e, c.description); });
    if (listed) continue;
    if (c.description == "ARABIC") {
      combo.entries.push_back("ARABIC (arabic numbers)");
      combo.entries.push_back("ARABIC (indian numbers)");
    } else {
      combo.entries.push_back(c.description);
    }
  }
  if (combo.entries.empty()) {
    combo.language = "none";
    return combo;
  }
  // rfind from position 0 matches only at the start of an entry. The old text "ARABIC" thus
  // becomes "ARABIC (arabic numbers)", while a language that is no longer offered falls back to
  // the first entry.
  const auto kept = std::find_if(combo.entries.begin(), combo.entries.end(),
                                 [&](const std::string& e) { return e.rfind(language, 0) == 0; });
  combo.language = kept != combo.entries.end() ? *kept : combo.entries.front();
  return combo;
}

SpinResult OrderSpin(std::vector<std::string> lines, const std::vector<int>& selected, int step) {
  SpinResult result;
  // The index is checked against the lines as well as the number of selected rows, because it is
  // used below without a further check.
  if (selected.size() != 1 || selected.front() < 0 || selected.front() >= static_cast<int>(lines.size())) {
    result.lines = std::move(lines);
    result.selected = selected.size() == 1 ? selected.front() : -1;
    return result;
  }
  const int from = selected.front();
  const int last = static_cast<int>(lines.size()) - 1;
  // Clamping keeps the line in the list at both ends: with 3 lines, index 2 and step 1, the target
  // 3 becomes 2 and the order stays the same.
  const int target = std::clamp(step > 0 ? from + 1 : step < 0 ? from - 1 : 0, 0, last);
  std::string line = lines[from];
  lines.erase(lines.begin() + from);
  // The target counts positions after the removal, so it is also the final index. Moving A down in
  // A, B, C leaves B, C, and inserting at 1 gives B, A, C.
  lines.insert(lines.begin() + target, std::move(line));
  result.lines = std::move(lines);
  result.selected = target;
  return result;
}

}  // namespace fenlo::wizard
