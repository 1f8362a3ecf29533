// CCLObjectManager: the current selection, reads by position and name, display texts and
// the layer view switch.
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/CodelistFilePath.h"

#include "codelist/library/model/CrackCString.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "maker/uxk002/TimeEx.h"
#include "platform/text/Gbk.h"

#include <new>

// Keeps one current code list, layer, code and attribute as plain pointers and answers questions
// about them and about the open code lists. Readers test a pointer with IsValid, which searches
// the open lists for it, so an object no longer held there counts as no selection. Selection runs
// from the outside in: SetCurrentCodelist, SetCurrentLayer, SetCurrentCode, SetCurrentAttribute,
// where each later call searches inside the object chosen before it. A second set of pointers
// holds one saved selection. Without a valid selection many readers return an empty text, 0 or
// kNotFound, while some throw. SwitchLayerView uses the same selection to visit the lists.
bool CCLObjectManager::IsValid(const CCodelist* codelist) const {
  return codelist != nullptr && codelists_.Contains(codelist);
}

// The pointer is only handed to Holds and not followed here, so a layer that has left its list can
// still be asked about. A layer of any open list passes, not just one of the current list.
bool CCLObjectManager::IsValid(const CLayer* layer) const {
  if (layer == nullptr) return false;
  for (CCodelist* codelist : codelists_.Items())
    if (codelist->Holds(layer)) return true;
  return false;
}

bool CCLObjectManager::IsValid(const CCode* code) const {
  if (code == nullptr) return false;
  for (CCodelist* codelist : codelists_.Items())
    for (CLayer* layer : codelist->Layers())
      if (layer->Holds(code)) return true;
  return false;
}

// Tries the current code first, because the full search below walks through the codes of all open
// lists. The shortcut only saves time: an attribute of another code is still found.
bool CCLObjectManager::IsValid(const CAttribute* attribute) const {
  if (attribute == nullptr) return false;
  // Most often the current code's: known at once.
  if (IsValid(currentCode_) && currentCode_->Holds(attribute)) return true;
  for (CCodelist* codelist : codelists_.Items())
    for (CLayer* layer : codelist->Layers())
      for (CCode* code : layer->Codes())
        if (code->Holds(attribute)) return true;
  return false;
}

// The layer is not tested: a current code can be ready although currentLayer_ is null.
bool CCLObjectManager::CurrentCodeReady() const { return IsValid(currentCodelist_) && IsValid(currentCode_); }

bool CCLObjectManager::CurrentAttributeReady() const { return CurrentCodeReady() && IsValid(currentAttribute_); }

void CCLObjectManager::ClearCurrentCLObject() {
  currentCodelist_ = nullptr;
  currentLayer_ = nullptr;
  currentCode_ = nullptr;
  currentAttribute_ = nullptr;
}

void CCLObjectManager::ClearPreChoosenCLObject() {
  preChosenCodelist_ = nullptr;
  preChosenLayer_ = nullptr;
  preChosenCode_ = nullptr;
  preChosenAttribute_ = nullptr;
}

// Moves the selection rather than copying it: afterwards nothing is current. There is one slot, so
// a second call before RestoreCurrentCLObject overwrites the first selection, with nulls if
// nothing was selected in between.
void CCLObjectManager::SaveCurrentCLObject() {
  ClearPreChoosenCLObject();
  preChosenCodelist_ = currentCodelist_;
  preChosenLayer_ = currentLayer_;
  preChosenCode_ = currentCode_;
  preChosenAttribute_ = currentAttribute_;
  // Must come after the four copies, which read the pointers cleared here.
  ClearCurrentCLObject();
  EnableCLObjectSaved();
}

// The counterpart of SaveCurrentCLObject: it puts the saved pointers back and empties the slot.
// They are not tested here; an object removed in the meantime is caught by IsValid when a reader
// uses it. With an empty slot the selection ends up empty.
void CCLObjectManager::RestoreCurrentCLObject() {
  ClearCurrentCLObject();
  currentCodelist_ = preChosenCodelist_;
  currentLayer_ = preChosenLayer_;
  currentCode_ = preChosenCode_;
  currentAttribute_ = preChosenAttribute_;
  ClearPreChoosenCLObject();
  DisableCLObjectSaved();
}

// Moves only the code list pointer; an unknown name sets it to null. Layer, code and attribute
// keep their old values and still pass IsValid while their own list is open, so select them again
// after changing lists.
void CCLObjectManager::SetCurrentCodelist(std::string name) {
  const unsigned index = GetCodelistIndex(name);
  currentCodelist_ = index == kNotFound ? nullptr : GetCodelistObject(index);
}

