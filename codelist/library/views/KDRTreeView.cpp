/*
 * Keeps a tree of code lists, layers, codes and attributes in step with the object manager and
 * picks the right-hand pane for the selected item. To fill an item, OnAddItems moves the manager's
 * current objects to the parent and lists the child names; the OnInsert methods then attach a
 * pane. A selection runs from OnItemSelected through SwitchView, which repoints the manager,
 * reloads the pane and shows it. The Add, Delete and Update item methods mirror model changes and
 * find their place through the manager's current names, so those must be set beforehand. Changes
 * made by the code itself run under Mute.
 */
#include "codelist/library/views/KDRTreeView.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/DlgImportCodelist.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRAttributeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRPrintView.h"
#include "codelist/library/views/KDRTreeMenus.h"
#include "codelist/library/views/LibraryBitmaps.h"
#include "maker/uxk002/PopUpMenu.h"
#include "platform/ui/MessageBoxType.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPrinter>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr unsigned IDS_ROOT = 61248;
// The code and attribute icons also serve the item types used when layers are hidden.
constexpr unsigned kCodelistIcon = 168, kLayerIcon = 137, kCodeIcon = 139, kAttributeIcon = 141;

QIcon iconOf(unsigned bitmapId) { return QIcon(kdr::loadBitmap(bitmapId)); }

// itemText and nameOf convert in opposite directions between the manager's strings and the
// widget's; a name must pass through the right one before it is compared or looked up.
QString itemText(const std::string& name) { return kdr::widgetText(name); }

// A null item gives an empty name, so callers can pass a parent that may not exist.
std::string nameOf(const QTreeWidgetItem* item) { return item ? kdr::engineText(item->text(0)) : std::string(); }

}  // namespace

// The menus must be registered before OnInitialUpdate builds the tree from its template. The event
// filter on the tree control is what lets eventFilter see the Tab key.
CKDRTreeView::CKDRTreeView(QWidget* parent) : CTreeViewEx(parent) {
  kdr::registerTreeMenus();
  GetTreeCtrl().installEventFilter(this);
  using platform::ui::CmdUI;
  // Commands without a state check of their own; a new one needs only a row here. Those whose
  // availability depends on the manager are bound singly below the loop.
  const std::pair<int, void (CKDRTreeView::*)()> commands[] = {
      {kdr::ID_CODELIST_ADD, &CKDRTreeView::OnAddCodelist},
      {kdr::ID_CODELIST_INSERT, &CKDRTreeView::OnInsertCodelist},
      {kdr::ID_CODELIST_DELETE, &CKDRTreeView::OnDeleteCodelist},
      {kdr::ID_CODELIST_PROPERTIES, &CKDRTreeView::OnPropertiesCodelist},
      {kdr::ID_LAYER_ADD, &CKDRTreeView::OnAddLayer},
      {kdr::ID_LAYER_INSERT, &CKDRTreeView::OnInsertLayer},
      {kdr::ID_LAYER_DELETE, &CKDRTreeView::OnDeleteLayer},
      {kdr::ID_LAYER_PROPERTIES, &CKDRTreeView::OnPropertiesLayer},
      {kdr::ID_CODE_ADD, &CKDRTreeView::OnAddCode},
      {kdr::ID_CODE_INSERT, &CKDRTreeView::OnInsertCode},
      {kdr::ID_CODE_DELETE, &CKDRTreeView::OnDeleteCode},
      {kdr::ID_CODE_PROPERTIES, &CKDRTreeView::OnPropertiesCode},
      {kdr::ID_ATTRIBUTE_ADD, &CKDRTreeView::OnAddAttribute},
      {kdr::ID_ATTRIBUTE_INSERT, &CKDRTreeView::OnInsertAttribute},
      {kdr::ID_ATTRIBUTE_DELETE, &CKDRTreeView::OnDeleteAttribute},
      {kdr::ID_ATTRIBUTE_PROPERTIES, &CKDRTreeView::OnPropertiesAttribute},
      {kdr::ID_CODELIST_EXPORT_IVRA, &CKDRTreeView::OnExportCodelistToIvra},
      {kdr::ID_CODELIST_IMPORT, &CKDRTreeView::OnImportCodelist},
  };
  // The editing commands are always enabled: the manager decides what happens.
  for (const auto& [id, handler] : commands) {
    // The init-capture copies the member pointer: a structured binding cannot be captured by its
    // plain name in C++17, and the table is gone once the constructor returns.
    OnCommand(id, [this, handler = handler] { (this->*handler)(); });
    OnUpdateCommand(id, [](CmdUI& ui) { ui.Enable(true); });
  }
  OnCommand(kdr::ID_DISPLAY_LAYER, [this] { OnDisplayLayer(); });
  OnUpdateCommand(kdr::ID_DISPLAY_LAYER, [this](CmdUI& ui) { OnChangeDisplayLayer(ui); });
  OnCommand(kdr::ID_SAVE, [this] { OnFileSave(); });
  OnUpdateCommand(kdr::ID_SAVE, [this](CmdUI& ui) { OnUpdateFileSave(ui); });
  OnCommand(kdr::ID_SAVE_AS, [this] { OnFileSaveAs(); });
  OnUpdateCommand(kdr::ID_SAVE_AS, [this](CmdUI& ui) { OnUpdateFileSaveAs(ui); });
  OnCommand(kdr::ID_SAVE_ALL, [this] { OnFileSaveAll(); });
  OnUpdateCommand(kdr::ID_SAVE_ALL, [this](CmdUI& ui) { OnUpdateFileSaveAll(ui); });
  OnCommand(kdr::ID_PRINT, [this] { OnFilePrint(); });
  OnUpdateCommand(kdr::ID_PRINT, [this](CmdUI& ui) { OnUpdateFilePrint(ui); });
  OnCommand(kdr::ID_PAGE_SETUP, [this] { OnPageSetup(); });
  OnCommand(kdr::ID_APP_EXIT, [this] { OnAppExit(); });
}

