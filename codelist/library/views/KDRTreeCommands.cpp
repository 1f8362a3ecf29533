// The tree's editing commands of the four levels, "Display Layer" and the pop-up menus.

#include "codelist/library/dialogs/DlgCode.h"
#include "codelist/library/dialogs/DlgLayer.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/dialogs/PSCodelist.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRAttributeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "maker/uxk002/PopUpMenu.h"
#include "platform/ui/MessageBoxType.h"

#include <QCursor>
#include <QTreeWidget>

#include <memory>

namespace {

// Indexed by the level, in the same order as currentName below: code list, layer, code, attribute.
constexpr unsigned IDS_NOUN[] = {61257, 61258, 61259, 61260};

// The selection a command's end comes back to is kept by name: deleting an object (the
// empty one of a cancelled add) clears the manager's put-aside objects.
struct Selection {
  std::string codelist, layer, code, attribute;
};

Selection currentSelection(const CCLObjectManager& manager) {
  return {manager.GetCurrentCodelist(), manager.GetCurrentLayer(), manager.GetCurrentCode(),
          manager.GetCurrentAttribute()};
}

// Sets the names from the outermost level inwards, so that each one is set with its parents
// already current.
void selectByName(CCLObjectManager& manager, const Selection& selection) {
  manager.SetCurrentCodelist(selection.codelist);
  manager.SetCurrentLayer(selection.layer);
  manager.SetCurrentCode(selection.code);
  manager.SetCurrentAttribute(selection.attribute);
}

// Puts the selection aside (the one a right click put aside, else the current one) and
// keeps the current one current.
Selection putAsideSelection(CCLObjectManager& manager) {
  // Example: B was right-clicked while A was selected, so B is current and A is put aside.
  // Restoring makes A current and lets its names be read, saving puts A aside again, and selecting
  // by name brings B back for the command to work on. The result is A. With nothing put aside, B
  // itself is saved and returned.
  const Selection current = currentSelection(manager);
  Selection aside = current;
  if (manager.IsCLObjectSaved()) {
    manager.RestoreCurrentCLObject();
    aside = currentSelection(manager);
  }
  manager.SaveCurrentCLObject();
  selectByName(manager, current);
  return aside;
}

void restoreSelection(CCLObjectManager& manager, const Selection& aside) {
  // The manager's own put-aside objects may have been cleared by a delete during the command, so
  // the names are set afterwards and decide what is current.
  manager.RestoreCurrentCLObject();
  selectByName(manager, aside);
}

// A selection put aside that is the renamed object, or lies inside it, names it by its old
// name: it takes the new one, so that the object stays current after its rename.
void followRename(Selection& aside, const Selection& renamedPath, int level, const std::string& renamed) {
  // The path has to match from the code list down to the renamed level, as equal names can occur
  // under different parents. Renaming layer L1 of X to L2 turns X/L1/C5 into X/L2/C5, while
  // X/L9/C5 and Y/L1/C5 stay as they are.
  std::string* names[] = {&aside.codelist, &aside.layer, &aside.code, &aside.attribute};
  const std::string* path[] = {&renamedPath.codelist, &renamedPath.layer, &renamedPath.code, &renamedPath.attribute};
  for (int i = 0; i <= level; ++i)
    if (*names[i] != *path[i]) return;
  *names[level] = renamed;
}

}  // namespace

// Collects the panes that list the siblings of the current object at this level, found by
// comparing the id of the pane's superior item with that of the current parent. Commands call it
// before they run the dialog or delete anything, and update the collected panes afterwards. The
// code list pane has no parent to compare and is taken whenever it exists.
std::vector<CKDRFormView*> CKDRTreeView::PanesShowingParent(Level level) {
  std::vector<CKDRFormView*> panes;
  auto showing = [&](CKDRFormView* pane, std::uint32_t id) {
    // Without the kNoId test, a missing parent would match a pane whose superior id is kNoId as
    // well.
    if (pane && id != kNoId && pane->GetSuperiorId() == id) panes.push_back(pane);
  };
  switch (level) {
    case CodelistLevel:
      if (CKDRFormView* pane = CodelistPane()) panes.push_back(pane);
      break;
    case LayerLevel:
      showing(GetView<CKDRLayerView>(), GetCurrentCodelistId());
      break;
    case CodeLevel:
      showing(GetView<CKDRCodeView>(), GetCurrentLayerId());
      // The all-codes pane hangs below the code list and not below a layer, so a code command can
      // have two panes to update.
      showing(GetView<CKDRAllCodeView>(), GetCurrentCodelistId());
      break;
    case AttributeLevel:
      showing(GetView<CKDRAttributeView>(), GetCurrentCodeId());
      break;
  }
  return panes;
}