// Without a valid current code list the old layer pointer stays as it is; otherwise the result of
// FindLayer replaces it, found or not.
void CCLObjectManager::SetCurrentLayer(std::string name) {
  if (IsValid(currentCodelist_)) currentLayer_ = currentCodelist_->FindLayer(name);
}

void CCLObjectManager::SetCurrentCode(std::string codeText) { SetCurrentThematicalCode(codeText); }

// Looks in the current layer only. IsCodeAvailable searches the whole code list, so a code it
// reports can still be missed here when it lies in another layer.
void CCLObjectManager::SetCurrentThematicalCode(const std::string& codeText) {
  if (IsValid(currentCodelist_) && IsValid(currentLayer_)) currentCode_ = currentLayer_->FindCode(codeText);
}

void CCLObjectManager::SetCurrentAttribute(std::string name) {
  if (IsValid(currentCode_)) currentAttribute_ = currentCode_->FindAttribute(name);
}

std::string CCLObjectManager::DateText(const CCodelist& codelist) const {
  kdr::LibraryResources resources;
  CTimeEx time = CTimeEx::GetCurrentTime();
  // A date of 0.0 counts as not set, and the current time is shown in its place; the text for such
  // a list therefore changes from call to call.
  if (codelist.GetDate() != 0.0) time = CTimeEx(codelist.GetDate());
  return time.Format(61252);
}

std::string CCLObjectManager::GetCodelist(unsigned index) const {
  const CCodelist* codelist = GetCodelistObject(index);
  return codelist ? codelist->GetName() : std::string();
}

std::string CCLObjectManager::GetCodelistAuthor(unsigned index) const {
  const CCodelist* codelist = GetCodelistObject(index);
  return codelist ? codelist->GetAuthor() : std::string();
}

std::string CCLObjectManager::GetCodelistDBName(unsigned index) const {
  const CCodelist* codelist = GetCodelistObject(index);
  return codelist ? codelist->GetLocation() : std::string();
}

std::string CCLObjectManager::GetCodelistDate(unsigned index) const {
  const CCodelist* codelist = GetCodelistObject(index);
  return codelist ? DateText(*codelist) : std::string();
}

// Unlike the readers of single fields above, an index without a code list throws here. The test
// comes before the clear, so the caller's row is untouched in that case. The order is name,
// author, date.
void CCLObjectManager::GetCodelistItem(unsigned index, StringArray& row) const {
  const CCodelist* codelist = GetCodelistObject(index);
  if (!IsValid(codelist)) ThrowCLObjectException(1, 190, {});
  row.clear();
  row.push_back(codelist->GetName());
  row.push_back(codelist->GetAuthor());
  row.push_back(DateText(*codelist));
}

// Names compare without regard to case, so "ROADS" finds a list called "Roads". The first match
// wins, and kNotFound means there is none.
unsigned CCLObjectManager::GetCodelistIndex(std::string name) const {
  const auto& items = codelists_.Items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (platform::text::equalsNoCase(items[i]->GetName(), name)) return static_cast<unsigned>(i);
  return kNotFound;
}

bool CCLObjectManager::IsCodelistAvailable(std::string name) { return GetCodelistIndex(name) != kNotFound; }

std::string CCLObjectManager::GetCurrentCodelist() const {
  return IsValid(currentCodelist_) ? currentCodelist_->GetName() : std::string();
}

std::string CCLObjectManager::GetCurrentCodelistAuthor() const {
  return IsValid(currentCodelist_) ? currentCodelist_->GetAuthor() : std::string();
}

std::string CCLObjectManager::GetCurrentCodelistDBName() const {
  return IsValid(currentCodelist_) ? currentCodelist_->GetLocation() : std::string();
}

std::string CCLObjectManager::GetCurrentCodelistDate() const {
  return IsValid(currentCodelist_) ? DateText(*currentCodelist_) : std::string();
}

// An empty location means the list has no file of its own, as after LoadSelectedCodelistAsNew, and
// gives an empty path.
std::string CCLObjectManager::GetCurrentCodelistFilePath() {
  if (!IsValid(currentCodelist_) || currentCodelist_->GetLocation().empty()) return {};
  return currentCodelist_->GetFilePath();
}

std::string CCLObjectManager::GetCurrentCodelistDiskFile() {
  const std::string own = GetCurrentCodelistFilePath();
  return own.empty() || !IsValid(currentCodelist_) ? std::string() : currentCodelist_->DiskPathOf(own);
}