// The panes, the manager and the default values are not owned here, so they are only forgotten,
// not deleted.
CKDRTreeView::~CKDRTreeView() {
  views_.clear();
  manager_ = nullptr;
  defaults_ = nullptr;
}

// Returns the zero-based position of the pane in views_, or 0xFFFFFFFF if memory runs out. The
// constness is cast away because the tree later updates, shows and hides the pane.
unsigned CKDRTreeView::AddView(const platform::ui::View* pane) {
  try {
    views_.push_back(const_cast<platform::ui::View*>(pane));
  } catch (const std::bad_alloc&) {
    return 0xFFFFFFFFu;
  }
  return static_cast<unsigned>(views_.size() - 1);
}

// An index past the end is ignored. Erasing moves the later panes down by one: after removing 0
// from three panes, the former 1 is found at 0.
void CKDRTreeView::RemoveView(unsigned index) {
  if (index < views_.size()) views_.erase(views_.begin() + index);
}

// Only the address is kept, so the defaults must outlive their use by this view.
bool CKDRTreeView::TemplateCustomizing(const CKDRDefaultValues& defaults) {
  defaults_ = &defaults;
  return true;
}

// Null for an unknown index as well as for a registered view that is not a CKDRFormView.
CKDRFormView* CKDRTreeView::Pane(unsigned index) const { return dynamic_cast<CKDRFormView*>(GetView(index)); }

CKDRFormView* CKDRTreeView::CodelistPane() const { return GetView<CKDRCodelistView>(); }

// The address is looked up in views_ before dynamic_cast reads the object, so a pointer that is
// not registered is never dereferenced here.
bool CKDRTreeView::IsListPane(const platform::ui::View* pane) const {
  return pane && std::find(views_.begin(), views_.end(), pane) != views_.end() &&
         dynamic_cast<const CKDRFormView*>(pane) != nullptr;
}

// Without a manager the answer is 1, so name editing counts as on until the defaults can be read.
int CKDRTreeView::AttrNameEditOn() const {
  return manager_ ? manager_->GetDefVals().m_AttrNameEditOn.GetValue() : 1;
}

