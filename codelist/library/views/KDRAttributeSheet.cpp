/*
 * Keeps the cells of an attribute row consistent with each other as types, regions and values
 * change. Setting the attribute type refills the value type choices, setting the value type
 * refills the regions and applies one, and setting the region resets the default cell, which the
 * values then refine. Setting an earlier column can therefore overwrite later ones, so a full row
 * has to be filled from left to right. The texts offered and compared come from the manager.
 */
#include "codelist/library/views/KDRAttributeSheet.h"

#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/text/Numbers.h"

namespace {

constexpr unsigned IDS_ATTRIBUTE_NAME = 61240;
constexpr unsigned IDS_ATTRIBUTE_TYPE = 61242;
constexpr unsigned IDS_ATTRIBUTE_VALUE = 61244;

// A flag rather than list.empty() tracks the first text, so an empty first entry still gets its
// separator: an empty text and A give a tab followed by A. leaveOut counts only when leave is
// true.
std::string joined(const std::vector<std::string>& texts, const std::string& leaveOut = {}, bool leave = false) {
  std::string list;
  bool first = true;
  for (const auto& text : texts) {
    if (leave && text == leaveOut) continue;
    if (!first) list += kdr::STR_TAB;
    list += text;
    first = false;
  }
  return list;
}

std::vector<std::string> allowed(const CKDRTemplateListKey& key) {
  std::vector<std::string> texts;
  key.GetAllowedTexts(texts);
  return texts;
}

// Decimals of a bound's text: its length minus the position of its first ".".
int decimalsOf(const std::string& text) {
  const auto point = text.find(kdr::STR_POINT);
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point);
}

}  // namespace

std::string CKDRAttributeSheet::valueTypeText(int type) const {
  auto* manager = GetCLObjectManager();
  return manager ? manager->GetValueType(static_cast<CKDRDefaultValues::AttrValueType>(type)) : std::string();
}

// Without a manager each region's text is empty, so an empty region in SetValueRegion then takes
// the first branch, the one for no region.
std::string CKDRAttributeSheet::regionText(int region) const {
  auto* manager = GetCLObjectManager();
  return manager ? manager->GetValueRegion(static_cast<CKDRDefaultValues::AttrValueRegion>(region)) : std::string();
}

std::string CKDRAttributeSheet::noneText() const {
  auto* manager = GetCLObjectManager();
  return manager ? manager->GetDefaultNone() : std::string();
}

void CKDRAttributeSheet::SetDefaultHeadings() {
  if (auto* manager = GetCLObjectManager()) SetCellMaxLength(2, 1, manager->GetDefVals().m_AttrNameLength.GetValue());
  kdr::LibraryResources scope;
  SetCellText(2, 0, kdr::loadText(IDS_ATTRIBUTE_NAME));
  SetCellText(3, 0, kdr::loadText(IDS_ATTRIBUTE_TYPE));
  SetCellText(6, 0, kdr::loadText(IDS_ATTRIBUTE_VALUE));
}

void CKDRAttributeSheet::AddRow() {
  CKDRSpreadSheet::AddRow();
  // Both rows are taken after the base class has added its row: with a row count of 5, columns 3
  // and up are unlocked in row 4 only.
  const long previous = GetRowCount() - 1;
  const long last = GetMaxRows();
  auto* manager = GetCLObjectManager();
  if (manager) {
    const auto& values = manager->GetDefVals();
    for (long row : {previous, last}) {
      SetCellMaxLength(2, row, values.m_AttrNameLength.GetValue());
      SetCellMaxLength(7, row, values.m_AttrDefValueLength.GetValue());
    }
  }
  for (long c = 3; c <= GetColCount(); ++c) SetCellLocked(c, previous, false);
  if (manager) {
    const bool locked = manager->GetDefVals().m_AttrNameEditOn.GetValue() == 0;
    SetCellLocked(2, previous, locked);
    SetCellLocked(2, last, locked);
  }
}

void CKDRAttributeSheet::RemoveLastRow() {
  CKDRSpreadSheet::RemoveLastRow();
  // Reverses the unlocking in AddRow for the row that is now the last; column 2 keeps its lock
  // state.
  for (long c = 3; c <= GetColCount(); ++c) SetCellLocked(c, GetRowCount(), true);
}

void CKDRAttributeSheet::SetAttributeRow(long row, const std::vector<std::string>& entries) {
  if (entries.size() < 6) return;
  SetAttributeName(row, entries[0]);
  FillAttributeTypeCombo(row);
  SetAttributeType(row, entries[1]);
  // This also applies the region of the manager's current attribute and resets the default, so the
  // row's own region and then its values must follow.
  SetValueType(row, entries[2]);
  SetValueRegion(row, entries[3], entries[2]);
  SetValues(row, entries[4], entries[5]);
}

void CKDRAttributeSheet::FillAttributeTypeCombo(long row) {
  auto* manager = GetCLObjectManager();
  SetAttributeTypeCombo(row, manager ? joined(allowed(manager->GetDefVals().m_AttrType)) : std::string());
}

void CKDRAttributeSheet::SetDefaultValueText(long row, const std::string& text) {
  if (auto* manager = GetCLObjectManager())
    SetCellMaxLength(7, row, manager->GetDefVals().m_AttrDefValueLength.GetValue());
  SetCellText(7, row, text);
}

