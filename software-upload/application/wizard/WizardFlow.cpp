/*
 * Decides which wizard page comes next and keeps what each directory page chose. SoftwareNext
 * turns the selected flags into a page sequence, DirectoryNext stores a page's result in its slot
 * and steps forward, and Back steps back through the same sequence. Sequence and position are
 * shared by all three, so SoftwareNext has to run before the detail pages are walked; the system
 * firmware page sets up its own short sequence. Summary and FinishEnabled read only the slots.
 */
#include "software-upload/application/wizard/WizardFlow.h"

#include <utility>

namespace fenlo::wizard {

WizardFlow::WizardFlow(bool fullWizard, std::string instrumentClass)
    : fullWizard_(fullWizard), instrumentClass_(std::move(instrumentClass)) {}

// The result indexes the slot arrays, so a caller that may hold a page without a slot must check
// for -1 first, as DirectoryNext does.
int SlotOfPage(WizardPage page) {
  switch (page) {
    case WizardPage::Language: return kLanguageSlot;
    case WizardPage::Edm: return kEdmSlot;
    case WizardPage::Krex: return kKrexSlot;
    case WizardPage::Sqr: return kSqrSlot;
    case WizardPage::Applications: return kApplicationsSlot;
    case WizardPage::Configuration: return kConfigurationSlot;
    case WizardPage::SystemFirmware: return kSystemFirmwareSlot;
    default: return -1;
  }
}

// This is the order the pages are added in, not the order they are visited in; that comes from
// sequence.
std::vector<WizardPage> WizardFlow::Pages() const {
  if (!fullWizard_) return {WizardPage::SystemFirmware, WizardPage::Summary};
  std::vector<WizardPage> pages = {WizardPage::Choice, WizardPage::Krex};
  if (HasSqrPage()) pages.push_back(WizardPage::Sqr);
  pages.insert(pages.end(), {WizardPage::Configuration, WizardPage::Edm, WizardPage::Applications,
                             WizardPage::Software, WizardPage::SystemFirmware, WizardPage::Language,
                             WizardPage::Summary});
  return pages;
}

WizardPage WizardFlow::ChoiceNext(bool systemFirmware) const {
  return systemFirmware ? WizardPage::SystemFirmware : WizardPage::Software;
}

WizardPage WizardFlow::SoftwareNext() {
  static const WizardPage kDetailOrder[] = {WizardPage::Language, WizardPage::Edm, WizardPage::Krex,
                                            WizardPage::Sqr, WizardPage::Applications, WizardPage::Configuration};
  bool any = false;
  // Relies on the system firmware slot being the last one, so that the loop covers all the others.
  for (int slot = 0; slot < kSystemFirmwareSlot; ++slot) any = any || selected[slot] != 0;
  // Leaves before sequence and position are touched, so an empty choice keeps the former walk.
  if (!any) return WizardPage::Software;
  sequence = {WizardPage::Software};
  for (WizardPage page : kDetailOrder) {
    if (selected[SlotOfPage(page)] == 0) continue;
    if (page == WizardPage::Sqr && !HasSqrPage()) continue;  // its box is disabled there
    sequence.push_back(page);
  }
  sequence.push_back(WizardPage::Summary);
  // Position 0 is the software page itself. With language and Edm selected the sequence is
  // Software, Language, Edm, Summary, and Language is returned. Index 1 exists even if no detail
  // page was added, because Summary is always appended.
  position = 1;
  return sequence[1];
}

WizardPage WizardFlow::DirectoryNext(WizardPage page, std::string directory, std::string fileList,
                                     std::string summaryLine) {
  const int slot = SlotOfPage(page);
  // A page without a slot stores nothing and stays where it is.
  if (slot < 0) return page;
  directories[slot] = std::move(directory);
  fileLists[slot] = std::move(fileList);
  summaryLines[slot] = std::move(summaryLine);
  if (page == WizardPage::SystemFirmware) {
    sequence = {WizardPage::SystemFirmware, WizardPage::Summary};
    // Points at Summary, so that Back from there returns to the system firmware page.
    position = 1;
    return WizardPage::Summary;
  }
  // At the end of the sequence, or with none built yet, the page stays; its slot has been written
  // all the same.
  if (position + 1 >= static_cast<int>(sequence.size())) return page;
  return sequence[++position];
}

WizardPage WizardFlow::Back(WizardPage page) {
  // These two return to the choice page without moving position; both ways forward set it anew.
  if (page == WizardPage::SystemFirmware || page == WizardPage::Software) return WizardPage::Choice;
  // Keeps the index below within the sequence: after the decrement it lies between 0 and size - 1.
  if (position <= 0 || position > static_cast<int>(sequence.size())) return page;
  return sequence[--position];
}

std::string WizardFlow::Summary() const {
  static const int kSummaryOrder[] = {kSystemFirmwareSlot, kLanguageSlot, kEdmSlot, kKrexSlot,
                                      kSqrSlot, kApplicationsSlot, kConfigurationSlot};
  std::string text;
  for (int slot : kSummaryOrder) {
    // A selected slot whose page has not been completed still adds an empty line.
    if (selected[slot] != 0) text += summaryLines[slot] + "\r\n";
  }
  return text;
}

bool WizardFlow::FinishEnabled() const {
  for (int flag : selected) {
    if (flag != 0) return true;
  }
  return false;
}

}  // namespace fenlo::wizard
