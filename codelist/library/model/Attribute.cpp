/*
 * Keeps an attribute's value list and default value as text and converts the default to and from a
 * number. For a real or integer attribute without a choice list that number is the value itself;
 * otherwise it is the 1-based position in the value list. The text setters normalise according to
 * the value type held at the time of the call, so the type has to be set before the list and the
 * default.
 */
#include "codelist/library/model/Attribute.h"

#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/CrackCString.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "platform/text/Gcvt.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>

std::string defaultNoneText() {
  std::string text = kdr::loadText(61230);
  return text.empty() ? std::string(kdr::STR_NONE) : text;
}

// The manager holds the "none" text already loaded: a list of many attributes does not load
// it once each.
CAttribute::CAttribute(CCLObjectManager* manager)
    : CCLObject(manager), defaultValue_(manager ? manager->GetDefaultNone() : defaultNoneText()) {
  if (manager != nullptr) {
    const CKDRDefaultValues& values = manager->GetDefVals();
    attrType_ = values.m_AttrType.GetValue();
    valueType_ = values.m_AttrValueType.GetValue();
    valueRegion_ = values.m_AttrValueRegion.GetValue();
  } else {
    // Without a manager there are no template values to read, so the types start at 0, not at the
    // -1 of the other constructor.
    attrType_ = valueType_ = valueRegion_ = 0;
  }
}

CAttribute::CAttribute(CCLObjectManager* manager, const std::string& name, int id) : CCLObject(manager, name, id) {}

// The caller owns the copy. The value type is copied ahead of the list and the default, whose
// setters consult it.
CAttribute* CAttribute::Clone() const {
  auto* copy = new CAttribute(GetManager(), GetName(), GetID());
  copy->SetAttrType(attrType_);
  copy->SetValueType(valueType_);
  copy->SetValueRegion(valueRegion_);
  copy->SetValueList(valueList_);
  copy->SetDefaultValue(defaultValue_);
  return copy;
}

bool CAttribute::IsReal() const { return valueType_ == CKDRDefaultValues::Real; }

void CAttribute::SetDefaultValue(const std::string& value) {
  defaultValue_ = IsReal() ? kdr::normalizeRealText(value) : value;
}

void CAttribute::SetValueList(const std::string& list) {
  if (!IsReal()) {
    valueList_ = list;
    return;
  }
  std::string joined;
  const auto elements = splitPieces(list, kdr::STR_VALUE_SEPARATOR[0]);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) joined += kdr::STR_VALUE_SEPARATOR;
    joined += kdr::normalizeRealText(elements[i]);
  }
  valueList_ = joined;
}

double CAttribute::GetDefaultValueAsNumber() const {
  // The result 1.0 is shared by the "none" text, the first list element and a default found
  // nowhere in the list.
  if (defaultValue_ == (GetManager() ? GetManager()->GetDefaultNone() : defaultNoneText())) return 1.0;
  const bool numeric = valueType_ == CKDRDefaultValues::Real || valueType_ == CKDRDefaultValues::Integer;
  // A numeric choice list still counts positions: with elements 5, 10 and 20, a default of 10
  // gives 2.
  if (numeric && valueRegion_ != CKDRDefaultValues::ChoiceList) return platform::text::crtAtof(defaultValue_);
  const auto elements = splitPieces(valueList_, kdr::STR_VALUE_SEPARATOR[0]);
  for (std::size_t i = 0; i < elements.size(); ++i)
    if (elements[i] == defaultValue_) return static_cast<double>(i + 1);
  return 1.0;
}

void CAttribute::SetDefaultValueByNumber(double number) {
  if (valueList_.empty() && valueRegion_ != CKDRDefaultValues::NoRegion) return;
  if (valueRegion_ != CKDRDefaultValues::ChoiceList && valueType_ == CKDRDefaultValues::Real) {
    SetDefaultValue(platform::text::crtGcvt(number, 15));
    return;
  }
  if (valueRegion_ != CKDRDefaultValues::ChoiceList && valueType_ == CKDRDefaultValues::Integer) {
    // Outside the 32-bit range the number is held at its bound rather than left undefined.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Truncation goes toward zero, so -2.9 becomes -2, and 3e9 is held at 2147483647. NaN needs
    // its own test because fmax would drop it and return low.
    const double bounded = std::isnan(number) ? 0.0 : std::fmin(std::fmax(std::trunc(number), low), high);
    SetDefaultValue(std::to_string(static_cast<std::int32_t>(bounded)));
    return;
  }
  // Written as a negation so that NaN is turned away too.
  if (!(number >= 1.0)) return;
  const auto elements = splitPieces(valueList_, kdr::STR_VALUE_SEPARATOR[0]);
  // This keeps the index in range: with three elements 2.9 picks the second, while 3.7 changes
  // nothing.
  if (number > static_cast<double>(elements.size())) return;
  SetDefaultValue(elements[static_cast<std::size_t>(number) - 1]);
}
