#pragma once
// The texts the attribute pages compare with: value types (Character, Real, Integer),
// value regions (None, Choice List, Range) and the none text, as the manager gives them.

#include "codelist/library/model/CLObjectManager.h"

#include <string>

namespace kdr {

struct AttributeTexts {
  explicit AttributeTexts(const CCLObjectManager& manager)
      : character(manager.GetValueType(CKDRDefaultValues::Character)),
        real(manager.GetValueType(CKDRDefaultValues::Real)),
        integer(manager.GetValueType(CKDRDefaultValues::Integer)),
        none(manager.GetValueRegion(CKDRDefaultValues::NoRegion)),
        choiceList(manager.GetValueRegion(CKDRDefaultValues::ChoiceList)),
        range(manager.GetValueRegion(CKDRDefaultValues::Range)),
        noneText(manager.GetDefaultNone()) {}
  std::string character, real, integer;
  std::string none, choiceList, range;
  std::string noneText;
};

}  // namespace kdr
