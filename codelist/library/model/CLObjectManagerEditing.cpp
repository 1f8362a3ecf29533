// CCLObjectManager: edits of code lists, layers, codes and attributes, and fitting a code
// list to the template. Every refused edit leaves the model as it was.
#include "codelist/library/model/CLObjectManager.h"

#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/TextRules.h"
#include "platform/text/Gbk.h"

#include <memory>
#include <new>

namespace {

// The kind and an id travel in each refusal. In the edits below, id 100 goes with adding something
// under a name or code that is already taken, 120 with an object that could not be created or put
// into its list, and 200 with a template limit that is reached.
constexpr unsigned kCodelistKind = 1;
constexpr unsigned kLayerKind = 2;
constexpr unsigned kCodeKind = 3;
constexpr unsigned kAttributeKind = 4;

}  // namespace

// Used after attribute edits, because such an edit has to show on the code as well as on the list.
// Both pointers are dereferenced untested, so a caller must have made sure that there is a current
// list and a current code.
void CCLObjectManager::MarkCodeAndListChanged() {
  MarkChanged(currentCodelist_);
  currentCode_->SetState(CCode::Changed);
}

bool CCLObjectManager::CanAddCodelist() const {
  // In the single-list view the first list may be added (count 0), but a second one may not (count
  // 1). In the other view there is no such limit.
  return !(initExplorerView_.GetIsSingleCodelistView() && codelists_.Count() > 0);
}

bool CCLObjectManager::CanInsertCodelist() const { return CanAddCodelist(); }

// A new, empty code list under a name that may be added (a code-list name becomes a file
// name, so adding and inserting test it alike); out of memory clears the selection and is
// reported as (kind, 120, name).
std::unique_ptr<CCodelist> CCLObjectManager::NewCodelist(const std::string& name) {
  RefuseInvalidName(kCodelistKind, name);
  if (GetCodelistIndex(name) != kNotFound) ThrowCLObjectException(kCodelistKind, 100, name);
  try {
    // The id -1, the state New and the date -1.0 describe a list that was not stored yet. The
    // state matters later: DeleteCurrentCodelist keeps no deletion record for a list that is still
    // New.
    return std::make_unique<CCodelist>(this, name, -1, CCode::New, -1.0, std::string(), std::string());
  } catch (const std::bad_alloc& error) {
    ClearCurrentCLObject();
    ClearPreChoosenCLObject();
    TreatException(error);
    ThrowCLObjectException(kCodelistKind, 120, name);
  }
}

void CCLObjectManager::AddCodelist(std::string name) {
  // A second list in the single-list view is ignored without an exception, so a caller that must
  // know whether a list was added has to ask CanAddCodelist first.
  if (!CanAddCodelist()) return;
  std::unique_ptr<CCodelist> codelist = NewCodelist(name);
  if (!codelists_.Add(codelist.get(), listOwner_)) ThrowCLObjectException(kCodelistKind, 120, name);
  // The manager's list owns the object only once Add succeeded. Releasing it earlier would leak it
  // when Add fails, and not releasing it at all would delete a list that codelists_ still holds.
  // The other add and insert methods below hand over their objects in the same way.
  codelist.release();
  SetDocumentTitle(name);
}

void CCLObjectManager::InsertCodelist(std::string name, std::string before) {
  if (!CanInsertCodelist()) return;
  // Without a list to insert before, the new one is simply added. AddCodelist then does its own
  // name checks, so they are not made here first.
  if (before.empty()) {
    AddCodelist(name);
    return;
  }
  std::unique_ptr<CCodelist> codelist = NewCodelist(name);
  // The target is looked up after the new list was built. When it does not exist, the throw lets
  // the unique_ptr free the new list, and codelists_ stays as it was.
  const unsigned index = GetCodelistIndex(before);
  if (index == kNotFound) ThrowCLObjectException(kCodelistKind, 190, {});
  CCodelist* target = GetCodelistObject(index);
  if (target == nullptr) ThrowCLObjectException(kCodelistKind, 190, {});
  if (!codelists_.Insert(codelist.get(), target, listOwner_)) ThrowCLObjectException(kCodelistKind, 120, name);
  codelist.release();
}

