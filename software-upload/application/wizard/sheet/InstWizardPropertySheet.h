#pragma once
// CInstWizardPropertySheet: the install wizard of OstraE, OstraF and RemvoF. A dialog with a
// stack of pages and its own Back, Next, Finish and Cancel buttons, as the pages steer the
// flow themselves: the choice page, the software page and the summary page, and the seven
// directory pages that scan a folder, list what it holds and write their selection slot.
// The slots, the page sequence and its position are the flow's (wizard/WizardFlow.h); the
// transfer command reads the slots after Finish. Folders are made current in Fenlo's own
// current folder, never the process's; last folders go to the profile file per page and
// instrument class.

#include "platform/ui/Dialog.h"
#include "software-upload/application/sheets/CurrentFolder.h"
#include "software-upload/application/wizard/WizardFlow.h"

#include <map>
#include <memory>
#include <string>

class QPushButton;
class QStackedWidget;

namespace fenlo {

class CInstWizardPage;

class CInstWizardPropertySheet : public platform::ui::Dialog {
  Q_OBJECT

 public:
  // The result of a run that ended with Finish.
  static constexpr int kWizardFinish = 12325;
  enum WizardButton : int { kBack = 1, kNext = 2, kFinish = 4 };

  // folder: Fenlo's current folder; profileFile: the document's profile file; family: the
  // document's instrument family code.
  CInstWizardPropertySheet(CFenloCurrentFolder& folder, std::string profileFile, int family,
                           QWidget* parent = nullptr);
  ~CInstWizardPropertySheet() override;

  void SetFullWizard(int full) { fullWizard_ = full; }
  void SetInstrumentClass(const std::string& name) { instrumentClass_ = name; }
  // Makes the flow for the class; the pages are made each time the sheet runs.
  void AddWizardPages();

  // Runs the sheet: kWizardFinish after Finish, IDCANCEL otherwise.
  int DoModal() override;

  wizard::WizardFlow& Flow() { return *flow_; }
  const std::string& InstrumentClass() const { return instrumentClass_; }
  bool FullWizard() const { return fullWizard_ != 0; }
  int Family() const { return family_; }
  const std::string& ProfileFile() const { return profileFile_; }
  CFenloCurrentFolder& Folder() { return folder_; }

  // The page of that kind while the sheet runs, or nullptr (also when the sheet has none).
  CInstWizardPage* Page(wizard::WizardPage page) const;
  CInstWizardPage* ActivePage() const;
  // Shows the page and runs its activation (and, the first time, its initialisation).
  bool SetActivePage(wizard::WizardPage page);
  // Enables the buttons of the flags (kBack | kNext | kFinish).
  void SetWizardButtons(int flags);
  QPushButton* BackButton() const { return back_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* FinishButton() const;
  QPushButton* WizardCancelButton() const { return cancel_; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CFenloCurrentFolder& folder_;
  std::string profileFile_;
  int family_;
  int fullWizard_ = 1;
  std::string instrumentClass_;
  std::unique_ptr<wizard::WizardFlow> flow_;
  std::map<wizard::WizardPage, CInstWizardPage*> pages_;
  QStackedWidget* stack_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  // Finish and Cancel share the row of Back and Next, as in every wizard; the dialog's own
  // OK and Cancel box stays hidden.
  QPushButton* finish_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fenlo