// Finds the file that holds the list's data: its own file if it has one, otherwise the converted
// file, but only while the list is an unchanged copy of it. The result is empty for other lists
// without a file, and SaveCurrentCodelistToIvra then refuses to export.
std::string CCLObjectManager::GetCurrentCodelistDataFile() {
  const std::string own = GetCurrentCodelistFilePath();
  // Also returns the empty path when there is no valid list or the list is not an unchanged copy.
  if (!own.empty() || !IsValid(currentCodelist_) || !currentCodelist_->IsUnchangedCopy()) return own;
  return currentCodelist_->GetConvertedFile();
}

bool CCLObjectManager::IsCurrentCodelistNew() {
  return IsValid(currentCodelist_) && currentCodelist_->GetStateValue() == CCode::New;
}

// A New list counts as changed even if nobody edited it. One loaded by LoadSelectedCodelistAsNew
// gives true here, yet IsOneCodelistSaveable skips it as an unchanged copy.
bool CCLObjectManager::IsCurrentCodelistChanged() {
  return IsValid(currentCodelist_) &&
         (currentCodelist_->GetStateValue() == CCode::New || currentCodelist_->GetStateValue() == CCode::Changed);
}

bool CCLObjectManager::IsCurrentCodelistNameChanged() const {
  return IsValid(currentCodelist_) && currentCodelist_->IsNameChanged();
}

bool CCLObjectManager::IsOneCodelistSaveable() {
  for (CCodelist* codelist : codelists_.Items())
    if (codelist->GetStateValue() != CCode::Stored && !codelist->IsUnchangedCopy()) return true;
  return false;
}

bool CCLObjectManager::IsCurrentCodelistUnchangedCopy() const {
  return IsValid(currentCodelist_) && currentCodelist_->IsUnchangedCopy();
}

unsigned CCLObjectManager::GetCountOfLayer() const {
  return IsValid(currentCodelist_) ? currentCodelist_->GetLayerCount() : 0;
}

std::string CCLObjectManager::GetLayer(unsigned index) const {
  if (!IsValid(currentCodelist_)) return {};
  const CLayer* layer = currentCodelist_->GetLayer(index);
  return layer ? layer->GetName() : std::string();
}

// Finds the layer by a code it holds. No current list gives an empty text, but a code that is in
// no layer of the list throws.
std::string CCLObjectManager::GetLayer(std::string codeText) const {
  if (!IsValid(currentCodelist_)) return {};
  const CLayer* layer = currentCodelist_->FindLayerOfCode(codeText);
  if (layer == nullptr) ThrowCLObjectException(2, 190, {});
  return layer->GetName();
}

bool CCLObjectManager::IsLayerAvailable(std::string name) {
  return IsValid(currentCodelist_) && currentCodelist_->FindLayer(name) != nullptr;
}

std::string CCLObjectManager::GetCurrentLayer() const {
  return IsValid(currentLayer_) ? currentLayer_->GetName() : std::string();
}

unsigned CCLObjectManager::GetCountOfCode() const {
  return IsValid(currentLayer_) ? currentLayer_->GetCodeCount() : 0;
}

std::string CCLObjectManager::GetThematicalCode(unsigned index) const {
  if (!IsValid(currentCodelist_) || !IsValid(currentLayer_)) return {};
  const CCode* code = currentLayer_->GetCode(index);
  return code ? code->GetCodeText() : std::string();
}

std::string CCLObjectManager::GetThematicalCodeName(unsigned index) const {
  if (!IsValid(currentCodelist_) || !IsValid(currentLayer_)) return {};
  const CCode* code = currentLayer_->GetCode(index);
  return code ? code->GetName() : std::string();
}

std::string CCLObjectManager::GetCode(unsigned index) const { return GetThematicalCode(index); }

std::string CCLObjectManager::GetCodeName(unsigned index) const { return GetThematicalCodeName(index); }

std::string CCLObjectManager::GetCodeShortCut(unsigned index) const {
  if (!IsValid(currentLayer_)) return {};
  const CCode* code = currentLayer_->GetCode(index);
  return code ? code->GetShortCut() : std::string();
}

std::string CCLObjectManager::GetCodeObjectType(unsigned index) const {
  if (!IsValid(currentLayer_)) return {};
  const CCode* code = currentLayer_->GetCode(index);
  return code ? code->GetObjectType() : std::string();
}

