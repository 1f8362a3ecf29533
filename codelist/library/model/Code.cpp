/*
 * Builds, copies and edits a single code. New codes take their object type from the manager's
 * current defaults, and later edits through the text setters and attribute methods mark the code
 * as changed. Attribute edits are handed to the owned list together with this code, and its answer
 * is passed back.
 */
#include "codelist/library/model/Code.h"

#include "codelist/library/model/CLObjectManager.h"
#include "platform/text/Gbk.h"

namespace {

std::string currentObjectTypeText(const CCLObjectManager* manager) {
  // Without a manager the object type stays empty.
  std::string text;
  if (manager != nullptr) {
    const auto& key = manager->GetDefVals().m_CodeObjectType;
    key.GetValueText(key.GetValue(), text);
  }
  return text;
}

}  // namespace

CCode::CCode(CCLObjectManager* manager) : CCLObject(manager), objectType_(currentObjectTypeText(manager)) {}

CCode::CCode(CCLObjectManager* manager, const std::string& codeText, const std::string& name, int id, int state)
    : CCLObject(manager, name, id), codeText_(codeText), state_(state), objectType_(currentObjectTypeText(manager)) {}

CCode* CCode::Clone() const {
  auto* copy = new CCode(GetManager(), codeText_, GetName(), GetID(), New);
  copy->SetObjectType(objectType_);
  copy->SetShortCut(shortCut_);
  for (CAttribute* attribute : attributes_.Items()) {
    CAttribute* child = attribute->Clone();
    // A refused child still belongs to this method, so it is deleted here; deleting the copy then
    // releases the attributes already taken over.
    if (!copy->AddAttribute(child)) {
      delete child;
      delete copy;
      return nullptr;
    }
  }
  return copy;
}

void CCode::SetCodeText(const std::string& text) {
  state_ = Changed;
  codeText_ = text;
  // The counter is shared by all codes, so it moves even when the same text is set again, and a
  // look-up built on an older count knows it is stale.
  ++textChanges_;
}

void CCode::SetObjectType(const std::string& text) {
  state_ = Changed;
  objectType_ = text;
}

// The number is stored as decimal text: 65 becomes "65", not "A".
void CCode::SetShortCut(unsigned short key) { SetShortCut(std::to_string(key)); }

void CCode::SetShortCut(const std::string& key) {
  state_ = Changed;
  shortCut_ = key;
}

bool CCode::AddAttribute(CAttribute* attribute) {
  state_ = Changed;
  return attributes_.Add(attribute, *this);
}

bool CCode::ReplaceAttribute(CAttribute* old, CAttribute* replacement) {
  state_ = Changed;
  return attributes_.Replace(old, replacement, *this);
}

bool CCode::InsertAttribute(CAttribute* attribute, CAttribute* before) {
  state_ = Changed;
  return attributes_.Insert(attribute, before, *this);
}

bool CCode::RemoveAttribute(CAttribute* attribute) {
  // A failed removal leaves the state as it was.
  if (!attributes_.Remove(attribute)) return false;
  state_ = Changed;
  return true;
}

CAttribute* CCode::FindAttribute(const std::string& name) const {
  for (CAttribute* attribute : attributes_.Items())
    if (platform::text::equalsNoCase(attribute->GetName(), name)) return attribute;
  return nullptr;
}