// The dialogs get no object passed in: they work through the manager, so the caller must have made
// the right object current first. Anything but OK counts as a cancel.
bool CKDRTreeView::RunDialog(Level level) {
  switch (level) {
    case CodelistLevel:
      return std::make_unique<CPSCodelist>(*manager_, this)->DoModal() == platform::ui::IDOK;
    case LayerLevel:
      return std::make_unique<CDlgLayer>(*manager_, this)->DoModal() == platform::ui::IDOK;
    case CodeLevel:
      return std::make_unique<CDlgCode>(*manager_, this)->DoModal() == platform::ui::IDOK;
    case AttributeLevel:
      return std::make_unique<CPSAttribute>(*manager_, 0, this)->DoModal() == platform::ui::IDOK;
  }
  return false;
}

namespace {

std::string currentName(const CCLObjectManager& manager, int level) {
  switch (level) {
    case 0: return manager.GetCurrentCodelist();
    case 1: return manager.GetCurrentLayer();
    case 2: return manager.GetCurrentCode();
    default: return manager.GetCurrentAttribute();
  }
}

void deleteCurrent(CCLObjectManager& manager, int level) {
  switch (level) {
    case 0: manager.DeleteCurrentCodelist(); break;
    case 1: manager.DeleteCurrentLayer(); break;
    case 2: manager.DeleteCurrentCode(); break;
    default: manager.DeleteCurrentAttribute(); break;
  }
}

// The attribute's record read back after its sheet; false when it cannot be read.
bool readBackAttribute(CCLObjectManager& manager) {
  try {
    CCLObjectManager::StringArray row;
    // The row that is read is thrown away; only whether the reading throws matters.
    manager.GetAttributeItem(manager.GetAttributeIndex(manager.GetCurrentAttribute()), row);
    return true;
  } catch (const CCLObjectException&) {
    return false;
  }
}

}  // namespace

// Creates the new object first, with an empty name, makes it current and lets the dialog edit it.
// OK brings it into the tree and the panes under the name it then has; a cancel deletes it again.
// Every way out after the selection is put aside goes through restoreSelection.
void CKDRTreeView::Add(Level level) {
  if (!manager_) return;
  CCLObjectManager& manager = *manager_;
  if (level == CodelistLevel && !manager.CanAddCodelist()) return;
  const Selection aside = putAsideSelection(manager);
  std::string lastAttribute;
  try {
    // A code needs a layer to live in. If the current one is not available, the default layer is
    // used, and added first when the code list does not have it yet.
    if (level == CodeLevel && !manager.IsLayerAvailable(manager.GetCurrentLayer())) {
      if (!manager.IsLayerAvailable(kdr::STR_DEFAULT_LAYER)) manager.AddLayer(kdr::STR_DEFAULT_LAYER);
      manager.SetCurrentLayer(kdr::STR_DEFAULT_LAYER);
    }
    // Read before the empty attribute is added, while the last index still belongs to an existing
    // one. In an attribute-less code the name stays empty and the move below is skipped.
    if (level == AttributeLevel && manager.GetCountOfAttribute() > 0)
      lastAttribute = manager.GetAttribute(manager.GetCountOfAttribute() - 1);
    switch (level) {
      case CodelistLevel:
        manager.AddCodelist({});
        manager.SetCurrentCodelist({});
        break;
      case LayerLevel:
        manager.AddLayer({});
        manager.SetCurrentLayer({});
        break;
      case CodeLevel:
        manager.AddCode({}, nullptr);
        manager.SetCurrentCode({});
        break;
      case AttributeLevel:
        manager.AddAttribute({});
        manager.SetCurrentAttribute({});
        if (!lastAttribute.empty()) manager.MoveAttributeItem(lastAttribute, {});
        break;
    }
  } catch (const CCLObjectException& error) {
    // A code list that cannot be added is given up without a message; the other levels report the
    // error.
    if (level != CodelistLevel) error.ReportError();
    restoreSelection(manager, aside);
    return;
  }
  // Comes after the switch to the default layer, so the code pane is compared with the layer that
  // really receives the code.
  const std::vector<CKDRFormView*> panes = PanesShowingParent(level);
  if (RunDialog(level)) {
    if (level == AttributeLevel && !readBackAttribute(manager)) {
      restoreSelection(manager, aside);
      return;
    }
    // The object was created without a name, so its name is read only now, after the dialog.
    const std::string name = currentName(manager, level);
    switch (level) {
      case CodelistLevel: AddCodelistItem(name); break;
      case LayerLevel: AddLayerItem(name); break;
      case CodeLevel: AddCodeItem(name); break;
      case AttributeLevel: AddAttributeItem(name, {}); break;
    }
    for (CKDRFormView* pane : panes) {
      // Caught pane by pane, so that one which cannot take the new item does not keep the next
      // from being updated or the selection from being restored.
      try {
        switch (level) {
          case CodelistLevel: pane->AddCodelistItem(name); break;
          case LayerLevel: pane->AddLayerItem(name); break;
          case CodeLevel: pane->AddCodeItem(name); break;
          case AttributeLevel: pane->AddAttributeItem(name); break;
        }
      } catch (const CCLObjectException&) {
      }
    }
  } else {
    try {
      // After a cancel the empty object is still the current one, which is why deleting the
      // current object removes it.
      deleteCurrent(manager, level);
    } catch (const CCLObjectException&) {
    }
  }
  restoreSelection(manager, aside);
  // Redrawn after a cancel too: the default layer may have been added above, and no AddLayerItem
  // call was made for it.
  if (level == CodeLevel) RedrawView();
}

