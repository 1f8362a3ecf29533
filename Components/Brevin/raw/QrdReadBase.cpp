/*
 * Decides whether a record may be read: versionAccepted finds the version declared for its type,
 * and CheckVersion looks for an exact supported match, then for one sharing the low nibble.
 */
#include "Components/Brevin/raw/QrdReadBase.h"

CQrdReadBase::CQrdReadBase(int countRecords) : countRecords_(countRecords) {}

int CQrdReadBase::CheckVersion(unsigned char type, unsigned char version) const {
  if (type == headerType()) return 1;
  if (supportedVersions_.count(versionKey(type, version))) return 1;
  const std::uint16_t first = versionKey(type, 0);
  // Keys sort by version before type, so the types interleave and the loop has to filter them.
  for (auto it = supportedVersions_.lower_bound(first); it != supportedVersions_.end(); ++it) {
    if ((*it & 0xFF) != type) continue;
    if (((*it >> 8) & 0x0F) == (version & 0x0F)) return 1;
  }
  return refusedOnMismatch(type) ? 0 : 1;
}

bool CQrdReadBase::versionAccepted(std::uint8_t type) {
  if (type == headerType()) return true;
  if (declaredVersions_.empty()) return false;
  const auto [it, inserted] = declaredVersions_.emplace(type, 0);
  return CheckVersion(type, it->second) == 1;
}
