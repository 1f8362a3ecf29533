#pragma once
// CKDRTreeView: the left pane of the code-list explorer. One item per code list, under it
// its layers, codes and attributes (without the layer level when layers are hidden), built
// from the library's tree template (menu 216) and filled on demand from the object manager.
// Selecting an item makes its objects the manager's current ones and shows, on the right,
// the pane that lists its children. Every change made through the commands or the panes is
// mirrored into the tree by name. The tree carries the editing commands of every level
// (add, insert, delete, properties, "Display Layer"), the pop-up menus, and the file
// commands of the explorer (save, save as, save all, print, page setup, exit, interchange
// export and import) with the question before closing.

#include "maker/uxk002/ExplorerView.h"
#include "maker/uxk002/TreeViewEx.h"

#include <cstdint>
#include <string>
#include <vector>

class CCLObjectManager;
class CKDRDefaultValues;
class CKDRFormView;
class CPopUpMenu;

class CKDRTreeView : public CTreeViewEx {
  Q_OBJECT

 public:
  // The kind of the selected object of the tree (1 to 5) and of the list panes (6 to 10).
  enum ActiveElement {
    AE_None = -1,
    AE_TreeCodelist = 1,
    AE_TreeCodelistNoLayer = 2,
    AE_TreeLayer = 3,
    AE_TreeCode = 4,
    AE_TreeAttribute = 5,
    AE_ListCodelist = 6,
    AE_ListCodelistNoLayer = 7,
    AE_ListLayer = 8,
    AE_ListCode = 9,
    AE_ListAttribute = 10,
  };
  // Item types of the tree template.
  enum ItemType : unsigned {
    ItemRoot = 0, ItemCodelist = 1, ItemLayer = 2, ItemCode = 3, ItemAttribute = 4,
    ItemCodeNoLayer = 5, ItemAttributeNoLayer = 6,
  };
  static constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
  static constexpr unsigned kTreeTemplate = 216;

  explicit CKDRTreeView(QWidget* parent = nullptr);
  ~CKDRTreeView() override;

  // Wiring, once, by the explorer.
  virtual void AddCLObjectManager(CCLObjectManager& manager) { manager_ = &manager; }
  virtual CCLObjectManager* GetCLObjectManager() const { return manager_; }
  // The index of the pane; 0xFFFFFFFF when the list cannot grow.
  virtual unsigned AddView(const platform::ui::View* pane);
  virtual unsigned GetCountOfView() const { return static_cast<unsigned>(views_.size()); }
  virtual platform::ui::View* GetView(unsigned index) const { return index < views_.size() ? views_[index] : nullptr; }
  virtual void RemoveView(unsigned index);
  // The first pane that is a T or derived from one; null when none.
  template <typename T>
  T* GetView() const {
    for (platform::ui::View* view : views_)
      if (auto* match = dynamic_cast<T*>(view)) return match;
    return nullptr;
  }
  virtual bool TemplateCustomizing(const CKDRDefaultValues& defaults);
  const CKDRDefaultValues* GetKDRDefaultValues() const { return defaults_; }

  // Tree ids of the manager's current objects; 0xFFFFFFFF when not found.
  virtual std::uint32_t GetCurrentCodelistId();
  virtual std::uint32_t GetCurrentLayerId();
  virtual std::uint32_t GetCurrentCodeId();

  // Mirroring the model by name (engine text).
  virtual void AddCodelistItem(const std::string& name);
  virtual void DeleteCodelistItem(const std::string& name);
  virtual void UpdateCodelistItem(const std::string& oldName, const std::string& newName);
  virtual void AddLayerItem(const std::string& name);
  virtual void DeleteLayerItem(const std::string& name);
  virtual void UpdateLayerItem(const std::string& oldName, const std::string& newName);
  virtual void AddCodeItem(const std::string& code);
  virtual void DeleteCodeItem(const std::string& code);
  virtual void UpdateCodeItem(const std::string& oldCode, const std::string& newCode);
  // code empty: under the manager's current code.
  virtual void AddAttributeItem(const std::string& name, const std::string& code);
  virtual void DeleteAttributeItem(const std::string& name);
  virtual void UpdateAttributeItem(const std::string& oldName, const std::string& newName);

  // Selection and the right pane.
  virtual ActiveElement GetSelectedItem(std::string& text) const;
  virtual bool SetCLObjectManagerSettings(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem);
  bool SwitchView(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) override;
  virtual bool SwitchView(const platform::ui::View* pane);
  // The pane now shown on the right; the tree then has no selected item.
  virtual void SetCurrentView(const platform::ui::View* pane);
  // Rebuilds the tree from the object manager.
  virtual void RedrawView();
  // Every list view stores its column widths.
  virtual void SaveSpreadColWidthes();

  void OnInitialUpdate() override;

