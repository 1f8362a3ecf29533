#pragma once
// What the install wizard's directory pages show: the line of each component per page, the
// entries of the language combo (a configuration gets a line only with objects in the
// language, an application only with its text module), and the order spin of the applications list. Plain C++, no Qt.

#include "software-upload/application/wizard/WizardScan.h"

#include <string>
#include <vector>

namespace fenlo::wizard {

// The directory pages, by the lines they show.
enum class LinePage { SystemFirmware, Language, Edm, Krex, Sqr, Applications, Configuration };

// "major.minor" with the minor as two digits ("2.05").
std::string VersionText(int major, int minor);

// The lines of the components, in component order, and each listed component's display
// line. A component without a line gets an empty display line. family: the document's
// instrument family code (1 for OstraF).
std::vector<std::string> FillComponentList(LinePage page, ComponentList& list, const std::string& language,
                                           int family);

// The language combo's entries for the page's combo kinds, and the language text afterwards
// ("none" when there is no entry; otherwise the first entry beginning with the old text, or
// else the first entry).
struct LanguageCombo {
  std::vector<std::string> entries;
  std::string language;
};
LanguageCombo FillLanguageCombo(LinePage page, const ComponentList& list, const std::string& language);

// Moves the one selected line of the applications list by a spin step; returns the lines
// unchanged (and index) when not exactly one line is selected. selected: the selected
// indices; the result's selected index is where the line went.
struct SpinResult {
  std::vector<std::string> lines;
  int selected = -1;
};
SpinResult OrderSpin(std::vector<std::string> lines, const std::vector<int>& selected, int step);

}  // namespace fenlo::wizard