// ---------------------------------------------------------------------------------------
// Items and their panes.

QTreeWidgetItem* CKDRTreeView::RootItem() const { return GetItem(kdr::libraryText(IDS_ROOT), ItemRoot); }

// The item is searched by the current name at each call and not cached, because RedrawView
// replaces the items. Null means no manager, no current code list or no such item.
QTreeWidgetItem* CKDRTreeView::CodelistItem() const {
  if (!manager_) return nullptr;
  const std::string name = manager_->GetCurrentCodelist();
  return name.empty() ? nullptr : GetItem(itemText(name), ItemCodelist);
}

// The search is limited to the current code list's item, since another code list may have a layer
// of the same name.
QTreeWidgetItem* CKDRTreeView::LayerItem() const {
  QTreeWidgetItem* codelist = CodelistItem();
  const std::string name = manager_ ? manager_->GetCurrentLayer() : std::string();
  if (!codelist || name.empty()) return nullptr;
  return GetItem(itemText(name), ItemLayer, codelist);
}

// A code hangs under its layer when layers are shown and directly under the code list when they
// are not, with a different item type in each case. The tree must therefore have been built in the
// mode the manager reports now.
QTreeWidgetItem* CKDRTreeView::CodeItem(const std::string& code) const {
  if (code.empty() || !manager_) return nullptr;
  if (manager_->IsLayerViewEnabled()) {
    QTreeWidgetItem* layer = LayerItem();
    return layer ? GetItem(itemText(code), ItemCode, layer) : nullptr;
  }
  QTreeWidgetItem* codelist = CodelistItem();
  return codelist ? GetItem(itemText(code), ItemCodeNoLayer, codelist) : nullptr;
}

// The three id getters give kNoId when the current object has no item, for example because its
// parent has not been opened yet. Ids do not survive RedrawView, so they should not be kept across
// it.
std::uint32_t CKDRTreeView::GetCurrentCodelistId() {
  TreeItemData* data = GetItemData(CodelistItem());
  return data ? data->id : kNoId;
}

std::uint32_t CKDRTreeView::GetCurrentLayerId() {
  TreeItemData* data = GetItemData(LayerItem());
  return data ? data->id : kNoId;
}

std::uint32_t CKDRTreeView::GetCurrentCodeId() {
  TreeItemData* data = GetItemData(CodeItem(manager_ ? manager_->GetCurrentCode() : std::string()));
  return data ? data->id : kNoId;
}

// Reads the code list's row only to learn whether it can be read; the row itself is dropped. On
// failure the exception goes on to the caller if passOn is set, otherwise the pane is left as it
// was. A readable code list gets the layer pane, or the all-codes pane when layers are hidden.
void CKDRTreeView::ConnectCodelistPane(TreeItemData& data, bool passOn) {
  if (manager_) {
    try {
      CCLObjectManager::StringArray row;
      manager_->GetCodelistItem(manager_->GetCodelistIndex(nameOf(GetItem(data.id))), row);
    } catch (const CCLObjectException&) {
      if (passOn) throw;
      return;
    }
  }
  const bool layers = manager_ && manager_->IsLayerViewEnabled();
  data.pane = layers ? static_cast<platform::ui::View*>(GetView<CKDRLayerView>())
                     : static_cast<platform::ui::View*>(GetView<CKDRAllCodeView>());
}

// A code list can arrive here too, when AddChild is given no parent. Any other type is treated as
// the root, which shows the code-list pane.
void CKDRTreeView::OnInsertRootItem(unsigned type, TreeItemData& data) {
  if (type == ItemCodelist) {
    ConnectCodelistPane(data, false);
    return;
  }
  data.type = ItemRoot;
  data.pane = GetView<CKDRCodelistView>();
}