// The comparison is exact, so case matters here, unlike in GetCodelistIndex. The position counts
// within the current layer only.
unsigned CCLObjectManager::GetCodeIndex(std::string codeText) const {
  if (!IsValid(currentCodelist_) || !IsValid(currentLayer_)) return kNotFound;
  const auto& codes = currentLayer_->Codes();
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (codes[i]->GetCodeText() == codeText) return static_cast<unsigned>(i);
  return kNotFound;
}

bool CCLObjectManager::IsCodeAvailable(std::string codeText) {
  return IsValid(currentCodelist_) && currentCodelist_->FindCode(codeText) != nullptr;
}

std::string CCLObjectManager::GetCurrentCode() const {
  return IsValid(currentCode_) ? currentCode_->GetCodeText() : std::string();
}

std::string CCLObjectManager::GetCurrentCodeName() const {
  return IsValid(currentCode_) ? currentCode_->GetName() : std::string();
}

std::string CCLObjectManager::GetCurrentCodeShortCut() const {
  return IsValid(currentCode_) ? currentCode_->GetShortCut() : std::string();
}

// Without a valid code the text of the default object type is returned, so a result that is not
// empty does not prove that a code is selected.
std::string CCLObjectManager::GetCurrentCodeObjectType() const {
  if (IsValid(currentCode_)) return currentCode_->GetObjectType();
  std::string text;
  defVals_.m_CodeObjectType.GetValueText(defVals_.m_CodeObjectType.GetValue(), text);
  return text;
}

int CCLObjectManager::GetCurrentCodeState() const { return IsValid(currentCode_) ? currentCode_->GetState() : 0; }

void CCLObjectManager::SetCurrentCodeState(int state) {
  if (IsValid(currentCode_)) currentCode_->SetState(state);
}

unsigned CCLObjectManager::GetCountOfAttribute() const {
  return IsValid(currentCode_) ? currentCode_->GetAttributeCount() : 0;
}

// Two kinds of failure differ: no ready code throws, while an index without an attribute gives an
// empty text.
std::string CCLObjectManager::GetAttribute(unsigned index) const {
  if (!CurrentCodeReady()) ThrowCLObjectException(4, 190, {});
  const CAttribute* attribute = currentCode_->GetAttribute(index);
  return attribute ? attribute->GetName() : std::string();
}

unsigned CCLObjectManager::GetAttributeIndex(std::string name) const {
  if (!CurrentCodeReady()) ThrowCLObjectException(4, 190, {});
  for (unsigned i = 0; i < currentCode_->GetAttributeCount(); ++i)
    if (currentCode_->GetAttribute(i)->GetName() == name) return i;
  return kNotFound;
}

bool CCLObjectManager::IsAttributeAvailable(std::string name) {
  return CurrentCodeReady() && currentCode_->FindAttribute(name) != nullptr;
}

void CCLObjectManager::GetAttributeItem(unsigned index, StringArray& row) {
  try {
    // The row gets its six cells before anything can return, so a caller may read row[0] to row[5]
    // even when no code is current; they are then all empty.
    row.assign(6, std::string());
  } catch (const std::bad_alloc& error) {
    TreatException(error);
    ThrowCLObjectException(4, 120, {});
  }
  if (!IsValid(currentCode_)) return;
  const CAttribute* attribute = currentCode_->GetAttribute(index);
  // Catches the null of an index out of range as well, so the reads below have an attribute to
  // work on.
  if (!IsValid(attribute)) ThrowCLObjectException(4, 190, {});
  // Folds a stored value other than 1 or 2 to 0 before it is cast to an enum: 2 stays 2, while 7
  // and -1 become 0.
  const auto known = [](int value) { return value == 1 || value == 2 ? value : 0; };
  row[0] = attribute->GetName();
  row[1] = GetAttributeType(static_cast<CKDRDefaultValues::AttrType>(known(attribute->GetAttrType())));
  row[2] = GetValueType(static_cast<CKDRDefaultValues::AttrValueType>(known(attribute->GetValueType())));
  row[3] = GetValueRegion(static_cast<CKDRDefaultValues::AttrValueRegion>(known(attribute->GetValueRegion())));
  row[4] = attribute->GetValueList();
  row[5] = attribute->GetDefaultValue();
}

std::string CCLObjectManager::GetCurrentAttribute() const {
  return IsValid(currentAttribute_) ? currentAttribute_->GetName() : std::string();
}

// With no valid attribute the default type is shown. The stored number goes on as it is, without
// the folding to 0 that GetAttributeItem does.
std::string CCLObjectManager::GetCurrentAttributeType() const {
  const int value = IsValid(currentAttribute_) ? currentAttribute_->GetAttrType() : defVals_.m_AttrType.GetValue();
  return GetAttributeType(static_cast<CKDRDefaultValues::AttrType>(value));
}