  // Editing commands (act on the manager's current objects).
  void OnAddCodelist();
  void OnInsertCodelist();
  void OnDeleteCodelist();
  void OnPropertiesCodelist();
  void OnAddLayer();
  void OnInsertLayer();
  void OnDeleteLayer();
  void OnPropertiesLayer();
  void OnAddCode();
  void OnInsertCode();
  void OnDeleteCode();
  void OnPropertiesCode();
  void OnAddAttribute();
  void OnInsertAttribute();
  void OnDeleteAttribute();
  void OnPropertiesAttribute();
  void OnDisplayLayer();
  void OnChangeDisplayLayer(platform::ui::CmdUI& ui);

  // File commands.
  void OnFileSave();
  void OnFileSaveAs();
  void OnFileSaveAll();
  void OnFilePrint();
  void OnPageSetup();
  void OnAppExit();
  // A failed export is reported (also when the program calls the handler itself).
  void OnExportCodelistToIvra();
  void OnImportCodelist();
  void OnUpdateFileSave(platform::ui::CmdUI& ui);
  void OnUpdateFileSaveAs(platform::ui::CmdUI& ui);
  void OnUpdateFileSaveAll(platform::ui::CmdUI& ui);
  void OnUpdateFilePrint(platform::ui::CmdUI& ui);

  // FALSE when saving failed or a new code list stayed unsaved.
  virtual bool SaveAll();
  // 6 Yes, 7 No, 2 Cancel.
  virtual int SaveCodelistBeforeDestroyingWindow();
  // Whether the window may close: asks and saves as the user answers.
  virtual bool DestroyWindow();
  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;

  // Single code-list mode: the code-list commands leave the tree's pop-up menu menuId.
  virtual void SwitchOffNewCodelists(CPopUpMenu& menu, unsigned menuId);

 protected:
  void OnAddItems(unsigned childType, QStringList& names, std::vector<QIcon>& icons, int& count,
                  QTreeWidgetItem* parent) override;
  void OnInsertRootItem(unsigned type, TreeItemData& data) override;
  void OnInsertChildItem(TreeItemData& data) override;
  void OnItemSelected(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) override;
  void OnItemRButtonClk(QTreeWidgetItem* item) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Shows a pop-up menu at screenPoint; a test host may watch it.
  virtual void ActivateMenu(CPopUpMenu& menu, const QPoint& screenPoint);
  // Runs the import dialog and loads what it imported as a new code list; the dialog (and
  // its temporary database) lives until the load is done.
  virtual void RunImport();

 private:
  // Selection changes the tree makes itself (mirroring, rebuilding) are no user selection.
  class Mute {
   public:
    explicit Mute(CKDRTreeView& tree) : tree_(tree) { ++tree_.muted_; }
    ~Mute() { --tree_.muted_; }
    Mute(const Mute&) = delete;
    Mute& operator=(const Mute&) = delete;

   private:
    CKDRTreeView& tree_;
  };
  enum Level { CodelistLevel, LayerLevel, CodeLevel, AttributeLevel };

  CKDRFormView* Pane(unsigned index) const;
  CKDRFormView* CodelistPane() const;
  bool IsListPane(const platform::ui::View* pane) const;
  QTreeWidgetItem* RootItem() const;
  QTreeWidgetItem* CodelistItem() const;
  QTreeWidgetItem* LayerItem() const;
  QTreeWidgetItem* CodeItem(const std::string& code) const;
  QTreeWidgetItem* AddChild(QTreeWidgetItem* parent, const std::string& name, unsigned type);
  void Rename(QTreeWidgetItem* item, const std::string& oldName, const std::string& newName);
  void ConnectCodelistPane(TreeItemData& data, bool passOn);
  void AddCodesOf(QStringList& names, std::vector<QIcon>& icons);
  void AddAttributesOf(QStringList& names, std::vector<QIcon>& icons);

  // The panes of a level that show the current parent.
  std::vector<CKDRFormView*> PanesShowingParent(Level level);
  // Runs the level's dialog on the current object; true on OK.
  bool RunDialog(Level level);
  void Add(Level level);
  void Insert(Level level);
  void Delete(Level level);
  void Properties(Level level);
  QTreeWidgetItem* InspectCurrentCodelistItem();
  QTreeWidgetItem* InspectCurrentLayerItem();
  QTreeWidgetItem* InspectCurrentCodeItem();
  void ToggleDisplayLayer();
  void ShowPaneInPlace(CKDRFormView* pane);
  int OpenMessageBox(unsigned textId, unsigned captionId, unsigned type);
  int AttrNameEditOn() const;

  const CKDRDefaultValues* defaults_ = nullptr;
  CCLObjectManager* manager_ = nullptr;
  std::vector<platform::ui::View*> views_;
  int muted_ = 0;
};