// Each item gets the pane that lists its children; an attribute has none and shares the pane of
// its code, so moving between the two keeps the same pane. Only the code-list case can pass on a
// CCLObjectException from the check, and AddChild catches it.
void CKDRTreeView::OnInsertChildItem(TreeItemData& data) {
  switch (data.type) {
    case ItemCodelist:
      ConnectCodelistPane(data, true);
      break;
    case ItemLayer:
      data.pane = GetView<CKDRCodeView>();
      break;
    case ItemCode:
    case ItemAttribute:
    case ItemCodeNoLayer:
    case ItemAttributeNoLayer:
      data.pane = GetView<CKDRAttributeView>();
      break;
    default:
      break;
  }
}

// Lists the codes of the manager's current layer, so the caller sets that first. An empty name is
// skipped in both lists, which keeps names and icons parallel.
void CKDRTreeView::AddCodesOf(QStringList& names, std::vector<QIcon>& icons) {
  for (unsigned i = 0; i < manager_->GetCountOfCode(); ++i) {
    const std::string code = manager_->GetCode(i);
    if (code.empty()) continue;
    names.push_back(itemText(code));
    icons.push_back(iconOf(kCodeIcon));
  }
}

// Works like AddCodesOf, for the attributes of the manager's current code.
void CKDRTreeView::AddAttributesOf(QStringList& names, std::vector<QIcon>& icons) {
  for (unsigned i = 0; i < manager_->GetCountOfAttribute(); ++i) {
    const std::string attribute = manager_->GetAttribute(i);
    if (attribute.empty()) continue;
    names.push_back(itemText(attribute));
    icons.push_back(iconOf(kAttributeIcon));
  }
}

// Supplies the children of one type for a parent item. The result is in names and icons; count
// stays 0. The manager's current objects are moved along the way and not put back, so a caller
// that needs them must save and restore them, as RedrawView does.
void CKDRTreeView::OnAddItems(unsigned childType, QStringList& names, std::vector<QIcon>& icons, int& count,
                              QTreeWidgetItem* parent) {
  count = 0;
  if (!manager_) return;
  const std::string parentName = nameOf(parent);
  switch (childType) {
    case ItemCodelist:
      for (unsigned i = 0; i < manager_->GetCountOfCodelist(); ++i) {
        const std::string name = manager_->GetCodelist(i);
        if (name.empty()) continue;
        manager_->SetCurrentCodelist(name);
        names.push_back(itemText(name));
        icons.push_back(iconOf(kCodelistIcon));
      }
      break;
    case ItemLayer:
      // The template offers both layers and bare codes under a code list. This test and its
      // opposite under ItemCodeNoLayer let just one of the two branches yield items.
      if (!manager_->IsLayerViewEnabled()) break;
      manager_->SetCurrentCodelist(parentName);
      for (unsigned i = 0; i < manager_->GetCountOfLayer(); ++i) {
        const std::string layer = manager_->GetLayer(i);
        if (layer.empty()) continue;
        names.push_back(itemText(layer));
        icons.push_back(iconOf(kLayerIcon));
      }
      break;
    case ItemCode:
      // Only the layer is set, so its code list has to be current already.
      manager_->SetCurrentLayer(parentName);
      AddCodesOf(names, icons);
      break;
    case ItemAttribute:
      manager_->SetCurrentCode(parentName);
      AddAttributesOf(names, icons);
      break;
    case ItemCodeNoLayer:
      if (manager_->IsLayerViewEnabled()) break;
      manager_->SetCurrentCodelist(parentName);
      // Codes of all named layers are joined into one flat list in layer order: layers with codes
      // A, B and then C give A, B, C. The last named layer is left current.
      for (unsigned i = 0; i < manager_->GetCountOfLayer(); ++i) {
        const std::string layer = manager_->GetLayer(i);
        if (layer.empty()) continue;
        manager_->SetCurrentLayer(layer);
        AddCodesOf(names, icons);
      }
      break;
    case ItemAttributeNoLayer: {
      // The code's layer is looked up in its own code list, whatever is current.
      if (parent && parent->parent()) manager_->SetCurrentCodelist(nameOf(parent->parent()));
      std::string layer;
      try {
        // This overload takes a code and returns the layer holding it, which is needed because the
        // tree has no layer item to read it from. If the lookup fails, an empty layer is set.
        layer = manager_->GetLayer(parentName);
      } catch (const CCLObjectException&) {
        layer.clear();
      }
      manager_->SetCurrentLayer(layer);
      manager_->SetCurrentCode(parentName);
      AddAttributesOf(names, icons);
      break;
    }
    default:
      break;
  }
}

