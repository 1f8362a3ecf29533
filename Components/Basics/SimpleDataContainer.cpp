/*
 * Keeps typed values under integer ids and turns them into one flat byte image and back. The bytes
 * and the type check of a value are left to CSimpleVariant; the container adds the entry count and
 * the ids around them. A caller sizes a buffer with getSize, then hands it to SaveData, with no
 * change to the entries in between.
 */
#include "Components/Basics/SimpleDataContainer.h"

#include "Components/Basics/LittleEndian.h"

#include <utility>
#include <vector>

CSimpleDataContainer& CSimpleDataContainer::operator=(const CSimpleDataContainer& other) {
  // Assign clears the entries first, so copying a container onto itself would lose them.
  if (this != &other) Assign(other);
  return *this;
}

void CSimpleDataContainer::Assign(const CSimpleDataContainer& other) {
  entries_.clear();
  for (const auto& [id, value] : other.entries_) entries_[id] = value;
}

int CSimpleDataContainer::GetValue(std::int32_t id, std::int32_t& value) const {
  const auto found = entries_.find(id);
  return found == entries_.end() ? 0 : found->second.GetValue(value);
}

int CSimpleDataContainer::GetValue(std::int32_t id, double& value) const {
  const auto found = entries_.find(id);
  return found == entries_.end() ? 0 : found->second.GetValue(value);
}

int CSimpleDataContainer::GetValue(std::int32_t id, CString& value) const {
  const auto found = entries_.find(id);
  return found == entries_.end() ? 0 : found->second.GetValue(value);
}

// One integer entry gives 4 (count) + 4 (id) + 8 (variant) = 16 bytes.
int CSimpleDataContainer::getSize() {
  int size = 4;
  for (const auto& entry : entries_) size += 4 + entry.second.getSize();
  return size;
}

void CSimpleDataContainer::SaveData(BYTE* buffer) {
  if (!buffer) return;
  basics::le::putU32(buffer, static_cast<std::uint32_t>(entries_.size()));
  BYTE* at = buffer + 4;
  for (const auto& [id, value] : entries_) {
    basics::le::putI32(at, id);
    value.SaveData(at + 4);
    at += 4 + value.getSize();
  }
}

bool CSimpleDataContainer::LoadData(const BYTE* buffer, std::size_t length) {
  if (!buffer || length < 4) return false;
  const std::uint32_t count = basics::le::getU32(buffer);
  // Entries are gathered here first, so a bad entry late in the image leaves entries_ untouched.
  std::vector<std::pair<std::int32_t, CSimpleVariant>> loaded;
  std::size_t offset = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The offset never passes length, because a loaded variant lies within the bytes it was given;
    // the unsigned difference cannot wrap.
    if (length - offset < 4) return false;
    const std::int32_t id = basics::le::getI32(buffer + offset);
    CSimpleVariant value;
    if (!value.LoadData(buffer + offset + 4, length - offset - 4)) return false;
    offset += 4 + static_cast<std::size_t>(value.getSize());
    loaded.emplace_back(id, value);
  }
  // Where the image repeats an id, its last value wins.
  for (const auto& [id, value] : loaded) entries_[id] = value;
  return true;
}
