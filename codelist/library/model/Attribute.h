#pragma once
// One attribute a code asks for: type, value type, value region, value list (elements
// separated by 0x01) and default value ("None" when none is set).

#include "codelist/library/model/CLObject.h"

class CAttribute : public CCLObject {
 public:
  // The template's current attribute type, value type and region; default "None".
  explicit CAttribute(CCLObjectManager* manager);
  // Every type -1, value list and default empty (Clone fills them).
  CAttribute(CCLObjectManager* manager, const std::string& name, int id);

  virtual CAttribute* Clone() const;
  virtual int GetAttrType() const { return attrType_; }
  virtual int GetValueType() const { return valueType_; }
  virtual int GetValueRegion() const { return valueRegion_; }
  virtual const std::string& GetValueList() const { return valueList_; }
  virtual double GetDefaultValueAsNumber() const;
  virtual const std::string& GetDefaultValue() const { return defaultValue_; }
  virtual void SetAttrType(int type) { attrType_ = type; }
  virtual void SetDefaultValueByNumber(double number);
  // A real attribute normalises the text first.
  virtual void SetDefaultValue(const std::string& value);
  virtual void SetValueType(int type) { valueType_ = type; }
  virtual void SetValueRegion(int region) { valueRegion_ = region; }
  // A real attribute normalises every element first.
  virtual void SetValueList(const std::string& list);

 private:
  bool IsReal() const;
  int attrType_ = -1;
  int valueType_ = -1;
  int valueRegion_ = -1;
  std::string valueList_;
  std::string defaultValue_;
};

// The text that stands for no default value: string 61230, or "None".
std::string defaultNoneText();
