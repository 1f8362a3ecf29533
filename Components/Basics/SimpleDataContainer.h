#pragma once
// Typed values under 32-bit ids, persisted as one image: the entry count, then each entry's
// id and variant image in ascending id order (little-endian, packed).

#include "Components/Basics/IPersistData.h"
#include "Components/Basics/SimpleVariant.h"

#include <cstddef>
#include <cstdint>
#include <map>

class CSimpleDataContainer : public IPersistData {
 public:
  CSimpleDataContainer() = default;
  CSimpleDataContainer(const CSimpleDataContainer& other) : IPersistData(other) { Assign(other); }
  CSimpleDataContainer& operator=(const CSimpleDataContainer& other);
  ~CSimpleDataContainer() override = default;

  // Merges the entries of an image into the present ones. False, with nothing changed, for
  // a null buffer, an image cut short or an entry of unknown type.
  bool LoadData(const BYTE* buffer, std::size_t length) override;
  void SaveData(BYTE* buffer) override;
  int getSize() override;

  void Clear() { entries_.clear(); }
  void SetValue(std::int32_t id, std::int32_t value) { entries_[id].SetValue(value); }
  void SetValue(std::int32_t id, double value) { entries_[id].SetValue(value); }
  void SetValue(std::int32_t id, const CString& value) { entries_[id].SetValue(value); }
  // 0, value untouched, when the id is missing or holds another type.
  int GetValue(std::int32_t id, std::int32_t& value) const;
  int GetValue(std::int32_t id, double& value) const;
  // 0, value untouched, when the id is missing; else as CSimpleVariant::GetValue.
  int GetValue(std::int32_t id, CString& value) const;

 private:
  void Assign(const CSimpleDataContainer& other);
  std::map<std::int32_t, CSimpleVariant> entries_;
};
