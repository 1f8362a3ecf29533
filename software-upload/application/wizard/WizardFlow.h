#pragma once
// The install wizard's selection slots and page flow, without windows: which pages the sheet
// has, which page follows which on Next and Back, what the slots hold and what the summary
// shows. The Qt sheet and its pages drive it. Plain C++.

#include <array>
#include <string>
#include <vector>

namespace fenlo::wizard {

enum class WizardPage { Choice, Krex, Sqr, Configuration, Edm, Applications, Software, SystemFirmware, Language, Summary };

// Slot indices: the slot's position in the flag and string arrays.
enum Slot { kLanguageSlot, kEdmSlot, kKrexSlot, kSqrSlot, kApplicationsSlot, kConfigurationSlot, kSystemFirmwareSlot };
constexpr int kSlotCount = 7;

class WizardFlow {
 public:
  WizardFlow(bool fullWizard, std::string instrumentClass);

  // The pages of the sheet, in the order they are added; the first is shown first.
  std::vector<WizardPage> Pages() const;
  bool HasSqrPage() const { return instrumentClass_ == "OstraF"; }

  // Activations that change slots.
  void SystemFirmwareActivated() { selected[kSystemFirmwareSlot] = 1; }
  void SoftwareActivated() { selected[kSystemFirmwareSlot] = 0; }

  // Next on the choice page: the system firmware page or the software page.
  WizardPage ChoiceNext(bool systemFirmware) const;
  // Next on the software page: the first chosen page, or the software page when no slot of
  // 0 to 5 is selected.
  WizardPage SoftwareNext();
  // Next with a selection on a directory page: writes the slot and answers the next page.
  WizardPage DirectoryNext(WizardPage page, std::string directory, std::string fileList, std::string summaryLine);
  // Back on a page of the sequence (the system firmware and software pages go to the choice page).
  WizardPage Back(WizardPage page);

  // The summary page's text: the selected slots' lines, system firmware first.
  std::string Summary() const;
  bool FinishEnabled() const;

  std::array<int, kSlotCount> selected{};
  std::array<std::string, kSlotCount> directories;
  std::array<std::string, kSlotCount> fileLists;
  std::array<std::string, kSlotCount> summaryLines;
  std::vector<WizardPage> sequence;
  int position = 0;

 private:
  bool fullWizard_;
  std::string instrumentClass_;
};

// The slot a directory page writes, or -1 for the steering pages.
int SlotOfPage(WizardPage page);

}  // namespace fenlo::wizard