// Adds one item for an object the model already has and connects its pane. A null result means the
// parent is still unfilled; adding there would leave it with this child alone and make it look
// filled.
QTreeWidgetItem* CKDRTreeView::AddChild(QTreeWidgetItem* parent, const std::string& name, unsigned type) {
  // An item not filled yet gets its children, the new one among them, when it is opened.
  if (parent && parent->childCount() == 0 &&
      parent->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator)
    return nullptr;
  // Indexed by item type, so the order must follow the template's type numbers: 3 and 5 are codes,
  // 4 and 6 attributes. Slot 0 has no icon.
  const unsigned icons[] = {0, kCodelistIcon, kLayerIcon, kCodeIcon, kAttributeIcon, kCodeIcon, kAttributeIcon};
  Mute mute(*this);
  QTreeWidgetItem* item = AddItem(parent, itemText(name), type, iconOf(icons[type]));
  // From now on the expand mark depends on real children. It also marks the parent as filled: if
  // its last child is deleted, the next AddChild does not mistake it for an unopened item.
  if (parent) parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  TreeItemData* data = GetItemData(item);
  if (parent) {
    try {
      OnInsertChildItem(*data);
    } catch (const CCLObjectException&) {
      // The item stays in the tree without a pane; selecting it still moves the manager but leaves
      // the right side as it is.
      data->pane = nullptr;
    }
  } else {
    OnInsertRootItem(type, *data);
  }
  return item;
}

// Changes only the text, so the item keeps its id, children and selection. Empty or equal names do
// nothing.
void CKDRTreeView::Rename(QTreeWidgetItem* item, const std::string& oldName, const std::string& newName) {
  if (!item || oldName.empty() || newName.empty() || oldName == newName) return;
  item->setText(0, itemText(newName));
}

// ---------------------------------------------------------------------------------------
// Mirroring the model.

void CKDRTreeView::AddCodelistItem(const std::string& name) {
  if (name.empty() || !manager_) return;
  // Made current first, so that the new code list is the one later layer and code calls look
  // under. This happens even if AddChild then adds no item.
  manager_->SetCurrentCodelist(name);
  AddChild(RootItem(), name, ItemCodelist);
}

void CKDRTreeView::DeleteCodelistItem(const std::string& name) {
  if (name.empty()) return;
  // Deleting the selected item makes Qt select another one; muted, that does not reach SwitchView
  // and repoint the manager.
  Mute mute(*this);
  DeleteItem(GetItem(itemText(name), ItemCodelist));
}

void CKDRTreeView::UpdateCodelistItem(const std::string& oldName, const std::string& newName) {
  if (oldName.empty()) return;
  Rename(GetItem(itemText(oldName), ItemCodelist), oldName, newName);
}

// The new layer goes under the current code list; without an item for that one, nothing is added.
void CKDRTreeView::AddLayerItem(const std::string& name) {
  if (name.empty()) return;
  if (QTreeWidgetItem* codelist = CodelistItem()) AddChild(codelist, name, ItemLayer);
}

void CKDRTreeView::DeleteLayerItem(const std::string& name) {
  QTreeWidgetItem* codelist = CodelistItem();
  if (name.empty() || !codelist) return;
  Mute mute(*this);
  DeleteItem(GetItem(itemText(name), ItemLayer, codelist));
}

void CKDRTreeView::UpdateLayerItem(const std::string& oldName, const std::string& newName) {
  QTreeWidgetItem* codelist = CodelistItem();
  if (oldName.empty() || !codelist) return;
  Rename(GetItem(itemText(oldName), ItemLayer, codelist), oldName, newName);
}

