/*
 * Fills template keys from a section of the defaults and turns their numbers into display texts. A
 * Read passes the key's built-in default as the fallback and hands the result to SetValue, where a
 * limit is clamped. List keys also read a comma list, which narrows the values of their fixed
 * table that are offered or accepted.
 */
#include "codelist/library/model/TemplateKeys.h"

#include "codelist/library/model/KDRDefaultValues.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/text/Numbers.h"

#include <algorithm>

// Scans stop at the value -1, so each table must end with it and no real value can be -1. The
// order is also the order in which texts are offered when the template lists no values.
const CKDRTemplateValueEntry kCodeObjectTypeTable[] = {{1, 61287}, {2, 61288}, {3, 61289}, {0, 61327}, {-1, 0}};
const CKDRTemplateValueEntry kAttrTypeTable[] = {{0, 61216}, {1, 61217}, {2, 61218}, {-1, 0}};
const CKDRTemplateValueEntry kAttrValueTypeTable[] = {{0, 61219}, {1, 61220}, {2, 61221}, {-1, 0}};
const CKDRTemplateValueEntry kAttrValueRegionTable[] = {{0, 61224}, {1, 61222}, {2, 61223}, {-1, 0}};

void CKDRTemplateSwitchKey::Read(const std::string& section, const std::string&, const CKDRDefaultValues& values) {
  SetValue(values.GetPrivateTemplateInt(section, keyName_, default_));
}

void CKDRTemplateLimitKey::SetValue(const int& value) {
  // For a key built with 80, -1 gives the default 80, 200 gives 80 and -5 gives 0. std::clamp
  // needs minimum_ <= maximum_, so the built-in default must not be negative.
  value_ = value == -1 ? default_ : std::clamp(value, minimum_, maximum_);
}

void CKDRTemplateLimitKey::Read(const std::string& section, const std::string&, const CKDRDefaultValues& values) {
  SetValue(values.GetPrivateTemplateInt(section, keyName_, default_));
}

// A negative count would turn into a huge size, hence the floor of 0; a value of 3 gives "XXX".
std::string CKDRTemplateLimitKey::GetWidthText() const { return std::string(std::max(value_, 0), 'X'); }

bool CKDRTemplateValueTable::LoadValueText(const int& value, std::string& text) const {
  text.clear();
  for (const CKDRTemplateValueEntry* entry = table_; entry->value != -1; ++entry) {
    if (entry->value == value) {
      text = kdr::loadText(entry->stringId);
      return true;
    }
  }
  return false;
}

void CKDRTemplateListKey::Read(const std::string& section, const std::string& file, const CKDRDefaultValues& values) {
  CKDRTemplateValueTable::Read(section, file, values);
  std::string list;
  values.GetPrivateTemplateString(section, listKeyName_, defaultValueList_.GetText(), list);
  valueList_ = CCrackCString(list, ',');
}

// The list is followed literally: for the object type table "1,1,7" gives the text of 1 twice and
// nothing for 7.
int CKDRTemplateListKey::GetAllowedTexts(std::vector<std::string>& texts) const {
  texts.clear();
  std::vector<std::string> listed;
  if (valueList_.GetList(listed) == 0) {
    for (const CKDRTemplateValueEntry* entry = GetTable(); entry->value != -1; ++entry) {
      std::string text;
      LoadValueText(entry->value, text);
      texts.push_back(text);
    }
  } else {
    for (const auto& element : listed) {
      std::string text;
      if (GetValueText(static_cast<int>(platform::text::crtAtol(element)), text)) texts.push_back(text);
    }
  }
  return static_cast<int>(texts.size());
}

bool CKDRCodeObjectTypeKey::GetAllowedValueText(const int& value, std::string& text) const {
  if (value > 99 || value < -99) return false;
  std::vector<std::string> listed;
  if (valueList_.GetList(listed) > 0) {
    const bool isListed = std::any_of(listed.begin(), listed.end(), [&](const std::string& element) {
      return platform::text::crtAtol(element) == value;
    });
    if (!isListed) return false;
  }
  // A listed value that the table lacks still fails here, and then text comes back empty.
  return GetValueText(value, text);
}

void CKDRDefValList::Read(const std::string& section, const std::string&, const CKDRDefaultValues& values) {
  std::string text;
  values.GetPrivateTemplateString(section, keyName_, default_.GetText(), text);
  SetValue(CCrackCString(text, ','));
}