// Works like Add with an empty object and the dialog, but places the object by the one that is
// current. The tree gets no single item here; it is redrawn as a whole after OK. A failure to
// insert ends the command without a message at every level.
void CKDRTreeView::Insert(Level level) {
  if (!manager_) return;
  CCLObjectManager& manager = *manager_;
  if (level == CodelistLevel && !manager.CanInsertCodelist()) return;
  const Selection aside = putAsideSelection(manager);
  // Taken before the empty object becomes current, since it names the position of the insertion.
  const std::string anchor = currentName(manager, level);
  try {
    switch (level) {
      case CodelistLevel:
        manager.InsertCodelist({}, anchor);
        manager.SetCurrentCodelist({});
        manager.MoveCodelistItem(anchor, {});
        break;
      case LayerLevel:
        manager.InsertLayer({}, anchor);
        manager.SetCurrentLayer({});
        break;
      case CodeLevel:
        manager.InsertCode({}, anchor);
        manager.SetCurrentCode({});
        break;
      case AttributeLevel:
        manager.InsertAttribute({}, anchor);
        manager.SetCurrentAttribute({});
        manager.MoveAttributeItem(anchor, {});
        break;
    }
  } catch (const CCLObjectException&) {
    restoreSelection(manager, aside);
    return;
  }
  const std::vector<CKDRFormView*> panes = PanesShowingParent(level);
  if (RunDialog(level)) {
    // The panes' insert methods take no name, so they run while the new object is still current
    // and before the selection is restored.
    for (CKDRFormView* pane : panes) {
      try {
        switch (level) {
          case CodelistLevel: pane->InsertCodelistItem(); break;
          case LayerLevel: pane->InsertLayerItem(); break;
          case CodeLevel: pane->InsertCodeItem(); break;
          case AttributeLevel: pane->InsertAttributeItem(); break;
        }
      } catch (const CCLObjectException&) {
        // At code list level a pane's failure ends the command before the redraw; at the other
        // levels the next pane is tried.
        if (level == CodelistLevel) {
          restoreSelection(manager, aside);
          return;
        }
      }
    }
    restoreSelection(manager, aside);
    RedrawView();
    return;
  }
  try {
    deleteCurrent(manager, level);
  } catch (const CCLObjectException&) {
  }
  restoreSelection(manager, aside);
  if (level == CodeLevel) RedrawView();
}