// A current layer is required even when layers are hidden, because in the model the code still
// belongs to one.
void CKDRTreeView::AddCodeItem(const std::string& code) {
  if (code.empty() || !manager_ || manager_->GetCurrentLayer().empty()) return;
  if (manager_->IsLayerViewEnabled()) {
    if (QTreeWidgetItem* layer = LayerItem()) AddChild(layer, code, ItemCode);
  } else if (QTreeWidgetItem* codelist = CodelistItem()) {
    AddChild(codelist, code, ItemCodeNoLayer);
  }
}

void CKDRTreeView::DeleteCodeItem(const std::string& code) {
  Mute mute(*this);
  DeleteItem(CodeItem(code));
}

void CKDRTreeView::UpdateCodeItem(const std::string& oldCode, const std::string& newCode) {
  Rename(CodeItem(oldCode), oldCode, newCode);
}

// An empty code stands for the manager's current code. The item type follows the layer mode, as
// later lookups search by type.
void CKDRTreeView::AddAttributeItem(const std::string& name, const std::string& code) {
  if (name.empty() || !manager_ || manager_->GetCurrentLayer().empty()) return;
  QTreeWidgetItem* codeItem = CodeItem(code.empty() ? manager_->GetCurrentCode() : code);
  if (!codeItem) return;
  AddChild(codeItem, name, manager_->IsLayerViewEnabled() ? ItemAttribute : ItemAttributeNoLayer);
}

// Unlike AddAttributeItem, this and UpdateAttributeItem work only under the current code, which
// must still be the attribute's own when they are called.
void CKDRTreeView::DeleteAttributeItem(const std::string& name) {
  QTreeWidgetItem* code = manager_ ? CodeItem(manager_->GetCurrentCode()) : nullptr;
  if (name.empty() || !code) return;
  Mute mute(*this);
  const unsigned type = manager_->IsLayerViewEnabled() ? ItemAttribute : ItemAttributeNoLayer;
  DeleteItem(GetItem(itemText(name), type, code));
}

void CKDRTreeView::UpdateAttributeItem(const std::string& oldName, const std::string& newName) {
  QTreeWidgetItem* code = manager_ ? CodeItem(manager_->GetCurrentCode()) : nullptr;
  if (oldName.empty() || !code) return;
  const unsigned type = manager_->IsLayerViewEnabled() ? ItemAttribute : ItemAttributeNoLayer;
  Rename(GetItem(itemText(oldName), type, code), oldName, newName);
}

// ---------------------------------------------------------------------------------------
// Selection and the right pane.

CKDRTreeView::ActiveElement CKDRTreeView::GetSelectedItem(std::string& text) const {
  QTreeWidgetItem* item = GetTreeCtrl().currentItem();
  text = nameOf(item);
  TreeItemData* data = GetItemData(item);
  if (!data) return AE_None;
  switch (data->type) {
    case ItemCodelist:
      if (!manager_) return AE_None;
      return manager_->IsLayerViewEnabled() ? AE_TreeCodelist : AE_TreeCodelistNoLayer;
    case ItemLayer:
      return AE_TreeLayer;
    case ItemCode:
    case ItemCodeNoLayer:
      return AE_TreeCode;
    case ItemAttribute:
    case ItemAttributeNoLayer:
      return AE_TreeAttribute;
    default:
      return AE_None;
  }
}

