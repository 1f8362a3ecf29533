#pragma once
// One thematic code: its code text (the key the instrument records), its descriptive name,
// object-type text, short cut, state and owned attributes.

#include "codelist/library/model/Attribute.h"

class CCode : public CCLObject {
 public:
  enum CodeState { New = 1, Changed = 2, Stored = 3 };

  explicit CCode(CCLObjectManager* manager);
  CCode(CCLObjectManager* manager, const std::string& codeText, const std::string& name, int id, int state);
  ~CCode() override = default;

  virtual CCode* Clone() const;
  virtual const std::string& GetCodeText() const { return codeText_; }
  virtual void SetCodeText(const std::string& text);
  // Changes with every change of any code's text (the layers' look-up by text follows it).
  static std::uint64_t TextChanges() { return textChanges_; }
  virtual const std::string& GetObjectType() const { return objectType_; }
  virtual void SetObjectType(const std::string& text);
  virtual const std::string& GetShortCut() const { return shortCut_; }
  virtual void SetShortCut(unsigned short key);
  virtual void SetShortCut(const std::string& key);
  virtual unsigned GetAttributeCount() const { return attributes_.Count(); }
  virtual CAttribute* GetAttribute(unsigned index) const { return attributes_.Get(index); }
  virtual bool AddAttribute(CAttribute* attribute);
  virtual bool ReplaceAttribute(CAttribute* old, CAttribute* replacement);
  virtual bool InsertAttribute(CAttribute* attribute, CAttribute* before);
  virtual bool RemoveAttribute(CAttribute* attribute);
  virtual CAttribute* FindAttribute(const std::string& name) const;

  int& GetState() { return state_; }
  const int& GetState() const { return state_; }
  void SetState(int state) { state_ = state; }
  bool Holds(const CAttribute* attribute) const { return attributes_.Contains(attribute); }

 private:
  static inline std::uint64_t textChanges_ = 0;
  std::string codeText_;
  OwnedList<CAttribute> attributes_;
  int state_ = New;
  std::string objectType_;
  std::string shortCut_;
};