QTreeWidgetItem* CKDRTreeView::InspectCurrentCodelistItem() {
  // What to show instead when a pane on the right shows something inside the current code
  // list: the root, or the code list that follows (null standing for the top level).
  QTreeWidgetItem* codelist = CodelistItem();
  // Null means that no pane has to change. Delete asks this before it deletes, while the items and
  // their parents can still be followed.
  if (!codelist) return nullptr;
  bool shown = false;
  for (platform::ui::View* view : views_) {
    auto* pane = dynamic_cast<CKDRFormView*>(view);
    if (!pane || pane == CodelistPane()) continue;
    // Climbs from the item a pane belongs to up to the top. A pane with the attributes of code C5
    // goes C5, its layer, the code list, and so counts as showing something inside it.
    for (QTreeWidgetItem* item = GetItem(pane->GetSuperiorId()); item && !shown; item = item->parent())
      shown = item == codelist;
  }
  if (!shown) return nullptr;
  if (QTreeWidgetItem* root = RootItem()) return root;
  // Code lists without a parent item are top-level items, so index and count come from the tree
  // itself in that case.
  QTreeWidgetItem* parent = codelist->parent();
  const int index = parent ? parent->indexOfChild(codelist) : GetTreeCtrl().indexOfTopLevelItem(codelist);
  const int count = parent ? parent->childCount() : GetTreeCtrl().topLevelItemCount();
  // With three code lists, deleting the one at index 1 shows the one at index 2. Deleting the last
  // finds no follower and returns the invisible root, which Delete takes as the sign to show the
  // code list pane.
  if (index + 1 < count) return parent ? parent->child(index + 1) : GetTreeCtrl().topLevelItem(index + 1);
  return GetTreeCtrl().invisibleRootItem();
}

QTreeWidgetItem* CKDRTreeView::InspectCurrentLayerItem() {
  QTreeWidgetItem* layer = LayerItem();
  if (!layer) return nullptr;
  auto* codes = GetView<CKDRCodeView>();
  auto* attributes = GetView<CKDRAttributeView>();
  // Either the code pane lists this layer's codes, or the attribute pane shows a code directly
  // below it. Both would lose their content with the layer, so its parent is shown instead.
  if (codes && GetItem(codes->GetSuperiorId()) == layer) return layer->parent();
  QTreeWidgetItem* shownCode = attributes ? GetItem(attributes->GetSuperiorId()) : nullptr;
  if (shownCode && shownCode->parent() == layer) return layer->parent();
  return nullptr;
}

QTreeWidgetItem* CKDRTreeView::InspectCurrentCodeItem() {
  QTreeWidgetItem* code = CodeItem(manager_->GetCurrentCode());
  auto* attributes = GetView<CKDRAttributeView>();
  // Only the attribute pane can show the inside of a code; if it shows this one, the code's parent
  // takes its place.
  if (code && attributes && GetItem(attributes->GetSuperiorId()) == code) return code->parent();
  return nullptr;
}

// Deletes from the model first, then from the tree, then from the panes, so a model that refuses
// leaves the display unchanged. What to show afterwards and which panes to update is worked out
// before the deletion, since both depend on the object and its tree item still being there.
void CKDRTreeView::Delete(Level level) {
  if (!manager_) return;
  CCLObjectManager& manager = *manager_;
  if (level == AttributeLevel && AttrNameEditOn() == 0) return;
  const std::string name = currentName(manager, level);
  // Asked before the selection is put aside, so a refusal has nothing to restore.
  if (kdr::askDeleteItem(IDS_NOUN[level], name) != platform::ui::IDOK) return;
  const Selection aside = putAsideSelection(manager);
  QTreeWidgetItem* show = nullptr;
  switch (level) {
    case CodelistLevel: show = InspectCurrentCodelistItem(); break;
    case LayerLevel: show = InspectCurrentLayerItem(); break;
    case CodeLevel: show = InspectCurrentCodeItem(); break;
    case AttributeLevel: break;
  }
  const std::vector<CKDRFormView*> panes = PanesShowingParent(level);
  try {
    deleteCurrent(manager, level);
    switch (level) {
      case CodelistLevel: DeleteCodelistItem(name); break;
      case LayerLevel: DeleteLayerItem(name); break;
      case CodeLevel: DeleteCodeItem(name); break;
      case AttributeLevel: DeleteAttributeItem(name); break;
    }
    for (CKDRFormView* pane : panes) {
      switch (level) {
        case CodelistLevel: pane->DeleteCodelistItem(name); break;
        case LayerLevel: pane->DeleteLayerItem(name); break;
        case CodeLevel: pane->DeleteCodeItem(name); break;
        case AttributeLevel: pane->DeleteAttributeItem(name); break;
      }
    }
    if (!show) {
      restoreSelection(manager, aside);
    } else if (show == GetTreeCtrl().invisibleRootItem()) {
      ShowPaneInPlace(CodelistPane());
      // The selection put aside is dropped instead of restored, as it may lie inside the code list
      // just deleted.
      manager.DisableCLObjectSaved();
    } else {
      {
        // The block ends the muting before SwitchView, which changes the pane explicitly for the
        // item selected here.
        Mute mute(*this);
        GetTreeCtrl().setCurrentItem(show);
      }
      SwitchView(nullptr, show);
    }
  } catch (const CCLObjectException&) {
    restoreSelection(manager, aside);
  }
}

