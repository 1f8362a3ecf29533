/*
 * Clones a layer with its codes and finds codes by text through a map that FindCode, though const,
 * refills once the code list's version or the count of text changes has moved on.
 */
#include "codelist/library/model/Layer.h"

#include "platform/text/Gbk.h"

CLayer* CLayer::Clone() const {
  auto* copy = new CLayer(GetManager(), GetName(), GetID());
  for (CCode* code : codes_.Items()) {
    CCode* child = code->Clone();
    // A refused child does not belong to copy, so both are deleted; deleting a null child does
    // nothing.
    if (child == nullptr || !copy->AddCode(child)) {
      delete child;
      delete copy;
      return nullptr;
    }
  }
  return copy;
}

CCode* CLayer::FindCode(const std::string& codeText) const {
  if (indexedVersion_ != codes_.Version() || indexedTexts_ != CCode::TextChanges()) {
    byText_.clear();
    // emplace keeps the entry already there, so of "A1" and a later "a1" the first stays findable.
    for (CCode* code : codes_.Items()) byText_.emplace(platform::text::asciiLower(code->GetCodeText()), code);
    indexedVersion_ = codes_.Version();
    indexedTexts_ = CCode::TextChanges();
  }
  const auto found = byText_.find(platform::text::asciiLower(codeText));
  return found != byText_.end() && platform::text::equalsNoCase(found->second->GetCodeText(), codeText) ? found->second
                                                                                                        : nullptr;
}