void CKDRAttributeSheet::SetChoiceListDefaultCell(long row, const std::string& values) {
  std::string list = values;
  // Values A and B become the entries none text, A, B: combo entries are separated by tabs, and
  // the none text stays selectable in front.
  for (char& c : list)
    if (c == kdr::STR_VALUE_SEPARATOR[0]) c = kdr::STR_TAB[0];
  const std::string none = noneText();
  SetComboCell(7, row, false, list.empty() ? none : none + kdr::STR_TAB + list);
}

template <typename SetLimits>
void CKDRAttributeSheet::SetRangeDefaultCell(long row, const std::string& range, SetLimits setLimits) {
  // The no-value text has no bounds to parse, so the cell becomes plain text to be able to show
  // it.
  if (range == noneText()) {
    SetDefaultTextCell(row);
    SetDefaultValueText(row, range);
    return;
  }
  const auto separator = range.find(kdr::STR_VALUE_SEPARATOR[0]);
  if (separator == std::string::npos) {
    setLimits(nullptr, nullptr);
    return;
  }
  if (separator + 1 == range.size()) setLimits(nullptr, nullptr);
  const std::string low = range.substr(0, separator);
  const std::string high = range.substr(separator + 1);
  setLimits(&low, &high);
}

void CKDRAttributeSheet::SetRealDefaultCell(long row, const std::string& range) {
  SetRangeDefaultCell(row, range, [&](const std::string* low, const std::string* high) {
    if (!low) {
      SetFloatCell(7, row, 0, 0.0, 0.0, 0);
      return;
    }
    // Bounds without a point keep 1; a low bound with a point sets the figure, and the high one
    // can only raise it.
    int decimals = 1;
    if (low->find('.') != std::string::npos) decimals = decimalsOf(*low);
    if (high->find('.') != std::string::npos && decimalsOf(*high) > decimals) decimals = decimalsOf(*high);
    SetFloatCell(7, row, 0, platform::text::crtAtof(*low), platform::text::crtAtof(*high),
                 static_cast<short>(decimals));
  });
}

void CKDRAttributeSheet::SetIntegerDefaultCell(long row, const std::string& range) {
  SetRangeDefaultCell(row, range, [&](const std::string* low, const std::string* high) {
    SetIntegerCell(7, row, 0, low ? platform::text::crtAtol(*low) : 0, high ? platform::text::crtAtol(*high) : 0,
                   true, 1, true);
  });
}

void CKDRAttributeSheet::SetAttributeType(long row, const std::string& text) {
  SetAttributeTypeText(row, text);
  auto* manager = GetCLObjectManager();
  SetValueTypeCombo(row, manager ? joined(allowed(manager->GetDefVals().m_AttrValueType)) : std::string());
}

void CKDRAttributeSheet::SetValueType(long row, const std::string& valueType) {
  SetValueTypeText(row, valueType);
  auto* manager = GetCLObjectManager();
  const auto regions = manager ? allowed(manager->GetDefVals().m_AttrValueRegion) : std::vector<std::string>{};
  const bool character = valueType == valueTypeText(CKDRDefaultValues::Character);
  SetValueRegionCombo(row, joined(regions, regionText(CKDRDefaultValues::Range), character));
  // The region is read from the manager's current attribute, not from this row, so the row has to
  // be that attribute's unless the caller sets the region afterwards, as SetAttributeRow does.
  SetValueRegion(row, manager ? manager->GetCurrentAttributeValueRegion() : std::string(), valueType);
}

void CKDRAttributeSheet::SetValueRegion(long row, const std::string& region, const std::string& valueType) {
  std::string text = region;
  auto* manager = GetCLObjectManager();
  if (manager && text == regionText(CKDRDefaultValues::Range) &&
      valueType == valueTypeText(CKDRDefaultValues::Character)) {
    const auto& key = manager->GetDefVals().m_AttrValueRegion;
    // Range is not offered for character values, so the default region replaces it before the cell
    // shows it and the branches below choose by it.
    key.GetValueText(key.GetDefault(), text);
  }
  SetValueRegionText(row, text);
  if (text == regionText(CKDRDefaultValues::NoRegion)) {
    UnlockValuesCell(row);
    SetDefaultTextCell(row);
    SetDefaultValueText(row, noneText());
    UnlockDefaultCell(row);
  } else if (text == regionText(CKDRDefaultValues::ChoiceList)) {
    UnlockValuesCell(row);
    SetChoiceListDefaultCell(row, std::string());
    SetDefaultValueText(row, noneText());
    UnlockDefaultCell(row);
  } else if (text == regionText(CKDRDefaultValues::Range)) {
    UnlockValuesCell(row);
    SetDefaultTextCell(row);
    SetDefaultValueText(row, noneText());
    // Locked while there are no values: SetValues opens the cell once it is given a range that is
    // not empty.
    LockDefaultCell(row);
  }
}

void CKDRAttributeSheet::SetValues(long row, const std::string& values, const std::string& defaultValue) {
  // Read back from the grid, so a Range that SetValueRegion replaced is treated as its
  // replacement; the region must be set before the values.
  const std::string region = GetValueRegionText(row);
  if (region == regionText(CKDRDefaultValues::ChoiceList)) {
    SetChoiceListDefaultCell(row, values);
    SetDefaultValueText(row, defaultValue);
    UnlockDefaultCell(row);
    return;
  }
  SetDefaultTextCell(row);
  SetDefaultValueText(row, defaultValue);
  // Empty values lock the default under Range but not under no region, where a default has no
  // values to fit.
  const bool lock = values.empty() && region != regionText(CKDRDefaultValues::NoRegion);
  SetCellLocked(7, row, lock);
}