void CKDRTreeView::Properties(Level level) {
  if (!manager_) return;
  CCLObjectManager& manager = *manager_;
  Selection aside = putAsideSelection(manager);
  // The path and the old name have to be kept before the dialog runs, because afterwards the
  // manager answers with the new name.
  const Selection renamedPath = currentSelection(manager);
  const std::string old = currentName(manager, level);
  const std::vector<CKDRFormView*> panes = PanesShowingParent(level);
  if (RunDialog(level)) {
    if (level == AttributeLevel && !readBackAttribute(manager)) {
      restoreSelection(manager, aside);
      return;
    }
    const std::string renamed = currentName(manager, level);
    // Must come before the restore at the end, which selects by name and would otherwise ask for
    // the old one. If the selection lies elsewhere, this changes nothing.
    followRename(aside, renamedPath, level, renamed);
    switch (level) {
      case CodelistLevel: UpdateCodelistItem(old, renamed); break;
      case LayerLevel: UpdateLayerItem(old, renamed); break;
      case CodeLevel: UpdateCodeItem(old, renamed); break;
      case AttributeLevel: UpdateAttributeItem(old, renamed); break;
    }
    for (CKDRFormView* pane : panes) {
      try {
        switch (level) {
          case CodelistLevel: pane->UpdateCodelistItem(old, renamed); break;
          case LayerLevel: pane->UpdateLayerItem(old, renamed); break;
          case CodeLevel: pane->UpdateCodeItem(old, renamed); break;
          case AttributeLevel: pane->UpdateAttributeItem(old, renamed); break;
        }
      } catch (const CCLObjectException&) {
      }
    }
  }
  restoreSelection(manager, aside);
}

// The handlers down to OnPropertiesAttribute only pick the level; the test for a manager is made
// in the four shared commands.
void CKDRTreeView::OnAddCodelist() { Add(CodelistLevel); }
void CKDRTreeView::OnInsertCodelist() { Insert(CodelistLevel); }
void CKDRTreeView::OnDeleteCodelist() { Delete(CodelistLevel); }
void CKDRTreeView::OnPropertiesCodelist() { Properties(CodelistLevel); }
void CKDRTreeView::OnAddLayer() { Add(LayerLevel); }
void CKDRTreeView::OnInsertLayer() { Insert(LayerLevel); }
void CKDRTreeView::OnDeleteLayer() { Delete(LayerLevel); }
void CKDRTreeView::OnPropertiesLayer() { Properties(LayerLevel); }
void CKDRTreeView::OnAddCode() { Add(CodeLevel); }
void CKDRTreeView::OnInsertCode() { Insert(CodeLevel); }
void CKDRTreeView::OnDeleteCode() { Delete(CodeLevel); }
void CKDRTreeView::OnPropertiesCode() { Properties(CodeLevel); }
void CKDRTreeView::OnAddAttribute() { Add(AttributeLevel); }
void CKDRTreeView::OnInsertAttribute() { Insert(AttributeLevel); }
void CKDRTreeView::OnDeleteAttribute() { Delete(AttributeLevel); }
void CKDRTreeView::OnPropertiesAttribute() { Properties(AttributeLevel); }

void CKDRTreeView::OnDisplayLayer() {
  // ToggleDisplayLayer uses the manager without a test of its own, so it is made here.
  if (manager_) ToggleDisplayLayer();
}

void CKDRTreeView::OnChangeDisplayLayer(platform::ui::CmdUI& ui) {
  ui.Enable(true);
  if (manager_) ui.SetCheck(manager_->IsLayerViewEnabled() ? 1 : 0);
}

void CKDRTreeView::ShowPaneInPlace(CKDRFormView* pane) {
  if (!pane) return;
  try {
    // Filled before it is shown. If the filling fails, the pane is switched to all the same, with
    // whatever it holds.
    pane->UpdateSpreadSheet();
  } catch (const CCLObjectException&) {
  }
  SwitchView(static_cast<const platform::ui::View*>(pane));
}

