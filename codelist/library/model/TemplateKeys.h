#pragma once
// The typed keys of a code-list template: limits (clamped to [0, built-in]), switches,
// list keys (a value, its table of display texts and an optional value list) and the list
// of default attribute names. Each reads itself from a template section of KDR.tpl.

#include "codelist/library/model/CrackCString.h"

#include <string>
#include <vector>

class CKDRDefaultValues;

class CKDRTemplateKey {
 public:
  CKDRTemplateKey(const int& defaultValue, const std::string& keyName)
      : value_(defaultValue), default_(defaultValue), keyName_(keyName) {}
  virtual ~CKDRTemplateKey() = default;
  virtual const int& GetValue() const { return value_; }
  virtual void SetValue(const int& value) { value_ = value; }
  virtual void Read(const std::string& section, const std::string& file, const CKDRDefaultValues& values) = 0;

  const int& GetDefault() const { return default_; }
  const std::string& GetKeyName() const { return keyName_; }
  // What the template's assignment copies: value and default.
  void CopyValueFrom(const CKDRTemplateKey& other) {
    value_ = other.value_;
    default_ = other.default_;
  }

 protected:
  int value_;
  int default_;
  std::string keyName_;
};

// A switch: 1 on, 0 off; other values stay as read.
class CKDRTemplateSwitchKey : public CKDRTemplateKey {
 public:
  using CKDRTemplateKey::CKDRTemplateKey;
  void Read(const std::string& section, const std::string& file, const CKDRDefaultValues& values) override;
};

class CKDRTemplateLimitKey : public CKDRTemplateKey {
 public:
  CKDRTemplateLimitKey(const int& defaultValue, const std::string& keyName)
      : CKDRTemplateKey(defaultValue, keyName), maximum_(defaultValue) {}
  // -1 restores the default; anything else is clamped to [minimum, maximum].
  void SetValue(const int& value) override;
  void Read(const std::string& section, const std::string& file, const CKDRDefaultValues& values) override;
  virtual std::string GetWidthText() const;

 private:
  int minimum_ = 0;
  int maximum_;
};

class CKDRLayerOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRCodeShortCutOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRCodeDescriptionOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRCodeObjectTypeOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRAttrTypeOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRAttrValueTypeOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRAttrValueRegionOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRAttrDefValueOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };
class CKDRAttrNameEditOnKey : public CKDRTemplateSwitchKey { using CKDRTemplateSwitchKey::CKDRTemplateSwitchKey; };

// One entry of a list key's table: value and the string id of its display text; ended by
// the value -1.
struct CKDRTemplateValueEntry {
  int value;
  unsigned stringId;
};

// The table layer: a value read as a switch is, and the texts of the values.
class CKDRTemplateValueTable : public CKDRTemplateSwitchKey {
 public:
  CKDRTemplateValueTable(const int& defaultValue, const std::string& keyName, const CKDRTemplateValueEntry* table)
      : CKDRTemplateSwitchKey(defaultValue, keyName), table_(table) {}
  // The display text of value (library resources current); false when the table lacks it.
  bool LoadValueText(const int& value, std::string& text) const;
  const CKDRTemplateValueEntry* GetTable() const { return table_; }

 private:
  const CKDRTemplateValueEntry* table_;
};

class CKDRTemplateListKey : public CKDRTemplateValueTable {
 public:
  CKDRTemplateListKey(const int& defaultValue, const std::string& keyName, const CKDRTemplateValueEntry* table,
                      const std::string& listKeyName)
      : CKDRTemplateValueTable(defaultValue, keyName, table), listKeyName_(listKeyName) {}
  void Read(const std::string& section, const std::string& file, const CKDRDefaultValues& values) override;

  bool GetValueText(const int& value, std::string& text) const { return LoadValueText(value, text); }
  // The texts offered: every table entry for an empty value list, else the listed values
  // the table knows, in the list's order.
  int GetAllowedTexts(std::vector<std::string>& texts) const;
  const CCrackCString& GetValueList() const { return valueList_; }
  const std::string& GetListKeyName() const { return listKeyName_; }
  void CopyListFrom(const CKDRTemplateListKey& other) {
    CopyValueFrom(other);
    valueList_ = other.valueList_;
  }

 protected:
  CCrackCString valueList_{std::string(), ','};
  CCrackCString defaultValueList_{std::string(), ','};
  std::string listKeyName_;
};

class CKDRCodeObjectTypeKey : public CKDRTemplateListKey {
 public:
  using CKDRTemplateListKey::CKDRTemplateListKey;
  // The text of an object type the template allows: false outside -99..99 and, when the
  // template lists object types, for a value it does not list (text unchanged then).
  bool GetAllowedValueText(const int& value, std::string& text) const;
};
class CKDRAttrTypeKey : public CKDRTemplateListKey { using CKDRTemplateListKey::CKDRTemplateListKey; };
class CKDRAttrValueTypeKey : public CKDRTemplateListKey { using CKDRTemplateListKey::CKDRTemplateListKey; };
class CKDRAttrValueRegionKey : public CKDRTemplateListKey { using CKDRTemplateListKey::CKDRTemplateListKey; };

extern const CKDRTemplateValueEntry kCodeObjectTypeTable[];
extern const CKDRTemplateValueEntry kAttrTypeTable[];
extern const CKDRTemplateValueEntry kAttrValueTypeTable[];
extern const CKDRTemplateValueEntry kAttrValueRegionTable[];

// The default attribute names of new codes (comma-separated).
class CKDRDefValList {
 public:
  CKDRDefValList(const CCrackCString& defaultValue, const std::string& keyName)
      : value_(defaultValue), default_(defaultValue), keyName_(keyName) {}
  virtual ~CKDRDefValList() = default;
  virtual const CCrackCString& GetValue() const { return value_; }
  virtual void SetValue(const CCrackCString& value) { value_ = value; }
  virtual void Read(const std::string& section, const std::string& file, const CKDRDefaultValues& values);
  int GetList(std::vector<std::string>& names) const { return value_.GetList(names); }
  void CopyValueFrom(const CKDRDefValList& other) {
    value_ = other.value_;
    default_ = other.default_;
  }

 private:
  CCrackCString value_;
  CCrackCString default_;
  std::string keyName_;
};
