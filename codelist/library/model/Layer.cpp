#include "codelist/library/model/Layer.h"

#include "platform/text/Gbk.h"

CLayer* CLayer::Clone() const {
  auto* copy = new CLayer(GetManager(), GetName(), GetID());
  for (CCode* code : codes_.Items()) {
    CCode* child = code->Clone();
    if (child == nullptr || !copy->AddCode(child)) {
      delete child;
      delete copy;
      return nullptr;
    }
  }
  return copy;
}

CCode* CLayer::FindCode(const std::string& codeText) const {
  for (CCode* code : codes_.Items())
    if (platform::text::equalsNoCase(code->GetCodeText(), codeText)) return code;
  return nullptr;
}