void CKDRTreeView::ToggleDisplayLayer() {
  // Switched first, so the tests below see the new state. With layers now off, the layer or code
  // pane gives way to the all-codes pane; with layers on, the all-codes pane gives way to the
  // layer pane. Another pane, such as the attributes, stays, and the tree is redrawn in each case.
  manager_->SwitchLayerView();
  manager_->RestoreCurrentCLObject();
  platform::ui::View* current = CurrentPane();
  if (!current) {
    RedrawView();
    return;
  }
  if (!manager_->IsLayerViewEnabled()) {
    if (current == GetView<CKDRLayerView>() || current == GetView<CKDRCodeView>())
      ShowPaneInPlace(GetView<CKDRAllCodeView>());
  } else if (current == GetView<CKDRAllCodeView>()) {
    ShowPaneInPlace(GetView<CKDRLayerView>());
  }
  RedrawView();
}

// In the single code list view, takes out of the pop-up menus the commands that would add, insert,
// delete or import a code list. The attribute, layer and code menus (150, 154, 158) are left
// alone. Menus 193 and 210, used for the root and the empty area, lose only add and import.
void CKDRTreeView::SwitchOffNewCodelists(CPopUpMenu& menu, unsigned menuId) {
  if (!manager_ || !manager_->GetInitKDRExplorerView().GetIsSingleCodelistView()) return;
  if (menuId == 150 || menuId == 154 || menuId == 158) return;
  if (menuId != 193 && menuId != 210) {
    menu.RemoveMenu(kdr::ID_CODELIST_INSERT);
    menu.RemoveMenu(kdr::ID_CODELIST_DELETE);
  }
  menu.RemoveMenu(kdr::ID_CODELIST_ADD);
  const auto& items = menu.Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i].id != kdr::ID_CODELIST_IMPORT) continue;
    // The entry before the import goes as well. Removing the higher index first keeps the lower
    // one valid: with the import at 4, entry 4 goes and then 3. The loop must stop here, as the
    // list it walks has changed.
    menu.RemoveMenuAt(i);
    if (i > 0) menu.RemoveMenuAt(i - 1);
    break;
  }
}

void CKDRTreeView::ActivateMenu(CPopUpMenu& menu, const QPoint& screenPoint) {
  menu.Activate(screenPoint, CPopUpMenu::TPM_RIGHTBUTTON);
}

void CKDRTreeView::OnItemRButtonClk(QTreeWidgetItem* item) {
  if (!manager_) return;
  // A selection still put aside from an earlier right click comes back first, so that this click
  // does not start from the object clicked before.
  if (manager_->IsCLObjectSaved()) manager_->RestoreCurrentCLObject();
  unsigned menuId = 0;
  TreeItemData* data = GetItemData(item);
  // No item data means a click outside the items: the current selection is put aside unchanged,
  // and the layer setting chooses between the two general menus.
  if (!data) {
    manager_->SaveCurrentCLObject();
    menuId = manager_->GetDefVals().m_LayerOn.GetValue() == 1 ? 193 : 210;
  } else {
    auto* pane = dynamic_cast<CKDRFormView*>(data->pane.data());
    if (pane && IsListPane(pane) && pane != CodelistPane()) {
      try {
        // Ends a cell edit in the clicked item's list pane before the manager's current objects
        // change below.
        pane->ReleaseEditMode();
      } catch (const CCLObjectException&) {
      }
    }
    SetCLObjectManagerSettings(nullptr, item);
    switch (data->type) {
      case ItemRoot: menuId = 193; break;
      case ItemCodelist: menuId = manager_->IsLayerViewEnabled() ? 179 : 187; break;
      case ItemLayer: menuId = 154; break;
      case ItemCode:
      case ItemCodeNoLayer: menuId = 158; break;
      default: menuId = 150; break;
    }
    Mute mute(*this);
    GetTreeCtrl().setCurrentItem(item);
  }
  CPopUpMenu menu;
  {
    // The library's resources are in force only while the menu is loaded.
    kdr::LibraryResources scope;
    menu.LoadMenuA(menuId);
  }
  menu.SetWindow(this);
  SwitchOffNewCodelists(menu, menuId);
  // With attribute editing off, the attribute menu loses add, insert and delete, and a separator
  // left at its top goes too. The code menu loses only its command for adding an attribute.
  if (AttrNameEditOn() == 0) {
    if (menuId == 150) {
      menu.RemoveMenu(kdr::ID_ATTRIBUTE_ADD);
      menu.RemoveMenu(kdr::ID_ATTRIBUTE_INSERT);
      menu.RemoveMenu(kdr::ID_ATTRIBUTE_DELETE);
      if (!menu.Items().empty() && menu.Items().front().separator()) menu.RemoveMenuAt(0);
    } else if (menuId == 158) {
      menu.RemoveMenu(kdr::ID_ATTRIBUTE_ADD);
    }
  }
  ActivateMenu(menu, QCursor::pos());
}