void CCLObjectManager::CopyCurrentCodelist(std::string name) {
  if (!IsValid(currentCodelist_)) ThrowCLObjectException(kCodelistKind, 150, {});
  RefuseInvalidName(kCodelistKind, name);
  if (GetCodelistIndex(name) != kNotFound) ThrowCLObjectException(kCodelistKind, 100, name);
  std::unique_ptr<CCodelist> copy;
  try {
    // Clone hands back a raw pointer, which the unique_ptr takes over at once so that the throws
    // below cannot leak the copy.
    copy.reset(currentCodelist_->Clone());
  } catch (const std::bad_alloc& error) {
    ClearCurrentCLObject();
    ClearPreChoosenCLObject();
    TreatException(error);
    ThrowCLObjectException(kCodelistKind, 120, name);
  }
  if (!copy) ThrowCLObjectException(kCodelistKind, 120, name);
  // The copy must not pass for the stored original. It loses the id and the location, takes the
  // new name and becomes New, so deleting it before it is saved leaves no deletion record.
  copy->SetID(-1);
  copy->SetName(name);
  copy->SetState(CCode::New);
  copy->SetLocation({});
  if (!codelists_.Add(copy.get(), listOwner_)) ThrowCLObjectException(kCodelistKind, 120, name);
  copy.release();
  SetDocumentTitle(name);
}

void CCLObjectManager::DeleteCurrentCodelist() {
  if (!IsValid(currentCodelist_)) ThrowCLObjectException(kCodelistKind, 150, {});
  CCodelist* codelist = currentCodelist_;
  // Only a list that is not New leaves a record in deletedCodelists_. The record takes over id,
  // state, date, author, location and file data, but not the layers, which are not needed to
  // identify the stored list.
  if (codelist->GetStateValue() != CCode::New) {
    std::unique_ptr<CCodelist> record;
    try {
      record = std::make_unique<CCodelist>(this, codelist->GetName(), codelist->GetID(), codelist->GetStateValue(),
                                           codelist->GetDate(), codelist->GetAuthor(), codelist->GetLocation());
      record->SetFile(codelist->GetFile(), codelist->GetDiskFile(), codelist->GetFileStamp());
    } catch (const std::bad_alloc& error) {
      ClearCurrentCLObject();
      ClearPreChoosenCLObject();
      TreatException(error);
      ThrowCLObjectException(kCodelistKind, 150, {});
    }
    // The record is in place before the list itself is removed. If building or adding it fails,
    // the exception leaves the list in codelists_ and nothing is lost.
    if (!deletedCodelists_.Add(record.get(), listOwner_)) ThrowCLObjectException(kCodelistKind, 150, {});
    record.release();
  }
  // Remove only takes the list out, and the delete frees it. The current and pre-chosen pointers
  // may lead to the list or into its contents, so they are cleared straight afterwards.
  codelists_.Remove(codelist);
  delete codelist;
  ClearCurrentCLObject();
  ClearPreChoosenCLObject();
}

// Drops the list from the manager as DeleteCurrentCodelist does, but keeps no record in
// deletedCodelists_. Use it when a stored list is only to be closed, not noted as deleted.
void CCLObjectManager::RemoveCurrentCodelist() {
  if (!IsValid(currentCodelist_)) ThrowCLObjectException(kCodelistKind, 150, {});
  CCodelist* codelist = currentCodelist_;
  codelists_.Remove(codelist);
  delete codelist;
  ClearCurrentCLObject();
  ClearPreChoosenCLObject();
}

// Despite the name no list changes its place: the target takes over the author of the source, and
// the source stays as it is. Both names must belong to held lists, otherwise nothing is changed
// and 190 is thrown.
void CCLObjectManager::MoveCodelistItem(std::string from, std::string to) {
  const unsigned source = GetCodelistIndex(from);
  const unsigned target = GetCodelistIndex(to);
  CCodelist* src = source == kNotFound ? nullptr : GetCodelistObject(source);
  CCodelist* dst = target == kNotFound ? nullptr : GetCodelistObject(target);
  if (src == nullptr || dst == nullptr) ThrowCLObjectException(kCodelistKind, 190, {});
  // Equal authors end the call here, so that the target is not marked changed for nothing. This
  // also covers from and to naming the same list.
  if (dst->GetAuthor() == src->GetAuthor()) return;
  dst->SetAuthor(src->GetAuthor());
  MarkChanged(dst);
}

