#pragma once
// CKDRFormView: the base of every right-hand pane of the code-list explorer. It links the
// pane to the object manager and the template, keeps the peer views (the tree and the
// panes this one may switch to), the superior id and the spread flag, and gives every pane
// the file commands of the code-list program: save, save as, save all, print, page setup
// and exit, with the question whether to save before closing; and the pop-up menus and the
// switch from one pane to another.

#include "codelist/library/model/CLObjectManager.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPopUpMenu;
class CKDRTreeView;
class QPrinter;

// The kinds of the selected element the list views answer (the tree's enumeration).
enum KDRActiveElement {
  AE_None = -1,
  AE_ListCodelist = 6,
  AE_ListCodelistNoLayer = 7,
  AE_ListLayer = 8,
  AE_ListCode = 9,
  AE_ListAttribute = 10,
};

namespace kdr {
// Command ids of the panes (shared with the tree and the program's menus).
enum PaneCommand : int {
  ID_SAVE = 57603, ID_SAVE_AS = 57604, ID_PAGE_SETUP = 57605, ID_PRINT = 57607, ID_PRINT_DIRECT = 57608,
  ID_APP_EXIT = 57665, ID_SAVE_ALL = 32781,
  ID_LAYER_ADD = 41000, ID_LAYER_DELETE = 41001, ID_LAYER_TO_CODELIST = 41002, ID_LAYER_TO_CODE = 41003,
  ID_LAYER_PROPERTIES = 41004, ID_CODELIST_ADD = 41008, ID_CODELIST_DELETE = 41009,
  ID_CODELIST_TO_LAYER = 41010, ID_CODELIST_TO_CODE = 41011, ID_CODELIST_PROPERTIES = 41012,
  ID_CODE_INSERT = 41022, ID_LAYER_INSERT = 41023, ID_CODELIST_INSERT = 41024, ID_CODE_TO_CODELIST_HIDDEN = 41035,
  ID_CODELIST_TO_ALL_CODE = 41036, ID_CODELIST_EXPORT_IVRA = 41037, ID_CODE_TO_LAYER = 41045,
  ID_CODE_ADD = 41046, ID_CODE_DELETE = 41047, ID_CODE_PROPERTIES = 41048, ID_CODE_TO_CODELIST = 41049,
  ID_CODE_TO_INFO = 41050, ID_CODE_TO_ATTRIBUTE = 41051,
  ID_ATTRIBUTE_INSERT = 41020, ID_DISPLAY_LAYER = 41032, ID_CODELIST_IMPORT = 41038, ID_ATTRIBUTE_ADD = 41040,
  ID_ATTRIBUTE_PROPERTIES = 41042, ID_ATTRIBUTE_TO_CODE = 41043, ID_ATTRIBUTE_DELETE = 41044,
};
// The program's profile sections of the panes.
inline constexpr const char* kWidthSection = "KDRSpreadSheetWidthes";
inline constexpr const char* kSaveAsSection = "CDlgSaveAsCodelist";
inline constexpr const char* kSaveAsFolderEntry = "FolderName";
// The folder of a chosen path: the text before its last separator when that separator stands
// above position 0, else the whole path. A disk path (from "/") separates with "/" only; a
// drive path with "/" or "\".
std::string saveAsFolder(const std::string& path);
// The message for a chosen path (UTF-8) that code page 936 cannot hold: not saved, or, for
// a file to open, not opened.
void refuseUnstorablePath(const std::string& path, bool opening = false);
// The same for a path the library could not find again by its text: the platform's reason.
void refusePathText(const std::string& path, const std::string& refusal, bool opening = false);
// Asks "Delete %1 %2?" with the level's noun (string id) and the item's name (GBK).
int askDeleteItem(unsigned nounId, const std::string& name);
// The print job of a print command: the direct print (57608) goes to the printer a print-to
// command line names, made in commandLine; false (after the message) when there is none.
bool preparePrintJob(int commandId, platform::ui::PrintInfo& info, std::unique_ptr<QPrinter>& commandLine);
}  // namespace kdr

class CKDRFormView : public platform::ui::View {
  Q_OBJECT

 public:
  static constexpr std::uint32_t kNoSuperior = 0xFFFFFFFFu;

  explicit CKDRFormView(unsigned templateId, QWidget* parent = nullptr);
  ~CKDRFormView() override;
  unsigned GetTemplateId() const { return templateId_; }