// Makes the objects along the new item's path current, containers first. The old state is saved
// beforehand so that SwitchView can restore it when this returns false.
bool CKDRTreeView::SetCLObjectManagerSettings(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
  TreeItemData* data = GetItemData(newItem);
  if (!data || !manager_) return false;
  manager_->SaveCurrentCLObject();
  QTreeWidgetItem* parent = newItem->parent();
  QTreeWidgetItem* grand = parent ? parent->parent() : nullptr;
  QTreeWidgetItem* great = grand ? grand->parent() : nullptr;
  // Finds the layer of a code within the current code list, so the code list must be set before it
  // is called; an unknown code gives an empty layer.
  auto layerOf = [this](const std::string& code) {
    try {
      return manager_->GetLayer(code);
    } catch (const CCLObjectException&) {
      return std::string();
    }
  };
  switch (data->type) {
    case ItemRoot:
      return true;
    case ItemCodelist:
      manager_->SetCurrentCodelist(nameOf(newItem));
      return true;
    case ItemLayer:
      manager_->SetCurrentCodelist(nameOf(parent));
      manager_->SetCurrentLayer(nameOf(newItem));
      return true;
    case ItemCode:
      manager_->SetCurrentCodelist(nameOf(grand));
      manager_->SetCurrentLayer(nameOf(parent));
      manager_->SetCurrentCode(nameOf(newItem));
      return true;
    case ItemAttribute:
      // Both attributes belong to the same code, whose attributes the pane already lists.
      // Returning false makes SwitchView restore the manager and skip the reload.
      if (oldItem && oldItem->parent() == parent) return false;
      manager_->SetCurrentCodelist(nameOf(great));
      manager_->SetCurrentLayer(nameOf(grand));
      manager_->SetCurrentCode(nameOf(parent));
      manager_->SetCurrentAttribute(nameOf(newItem));
      return true;
    case ItemCodeNoLayer:
      manager_->SetCurrentCodelist(nameOf(parent));
      manager_->SetCurrentLayer(layerOf(nameOf(newItem)));
      manager_->SetCurrentCode(nameOf(newItem));
      return true;
    case ItemAttributeNoLayer:
      if (oldItem && oldItem->parent() == parent) return false;
      manager_->SetCurrentCodelist(nameOf(grand));
      manager_->SetCurrentLayer(layerOf(nameOf(parent)));
      manager_->SetCurrentCode(nameOf(parent));
      manager_->SetCurrentAttribute(nameOf(newItem));
      return true;
    default:
      return false;
  }
}

// While muted_ is not 0 the change of item comes from the code, not the user, and is ignored.
void CKDRTreeView::OnItemSelected(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
  if (muted_ == 0) SwitchView(oldItem, newItem);
}

// Returns false when the switch was refused and the manager put back. The order matters: the old
// pane ends its editing, the manager moves, the new pane reads from it, and only then is the pane
// shown.
bool CKDRTreeView::SwitchView(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
  TreeItemData* data = GetItemData(newItem);
  if (!data) return false;
  auto* target = dynamic_cast<CKDRFormView*>(data->pane.data());
  const bool listPane = target && IsListPane(target);
  if (listPane) {
    if (auto* current = dynamic_cast<CKDRFormView*>(CurrentPane())) {
      try {
        // Done while the manager still points at the objects being edited; after the settings
        // change, the edit would meet those of the new item. A failure here does not stop the
        // switch.
        current->ReleaseEditMode();
      } catch (const CCLObjectException&) {
      }
      current->SetSuperiorId(CKDRFormView::kNoSuperior);
    }
  }
  if (!manager_) return false;
  if (!SetCLObjectManagerSettings(oldItem, newItem)) {
    if (manager_->IsCLObjectSaved()) manager_->RestoreCurrentCLObject();
    return false;
  }
  if (listPane) {
    try {
      target->UpdateSpreadSheet();
    } catch (const CCLObjectException&) {
      // The pane shows what it could read; the selection stands.
    }
  }
  // The new selection stands, so the state saved for a possible return is given up.
  manager_->DisableCLObjectSaved();
  if (data->pane) return CTreeViewEx::SwitchView(oldItem, newItem);
  return true;
}

// Shows a pane without touching the selection or the manager. Inside an explorer the explorer
// swaps it in and may refuse; otherwise the pane takes over the geometry of the one it hides.
// Asking for the pane already shown succeeds at once.
bool CKDRTreeView::SwitchView(const platform::ui::View* pane) {
  if (!pane) return false;
  auto* target = const_cast<platform::ui::View*>(pane);
  platform::ui::View* current = CurrentPane();
  if (current == target) return true;
  if (CExplorerView* explorer = GetExplorer()) {
    if (!explorer->SetRightPane(target)) return false;
  } else if (current) {
    current->hide();
    target->setGeometry(current->geometry());
    target->show();
  }
  ReportView(target);
  return true;
}

