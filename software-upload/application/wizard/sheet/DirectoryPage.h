#pragma once
// The directory pages of the install wizard, one pattern for the seven: a folder (typed,
// restored from the profile file or chosen with the directory dialog) is made Fenlo's
// current folder and scanned off the window's thread (the search window shows each file and
// offers Cancel, which lists nothing), the page lists its lines (and, on three pages, the
// language combo), and Next writes the page's slot with the files of the selected lines. What differs
// per page is a row of data (kDirectoryPages): ids, texts, scan kind, profile section, slot,
// how many lines may be selected and how Next collects.

#include "software-upload/application/wizard/WizardLines.h"
#include "software-upload/application/wizard/WizardScan.h"
#include "software-upload/application/wizard/sheet/InstWizardPage.h"

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace fenlo {

// How Next on a page turns its selection into a slot.
enum class NextRule { SingleLine, Language, EveryLine };

struct DirectoryPageRow {
  wizard::WizardPage page;
  const char* caption;
  int editId;
  int listId;
  bool multiSelection;
  bool sorted;
  bool hasCombo;
  int scanKind;
  bool applications;
  wizard::LinePage lines;
  NextRule next;
  std::vector<const char*> instructions;
};

// The row of a directory page, or nullptr for the steering pages.
const DirectoryPageRow* DirectoryPageRowOf(wizard::WizardPage page);

class CInstWizardDirectoryPage : public CInstWizardPage {
  Q_OBJECT

 public:
  enum ControlId : int { kBrowse = 1181, kLanguageCombo = 1197, kOrderSpin = 1176 };

  CInstWizardDirectoryPage(CInstWizardPropertySheet& sheet, const DirectoryPageRow& row);

  void OnInitDialog() override;
  void OnSetActive() override;
  void OnWizardNext() override;
  void OnWizardBack() override;

  // The browse button: the directory dialog at the page's last folder, then one scan.
  void OnBrowse();
  // The spin beside the applications list (step +1 moves the selected line down).
  void OnOrderSpin(int step);

  QLineEdit* DirectoryEdit() const { return edit_; }
  QListWidget* List() const { return list_; }
  QComboBox* LanguageCombo() const { return combo_; }
  const wizard::ComponentList& Components() const { return components_; }
  // How many scans the page ran (each scan replaces the components).
  int ScanCount() const { return scans_; }
  // A scan runs (off the window's thread, the search window up).
  bool Scanning() const { return scanning_; }

 private:
  void OnDirectoryChange();
  // A typed folder the resolver refused (x\y beside x/y) is said, with why, once typing ends.
  void OnDirectoryTyped();
  void OnLanguageChange();
  void OnListSelChange();
  // Makes directory Fenlo's current folder; false when it cannot be entered.
  bool MakeCurrent(const std::string& directory);
  // Scans the directory text, fills combo and list.
  void Scan();
  void FillLanguageCombo();
  void FillComponentList();
  // A component line: shown as it reads, its own bytes beside it.
  void AddLine(const std::string& line);
  std::string LineAt(int row) const;
  // The last folder, kept through the one codec of stored paths: written so that it reads
  // back as the very folder scanned, read as the disk holds it ("None" when none is kept).
  void SaveLastDirectory();
  std::string ReadLastDirectory() const;
  // A folder as the edit shows it when the page puts it there.
  static QString ShownFolder(const std::string& directory);
  bool HasCurrentLine() const;
  std::vector<int> SelectedRows() const;
  int BackOnlyButtons() const;
  int ButtonsForSelection() const;

  const DirectoryPageRow& row_;
  QLineEdit* edit_ = nullptr;
  QListWidget* list_ = nullptr;
  QComboBox* combo_ = nullptr;
  QPushButton* browse_ = nullptr;
  QSpinBox* spin_ = nullptr;
  std::string directory_;        // the folder's bytes (drive form); the edit shows them
  std::string language_;         // GBK, the combo's text
  std::string lastScanned_;
  // The message the typed folder is refused with when the typing ends (id 0: none) and its
  // text: a folder holding ">", or why it names no single folder.
  struct TypedRefusal {
    unsigned id = 0;
    std::string text;
  };
  TypedRefusal typedRefusal_;
  wizard::ComponentList components_;
  int scans_ = 0;
  bool scanning_ = false;
};

}  // namespace fenlo