std::string CCLObjectManager::GetCurrentAttributeValueType() const {
  const int value =
      IsValid(currentAttribute_) ? currentAttribute_->GetValueType() : defVals_.m_AttrValueType.GetValue();
  return GetValueType(static_cast<CKDRDefaultValues::AttrValueType>(value));
}

std::string CCLObjectManager::GetCurrentAttributeValueRegion() const {
  const int value =
      IsValid(currentAttribute_) ? currentAttribute_->GetValueRegion() : defVals_.m_AttrValueRegion.GetValue();
  return GetValueRegion(static_cast<CKDRDefaultValues::AttrValueRegion>(value));
}

std::string CCLObjectManager::GetCurrentValueList() const {
  return IsValid(currentAttribute_) ? currentAttribute_->GetValueList() : std::string();
}

// Only the first character of STR_VALUE_SEPARATOR splits the list. The array is emptied first, so
// without an attribute the caller gets 0 and no leftovers.
int CCLObjectManager::GetCurrentValueListAsArray(StringArray& out) const {
  out.clear();
  if (!IsValid(currentAttribute_)) return 0;
  out = splitPieces(currentAttribute_->GetValueList(), kdr::STR_VALUE_SEPARATOR[0]);
  return static_cast<int>(out.size());
}

// An empty text means no attribute is selected; an attribute whose default value is empty gives
// the text of GetDefaultNone instead. GetAttributeItem returns the stored value without this
// replacement.
std::string CCLObjectManager::GetCurrentDefaultValue() const {
  if (!IsValid(currentAttribute_)) return {};
  const std::string& value = currentAttribute_->GetDefaultValue();
  return value.empty() ? GetDefaultNone() : value;
}

std::string CCLObjectManager::GetAttributeType(CKDRDefaultValues::AttrType type) const {
  std::string text;
  defVals_.m_AttrType.GetValueText(static_cast<int>(type), text);
  return text;
}

std::string CCLObjectManager::GetValueType(CKDRDefaultValues::AttrValueType type) const {
  std::string text;
  defVals_.m_AttrValueType.GetValueText(static_cast<int>(type), text);
  return text;
}

std::string CCLObjectManager::GetValueRegion(CKDRDefaultValues::AttrValueRegion region) const {
  std::string text;
  defVals_.m_AttrValueRegion.GetValueText(static_cast<int>(region), text);
  return text;
}

std::string CCLObjectManager::GetCodeObjectType(CKDRDefaultValues::CodeDefaultObjectType type) const {
  std::string text;
  defVals_.m_CodeObjectType.GetAllowedValueText(static_cast<int>(type), text);
  return text;
}

// Toggles the layer view. Turning it off gives each named list a default layer if it lacks one;
// turning it on deletes default layers that hold no codes. Lists are visited by making them
// current, so the earlier selection is lost: a caller that needs it must keep it, for example with
// SaveCurrentCLObject.
void CCLObjectManager::SwitchLayerView() {
  if (environment_.layerViewEnabled != 0) {
    environment_.layerViewEnabled = 0;
    try {
      for (unsigned i = 0; i < GetCountOfCodelist(); ++i) {
        const std::string name = GetCodelist(i);
        if (name.empty()) continue;
        SetCurrentCodelist(name);
        if (!IsLayerAvailable(kdr::STR_DEFAULT_LAYER)) AddLayer(kdr::STR_DEFAULT_LAYER);
      }
    } catch (const CCLObjectException&) {
      // Only the flag goes back. Default layers already added to earlier lists stay, and the
      // selection stays on the list that failed.
      environment_.layerViewEnabled = 1;
      throw;
    }
    return;
  }
  environment_.layerViewEnabled = 1;
  for (unsigned i = 0; i < GetCountOfCodelist(); ++i) {
    const std::string name = GetCodelist(i);
    if (name.empty()) continue;
    SetCurrentCodelist(name);
    if (IsLayerAvailable(kdr::STR_DEFAULT_LAYER)) {
      // The layer must be selected before the count, because GetCountOfCode and DeleteCurrentLayer
      // work on the current layer; without this line they would act on whichever layer was
      // selected before.
      SetCurrentLayer(kdr::STR_DEFAULT_LAYER);
      // A default layer with 0 codes goes, one with 3 codes stays, so no code is lost by switching
      // the view.
      if (GetCountOfCode() == 0) DeleteCurrentLayer();
    }
  }
}