// Only reports the pane as current and does not show it. The selection is cleared under Mute so
// that this does not count as selecting an item.
void CKDRTreeView::SetCurrentView(const platform::ui::View* pane) {
  ReportView(const_cast<platform::ui::View*>(pane));
  Mute mute(*this);
  GetTreeCtrl().setCurrentItem(nullptr);
}

void CKDRTreeView::RedrawView() {
  if (!manager_) return;
  // Item ids change with a rebuild: each pane's superior item is found again by its path.
  using Path = std::vector<std::pair<unsigned, QString>>;
  // Lists type and text from the outermost item inwards, for example root, code list, layer, code.
  // Names alone would not do, as items of different types may share one.
  auto pathOf = [this](QTreeWidgetItem* item) {
    Path path;
    for (; item; item = item->parent()) path.insert(path.begin(), {GetItemData(item)->type, item->text(0)});
    return path;
  };
  std::vector<std::pair<CKDRFormView*, Path>> superiors;
  for (platform::ui::View* view : views_)
    if (auto* pane = dynamic_cast<CKDRFormView*>(view))
      if (QTreeWidgetItem* item = GetItem(pane->GetSuperiorId())) superiors.emplace_back(pane, pathOf(item));
  // Rebuilding runs OnAddItems, which moves the manager's current objects; they are restored at
  // the end, after the panes have their new ids.
  manager_->SaveCurrentCLObject();
  {
    Mute mute(*this);
    kdr::LibraryResources scope;
    RestoreIcons(false);
    RedrawTree(true, true, false);
  }
  for (const auto& [pane, path] : superiors) {
    QTreeWidgetItem* found = nullptr;
    for (const auto& [type, text] : path) {
      // The first step searches with no parent, each later one below the item just found. If any
      // step fails, for instance because a layer was deleted, the pane is left with no superior.
      found = GetItem(text, type, found);
      if (!found) break;
    }
    pane->SetSuperiorId(found ? GetItemData(found)->id : CKDRFormView::kNoSuperior);
  }
  manager_->RestoreCurrentCLObject();
}

void CKDRTreeView::SaveSpreadColWidthes() {
  if (auto* pane = GetView<CKDRCodelistView>()) pane->SaveColWidthes();
  if (auto* pane = GetView<CKDRLayerView>()) pane->SaveColWidthes();
  if (auto* pane = GetView<CKDRCodeView>()) pane->SaveColWidthes();
  if (auto* pane = GetView<CKDRAllCodeView>()) pane->SaveColWidthes();
  if (auto* pane = GetView<CKDRAttributeView>()) pane->SaveColWidthes();
}

// Prepares and builds the tree from its template. The build is muted, so no selection reaches
// SwitchView and the code-list pane has to be filled explicitly afterwards; if that read fails,
// the tree remains usable.
void CKDRTreeView::OnInitialUpdate() {
  StoreItemArrays(false);
  AllowEdit(false);
  AllowDelete(false);
  CTreeViewEx::OnInitialUpdate();
  ShowSelectionAlways(true);
  {
    Mute mute(*this);
    kdr::LibraryResources scope;
    InitTree(kTreeTemplate);
  }
  if (CKDRFormView* pane = CodelistPane()) {
    try {
      pane->UpdateSpreadSheet();
    } catch (const CCLObjectException&) {
    }
  }
}

// The Tab key press is consumed only if there is a right pane to receive the focus; otherwise it
// goes to the base class like other events. Shift+Tab arrives in Qt as Key_Backtab and is not
// handled here.
bool CKDRTreeView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &GetTreeCtrl() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
    // Tab moves into the pane on the right.
    const CKDRExplorerViewPort* port =
        manager_ ? manager_->GetInitKDRExplorerView().GetCKDRExplorerView() : nullptr;
    const auto* explorer = dynamic_cast<const CExplorerView*>(port);
    if (platform::ui::View* pane = explorer ? explorer->GetRightActivePane() : nullptr) {
      pane->activateWindow();
      pane->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return CTreeViewEx::eventFilter(watched, event);
}