void CCLObjectManager::UpdateCurrentCodelist(std::string name) {
  RefuseInvalidName(kCodelistKind, name);
  // The index decides between three cases. A name no list holds renames the current list, the
  // current list's own name changes nothing, and a name that another list holds is refused with
  // 140.
  const unsigned index = GetCodelistIndex(name);
  if (index == kNotFound) {
    if (IsValid(currentCodelist_)) {
      // A list the user renames goes to a file of its new name; its old file stays, and is
      // the list's own again when the list takes back its name.
      currentCodelist_->Rename(name);
      MarkChanged(currentCodelist_);
    }
    SetDocumentTitle(name);
    return;
  }
  if (GetCodelistObject(index) != currentCodelist_ || !IsValid(currentCodelist_))
    ThrowCLObjectException(kCodelistKind, 140, name);
}

void CCLObjectManager::UpdateCurrentCodelistAuthor(std::string author) {
  if (!IsValid(currentCodelist_)) return;
  RefuseUnstorable(kCodelistKind, author, kdr::kStoredNameBytes);
  currentCodelist_->SetAuthor(author);
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::UpdateCurrentCodelistDBName(std::string location) {
  if (!IsValid(currentCodelist_)) return;
  // The location is taken as given, without the length check that the author gets above.
  currentCodelist_->SetLocation(location);
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::AddLayer(std::string name) {
  // The limit comes from the template and is tested before the new layer exists. With a maximum of
  // 3, the third layer is still accepted (2 >= 3 is false) and the fourth is refused (3 >= 3).
  if (GetCountOfLayer() >= static_cast<unsigned>(defVals_.m_LayerMaxCount.GetValue()))
    ThrowCLObjectException(kLayerKind, 200, name);
  if (!IsValid(currentCodelist_)) return;
  RefuseUnstorable(kLayerKind, name, kdr::kStoredNameBytes);
  if (currentCodelist_->FindLayer(name) != nullptr) ThrowCLObjectException(kLayerKind, 100, name);
  auto layer = std::make_unique<CLayer>(this, name, -1);
  if (!currentCodelist_->AddLayer(layer.get())) ThrowCLObjectException(kLayerKind, 120, name);
  layer.release();
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::InsertLayer(std::string name, std::string before) {
  if (!IsValid(currentCodelist_)) return;
  RefuseUnstorable(kLayerKind, name, kdr::kStoredNameBytes);
  if (currentCodelist_->FindLayer(name) != nullptr) ThrowCLObjectException(kLayerKind, 100, name);
  auto layer = std::make_unique<CLayer>(this);
  layer->SetName(name);
  // The target is null both for an empty before and for a name that no layer has. InsertLayer of
  // the code list gets that null and decides on the place, so an unknown name is not refused here.
  CLayer* target = before.empty() ? nullptr : currentCodelist_->FindLayer(before);
  if (!currentCodelist_->InsertLayer(layer.get(), target)) ThrowCLObjectException(kLayerKind, 120, name);
  layer.release();
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::DeleteCurrentLayer() {
  if (!IsValid(currentLayer_) || !IsValid(currentCodelist_)) ThrowCLObjectException(kCodelistKind, 150, {});
  // A failed removal throws before the delete, so the layer stays owned by its list and the
  // pointers stay usable.
  if (!currentCodelist_->RemoveLayer(currentLayer_)) ThrowCLObjectException(kCodelistKind, 150, {});
  delete currentLayer_;
  // The current code and attribute are reached through the current layer and would dangle after
  // the delete. They are reset together with the pre-chosen pointers, while the current code list
  // stays selected.
  currentLayer_ = nullptr;
  currentCode_ = nullptr;
  currentAttribute_ = nullptr;
  preChosenLayer_ = nullptr;
  preChosenCode_ = nullptr;
  preChosenAttribute_ = nullptr;
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::UpdateCurrentLayer(std::string name) {
  if (!IsValid(currentLayer_) || !IsValid(currentCodelist_)) ThrowCLObjectException(kLayerKind, 140, name);
  if (currentCodelist_->FindLayer(name) != nullptr) ThrowCLObjectException(kLayerKind, 140, name);
  RefuseUnstorable(kLayerKind, name, kdr::kStoredNameBytes);
  currentLayer_->SetName(name);
  MarkChanged(currentCodelist_);
}

CCode* CCLObjectManager::AddThematicalCode(const std::string& codeText) {
  if (!IsValid(currentCodelist_) || !IsValid(currentLayer_)) return nullptr;
  // The search covers the whole code list, not just the current layer, so one code text cannot be
  // added to two layers of the same list.
  if (currentCodelist_->FindCode(codeText) != nullptr) ThrowCLObjectException(kCodeKind, 100, codeText);
  auto code = std::make_unique<CCode>(this, codeText, std::string(), -1, CCode::New);
  if (!currentLayer_->AddCode(code.get())) ThrowCLObjectException(kCodeKind, 120, codeText);
  return code.release();
}

void CCLObjectManager::AddCode(std::string codeText, StringArray* addedAttributes) {
  if (!IsValid(currentCodelist_)) return;
  if (GetCountOfCode() >= static_cast<unsigned>(defVals_.m_CodeMaxCount.GetValue()))
    ThrowCLObjectException(kCodeKind, 200, codeText);
  RefuseUnstorable(kCodeKind, codeText, kdr::kStoredCodeBytes);
  CCode* code = AddThematicalCode(codeText);
  // The new code gets the template's default attributes. The code pointer is null when no layer is
  // current, and AddAttributeAutomatically then adds nothing.
  AddAttributeAutomatically(code, addedAttributes);
  MarkChanged(currentCodelist_);
}

CCode* CCLObjectManager::InsertThematicalCode(const std::string& codeText, const std::string& before) {
  if (!IsValid(currentCodelist_) || !IsValid(currentLayer_)) return nullptr;
  if (currentCodelist_->FindCode(codeText) != nullptr) ThrowCLObjectException(kCodeKind, 100, codeText);
  auto code = std::make_unique<CCode>(this);
  code->SetCodeText(codeText);
  // An unknown before gives a null target, which is passed on. If the layer cannot insert the
  // code, the exception names before and not the new code.
  CCode* target = currentCodelist_->FindCode(before);
  if (!currentLayer_->InsertCode(code.get(), target)) ThrowCLObjectException(kCodeKind, 170, before);
  return code.release();
}

void CCLObjectManager::InsertCode(std::string codeText, std::string before) {
  if (!IsValid(currentCodelist_)) return;
  RefuseUnstorable(kCodeKind, codeText, kdr::kStoredCodeBytes);
  CCode* code = InsertThematicalCode(codeText, before);
  AddAttributeAutomatically(code, nullptr);
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::DeleteCurrentCode() {
  // Without a valid selection the command ends silently: CUserException carries no message, unlike
  // the object exceptions used for the other refusals.
  if (!IsValid(currentCode_) || !IsValid(currentLayer_) || !IsValid(currentCodelist_)) throw CUserException();
  if (!currentLayer_->RemoveCode(currentCode_)) ThrowCLObjectException(kCodeKind, 190, {});
  delete currentCode_;
  currentCode_ = nullptr;
  currentAttribute_ = nullptr;
  preChosenCode_ = nullptr;
  preChosenAttribute_ = nullptr;
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::UpdateCurrentCode(std::string& codeText) {
  if (!CurrentCodeReady()) ThrowCLObjectException(kCodeKind, 190, {});
  const CCode* found = currentCodelist_->FindCode(codeText);
  // The search may find the current code itself. That means the text did not change, so the call
  // ends without marking the list changed. Any other code found has the text already, and the edit
  // is refused.
  if (found == currentCode_) return;
  if (found != nullptr) ThrowCLObjectException(kCodeKind, 190, {});
  RefuseUnstorable(kCodeKind, codeText, kdr::kStoredCodeBytes);
  currentCode_->SetCodeText(codeText);
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::UpdateCurrentCodeName(std::string& name) {
  if (!CurrentCodeReady()) ThrowCLObjectException(kCodeKind, 190, {});
  RefuseUnstorable(kCodeKind, name, kdr::kStoredNameBytes);
  currentCode_->SetName(name);
  MarkChanged(currentCodelist_);
}

// The parameter goes both ways. On success it returns the normalized key that was stored, and on a
// refusal it is set back to the short cut the code already has. A caller can therefore show its
// value in either case, and no exception tells of the refusal.
void CCLObjectManager::UpdateCurrentCodeShortCut(std::string& shortCut) {
  if (!CurrentCodeReady()) ThrowCLObjectException(kCodeKind, 190, {});
  const std::string key = kdr::normalizeShortCut(shortCut);
  // Only no short cut or a key number 0 to 99 can be stored; anything else is refused as
  // a taken key is.
  if (kdr::isAllowedShortCut(key) && currentCodelist_->IsShortCutUnique(key)) {
    currentCode_->SetShortCut(key);
    shortCut = key;
    MarkChanged(currentCodelist_);
    return;
  }
  shortCut = currentCode_->GetShortCut();
}

void CCLObjectManager::UpdateCurrentCodeObjectType(std::string& text) {
  if (!CurrentCodeReady()) ThrowCLObjectException(kCodeKind, 190, {});
  currentCode_->SetObjectType(text);
  MarkChanged(currentCodelist_);
}

void CCLObjectManager::AddAttribute(std::string name) {
  if (!CurrentCodeReady()) ThrowCLObjectException(kAttributeKind, 190, {});
  AddAttribute(name, currentCodelist_, currentCode_);
}

// Takes the list and the code as parameters because AdaptCodelistToTemplate works on codes that
// are not current. All refusals come before the attribute is created, so a refused call changes
// neither the code nor the list.
void CCLObjectManager::AddAttribute(const std::string& name, CCodelist* codelist, CCode* code) {
  if (!IsValid(codelist) || !IsValid(code)) ThrowCLObjectException(kAttributeKind, 190, {});
  if (code->GetAttributeCount() >= static_cast<unsigned>(defVals_.m_AttrMaxCount.GetValue()))
    ThrowCLObjectException(kAttributeKind, 200, name);
  RefuseUnstorable(kAttributeKind, name, kdr::kStoredNameBytes);
  if (code->FindAttribute(name) != nullptr) ThrowCLObjectException(kAttributeKind, 100, name);
  auto attribute = std::make_unique<CAttribute>(this);
  attribute->SetName(name);
  if (!code->AddAttribute(attribute.get())) ThrowCLObjectException(kAttributeKind, 120, name);
  attribute.release();
  MarkChanged(codelist);
  code->SetState(CCode::Changed);
}

void CCLObjectManager::InsertAttribute(std::string name, std::string before) {
  if (!CurrentCodeReady()) return;
  RefuseUnstorable(kAttributeKind, name, kdr::kStoredNameBytes);
  if (currentCode_->FindAttribute(name) != nullptr) ThrowCLObjectException(kAttributeKind, 100, name);
  auto attribute = std::make_unique<CAttribute>(this);
  attribute->SetName(name);
  CAttribute* target = currentCode_->FindAttribute(before);
  if (!currentCode_->InsertAttribute(attribute.get(), target)) ThrowCLObjectException(kAttributeKind, 120, name);
  attribute.release();
  MarkCodeAndListChanged();
}

void CCLObjectManager::DeleteCurrentAttribute() {
  if (!CurrentAttributeReady()) ThrowCLObjectException(kAttributeKind, 190, {});
  if (!currentCode_->RemoveAttribute(currentAttribute_)) ThrowCLObjectException(kAttributeKind, 190, {});
  delete currentAttribute_;
  currentAttribute_ = nullptr;
  preChosenAttribute_ = nullptr;
  MarkCodeAndListChanged();
}

void CCLObjectManager::MoveAttributeItem(std::string from, std::string to) {
  const unsigned source = GetAttributeIndex(from);
  const unsigned target = GetAttributeIndex(to);
  CAttribute* src = currentCode_->GetAttribute(source);
  CAttribute* dst = currentCode_->GetAttribute(target);
  if (src == nullptr || dst == nullptr) ThrowCLObjectException(kAttributeKind, 190, {});
  dst->SetID(src->GetID());
  dst->SetAttrType(src->GetAttrType());
  dst->SetValueType(src->GetValueType());
  dst->SetValueRegion(src->GetValueRegion());
  dst->SetName(to);
  // The target takes the kind of value from the source but not the values themselves: its list is
  // emptied and its default becomes the none text. The source attribute stays unchanged.
  dst->SetValueList({});
  dst->SetDefaultValue(GetDefaultNone());
  MarkCodeAndListChanged();
}

void CCLObjectManager::UpdateCurrentAttribute(std::string name) {
  if (!CurrentAttributeReady()) return;
  const CAttribute* found = currentCode_->FindAttribute(name);
  // Taking the name it already has counts as no edit, so neither the code nor the list is marked
  // changed.
  if (found == currentAttribute_) return;
  if (found != nullptr) ThrowCLObjectException(kAttributeKind, 190, {});
  RefuseUnstorable(kAttributeKind, name, kdr::kStoredNameBytes);
  currentAttribute_->SetName(name);
  MarkCodeAndListChanged();
}

namespace {

// The first of the values 0, 1, 2 whose display text is text, -1 when none is.
template <typename Enum, typename TextOf>
int valueOfText(const std::string& text, TextOf textOf) {
  // The bound 2 fits enums with the values 0 to 2, so a further enum value would not be found
  // until the bound is raised. If two values had the same display text, the lower one would win.
  for (int value = 0; value <= 2; ++value)
    if (textOf(static_cast<Enum>(value)) == text) return value;
  return -1;
}

}  // namespace

// The three methods below differ only in the enum, the function that gives its display text and
// the setter. If the text matches value 1, for example, set gets 1 and the code and list are
// marked changed. A text that matches nothing leaves all of it untouched, without an exception.
template <typename Enum, typename TextOf>
void CCLObjectManager::UpdateCurrentAttributeValue(const std::string& text, TextOf textOf,
                                                   void (CAttribute::*set)(int)) {
  if (!CurrentAttributeReady()) return;
  const int value = valueOfText<Enum>(text, textOf);
  if (value < 0) return;
  (currentAttribute_->*set)(value);
  MarkCodeAndListChanged();
}

void CCLObjectManager::UpdateCurrentAttributeType(std::string text) {
  UpdateCurrentAttributeValue<CKDRDefaultValues::AttrType>(
      text, [this](auto v) { return GetAttributeType(v); }, &CAttribute::SetAttrType);
}

void CCLObjectManager::UpdateCurrentValueType(std::string text) {
  UpdateCurrentAttributeValue<CKDRDefaultValues::AttrValueType>(
      text, [this](auto v) { return GetValueType(v); }, &CAttribute::SetValueType);
}

void CCLObjectManager::UpdateCurrentValueRegion(std::string text) {
  UpdateCurrentAttributeValue<CKDRDefaultValues::AttrValueRegion>(
      text, [this](auto v) { return GetValueRegion(v); }, &CAttribute::SetValueRegion);
}

void CCLObjectManager::UpdateCurrentDefaultValue(std::string value) {
  if (!CurrentAttributeReady()) return;
  RefuseUnstorable(kAttributeKind, value, kdr::kStoredValueBytes);
  currentAttribute_->SetDefaultValue(value);
  MarkCodeAndListChanged();
}

void CCLObjectManager::UpdateCurrentValueList(std::string list) {
  if (!CurrentAttributeReady()) return;
  RefuseUnstorable(kAttributeKind, list, kdr::kStoredValueBytes);
  currentAttribute_->SetValueList(list);
  MarkCodeAndListChanged();
}

void CCLObjectManager::SetCurrentValueListAsArray(StringArray& elements) {
  if (!CurrentAttributeReady()) return;
  std::string list;
  // The separator goes between elements only: three elements get two separators, one gets none,
  // and an empty array gives an empty text, which clears the value list.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) list += kdr::STR_VALUE_SEPARATOR;
    list += elements[i];
  }
  // The limit applies to the joined text, so the separators count as well. The test comes before
  // SetValueList, so a text that is too long leaves the old list in place.
  RefuseUnstorable(kAttributeKind, list, kdr::kStoredValueBytes);
  currentAttribute_->SetValueList(list);
  MarkCodeAndListChanged();
}

void CCLObjectManager::UpdateCurrentAttributeItem(StringArray& row) {
  if (!CurrentAttributeReady()) return;
  // The row holds, in this order, the name, attribute type, value type, value region, value list
  // and default value. Further elements are ignored.
  if (row.size() < 6) ThrowCLObjectException(kAttributeKind, 190, {});
  // Both texts are tested before anything is set. Together with the name checks in
  // UpdateCurrentAttribute, which throws before it renames, this puts every refusal ahead of the
  // first change, so a row is never taken over in part because of a refusal. Keep this order when
  // adding a column.
  RefuseUnstorable(kAttributeKind, row[4], kdr::kStoredValueBytes);
  RefuseUnstorable(kAttributeKind, row[5], kdr::kStoredValueBytes);
  UpdateCurrentAttribute(row[0]);
  const int type = valueOfText<CKDRDefaultValues::AttrType>(row[1], [this](auto v) { return GetAttributeType(v); });
  // A display text that matches no value leaves this part of the attribute as it was, and the rest
  // of the row is still applied. The same holds for the value type and the region.
  if (type >= 0) currentAttribute_->SetAttrType(type);
  const int valueType =
      valueOfText<CKDRDefaultValues::AttrValueType>(row[2], [this](auto v) { return GetValueType(v); });
  if (valueType >= 0) currentAttribute_->SetValueType(valueType);
  const int region =
      valueOfText<CKDRDefaultValues::AttrValueRegion>(row[3], [this](auto v) { return GetValueRegion(v); });
  if (region >= 0) currentAttribute_->SetValueRegion(region);
  currentAttribute_->SetValueList(row[4]);
  currentAttribute_->SetDefaultValue(row[5]);
  MarkCodeAndListChanged();
}

void CCLObjectManager::AddAttributeAutomatically(CCode* code, StringArray* added) {
  CCode* remembered = currentCode_;
  // AddAttribute(name) works on the current code, so the new code is made current for the duration
  // of the loop and the user's selection is put back at the end.
  currentCode_ = code;
  // Codes that already have attributes are left alone, so the defaults are never mixed into an
  // existing set.
  if (code != nullptr && code->GetAttributeCount() == 0) {
    std::vector<std::string> names;
    defVals_.m_AttrDefNameList.GetList(names);
    for (const std::string& raw : names) {
      const std::string name = kdr::trimBlanks(raw);
      try {
        // A refused name is reported and the loop goes on, so one bad default does not cost the
        // code the others. With a limit of 3 and five distinct, storable defaults, the first three
        // are added and the last two are each reported. Only names that were really added reach
        // added.
        AddAttribute(name);
        if (added != nullptr) added->push_back(name);
      } catch (const CCLObjectException& error) {
        error.ReportError();
      }
    }
  }
  currentCode_ = remembered;
}

bool CCLObjectManager::AdaptCodelistToTemplate(CCodelist* codelist) {
  if (!IsValid(codelist)) return false;
  std::vector<std::string> names;
  const int count = defVals_.m_AttrDefNameList.GetList(names);
  // A template without default names asks for nothing, so the list already fits it.
  if (count == 0) return true;
  std::string clash;
  for (CLayer* layer : codelist->Layers()) {
    for (CCode* code : layer->Codes()) {
      // Names are fitted by position: the k-th name belongs to the k-th attribute of each code. A
      // position without an attribute gets a new one, and attributes beyond the last name stay as
      // they are.
      for (std::size_t k = 0; k < names.size(); ++k) {
        CAttribute* attribute = code->GetAttribute(static_cast<unsigned>(k));
        if (attribute == nullptr) {
          AddAttribute(names[k], codelist, code);
          continue;
        }
        // Renaming must not give the code two attributes of one name.
        const CAttribute* holder = code->FindAttribute(names[k]);
        // With the names A, B and a code holding X, A, position 0 finds A at position 1 and keeps
        // X. Position 1 is then renamed to B, which leaves X, B. If holder is the attribute
        // itself, the name fits already and no clash is noted.
        if (holder != nullptr && holder != attribute) {
          if (clash.empty()) clash = names[k];
          continue;
        }
        attribute->SetName(names[k]);
      }
    }
  }
  // The exception object is built only to show its message and is not thrown. One clash is
  // reported for the whole list, the first one found, so that a large list does not raise a
  // message for each code. The result is still true; false means that the list was not valid.
  if (!clash.empty()) CCLObjectException(kAttributeKind, 100, clash).ReportError();
  return true;
}
