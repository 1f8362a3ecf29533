#pragma once
// A named layer of a code list; owns its codes in order.

#include "codelist/library/model/Code.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class CLayer : public CCLObject {
 public:
  explicit CLayer(CCLObjectManager* manager) : CCLObject(manager) {}
  CLayer(CCLObjectManager* manager, const std::string& name, int id) : CCLObject(manager, name, id) {}

  virtual CLayer* Clone() const;
  virtual unsigned GetCodeCount() const { return codes_.Count(); }
  virtual CCode* GetCode(unsigned index) const { return codes_.Get(index); }
  virtual bool AddCode(CCode* code) { return codes_.Add(code, *this); }
  virtual bool ReplaceCode(CCode* old, CCode* replacement) { return codes_.Replace(old, replacement, *this); }
  virtual bool InsertCode(CCode* code, CCode* before) { return codes_.Insert(code, before, *this); }
  virtual bool RemoveCode(CCode* code) { return codes_.Remove(code); }
  // By code text, without regard to case: the first code of that text. Looked up in an index
  // of the codes' texts, made again once the codes or a code's text changed, so that finding
  // each code of a layer in turn costs no scan of the layer each time.
  virtual CCode* FindCode(const std::string& codeText) const;

  bool Holds(const CCode* code) const { return codes_.Contains(code); }
  const std::vector<CCode*>& Codes() const { return codes_.Items(); }

 private:
  OwnedList<CCode> codes_;
  mutable std::unordered_map<std::string, CCode*> byText_;
  mutable std::uint64_t indexedVersion_ = ~std::uint64_t{0};
  mutable std::uint64_t indexedTexts_ = 0;
};