  virtual void SaveColWidthes() = 0;
  virtual void SetPrinter(QPrinter* printer) = 0;
  virtual void PrintSpreadSheet() = 0;
  virtual bool TemplateCustomizing(const CKDRDefaultValues& defaults) = 0;
  virtual KDRActiveElement GetSelectedItem(std::string& name) const = 0;
  virtual void SetSpreadFlag(CCLObjectManager::SpreadFlags flag) { spreadFlag_ = flag; }
  CCLObjectManager::SpreadFlags GetSpreadFlag() const { return spreadFlag_; }
  virtual void AddCLObjectManager(CCLObjectManager& manager) { manager_ = &manager; }
  // Null until a manager is added.
  CCLObjectManager* GetCLObjectManager() const { return manager_; }
  const CKDRDefaultValues* GetKDRDefaultValues() const { return defaults_; }
  std::uint32_t& GetSuperiorId() { return superiorId_; }
  void SetSuperiorId(std::uint32_t id) { superiorId_ = id; }
  unsigned AddView(platform::ui::View* view);
  // 6 Yes, 7 No, 2 Cancel.
  virtual int SaveCodelistBeforeDestroyingWindow();
  // The first peer that is a T (or derived from it); null when none.
  template <typename T>
  T* GetView() const {
    for (platform::ui::View* view : views_)
      if (auto* match = dynamic_cast<T*>(view)) return match;
    return nullptr;
  }
  platform::ui::View* GetView(unsigned index) const { return index < views_.size() ? views_[index] : nullptr; }
  void RemoveView(unsigned index);
  unsigned GetCountOfView() const { return static_cast<unsigned>(views_.size()); }
  // 1 when every code list is stored afterwards, 0 otherwise.
  virtual int SaveAll();
  CKDRTreeView* GetKDRTreeView() const;
  virtual void ReleaseEditMode() = 0;
  virtual void UpdateSpreadSheet() = 0;
  // The pop-up menu of a right click at x, y twips of the grid.
  virtual void ShowMenu(unsigned menuId, long x, long y);
  // Makes view the visible right pane in this pane's place.
  virtual void SwitchView(platform::ui::View* view);
  virtual void TreatException(CUserException*) {}

  virtual void AddCodelistItem(const std::string&) {}
  virtual void AddLayerItem(const std::string&) {}
  virtual void AddCodeItem(const std::string&) {}
  virtual void AddAttributeItem(const std::string&) {}
  virtual void DeleteCodelistItem(const std::string&) {}
  virtual void DeleteLayerItem(const std::string&) {}
  virtual void DeleteCodeItem(const std::string&) {}
  virtual void DeleteAttributeItem(const std::string&) {}
  virtual void InsertCodelistItem() {}
  virtual void InsertLayerItem() {}
  virtual void InsertCodeItem() {}
  virtual void InsertAttributeItem() {}
  virtual void UpdateCodelistItem(const std::string&, const std::string&) {}
  virtual void UpdateLayerItem(const std::string&, const std::string&) {}
  virtual void UpdateCodeItem(const std::string&, const std::string&) {}
  virtual void UpdateAttributeItem(const std::string&, const std::string&) {}
  virtual void ProcessEnterKey() {}

  // Whether the pane may close (the framework's DestroyWindow question): saves as the user
  // answers; false keeps the window.
  virtual bool CanCloseWindow();

  // Whether Save (of the current list) and Save All have something to write: a change the list
  // holds, or a value still being typed into a cell, which the command commits before it saves.
  static bool SaveOffered(CCLObjectManager& manager);
  static bool SaveAllOffered(CCLObjectManager& manager);

  void OnFileSave();
  void OnFileSaveAs();
  void OnFileSaveAll();
  void OnPageSetup();
  void OnFilePrint(int commandId);
  void OnAppExit();
  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;

  // The printer a print-to command line names (the program sets it from its command line);
  // empty: the direct print goes to the application's printer.
  static void SetCommandLinePrinter(const std::string& printerName);
  static const std::string& GetCommandLinePrinter();

 protected:
  void SetKDRDefaultValues(const CKDRDefaultValues& defaults) { defaults_ = &defaults; }
  // Shows the menu at screenPoint; a test host may watch it.
  virtual void ActivateMenu(CPopUpMenu& menu, const QPoint& screenPoint);
  // The print dialog on the application's printer; false when the user cancels.
  virtual bool RunPrintDialog(QPrinter& printer);
  // The save dialog of Save As; the chosen path, empty on Cancel.
  virtual std::string AskSaveAsPath(const std::string& codelistName);
  // Sends close to the program's main window.
  virtual void CloseMainWindow();
  // The main steps of Save As for the current code list; false when the rename or the
  // storing failed, cancelled set when the dialog was cancelled.
  bool SaveCurrentAs(bool& cancelled, bool refreshPane);

 private:
  // The save question of closing and exit, in the program's language; Yes stores the column
  // widths. 6 Yes, 7 No, 2 Cancel.
  int AskSaveCodelist();
  unsigned templateId_;
  const CKDRDefaultValues* defaults_ = nullptr;
  CCLObjectManager* manager_ = nullptr;
  std::vector<platform::ui::View*> views_;
  std::uint32_t superiorId_ = kNoSuperior;
  CCLObjectManager::SpreadFlags spreadFlag_ = CCLObjectManager::SpreadNone;
};
