/*
 * Builds the loader library's records from a parsed upload header, one function for each record
 * type, and reads the names in the instrument's language slots. The caller picks the function that
 * suits the file's object type; only textRecord branches on the type itself.
 */
#include "software-upload/engine/LoaderRecords.h"

#include "maker/loadix107/Loadix107.h"

#include <algorithm>
#include <cstring>

namespace upload {

namespace {

// Zeroes the whole array, then copies at most N - 1 bytes, so the text always ends in a zero. With
// N 20, a name of 25 bytes keeps its first 19.
template <std::size_t N>
void copyName(char (&out)[N], const std::string& name) {
  std::memset(out, 0, N);
  std::memcpy(out, name.data(), std::min(name.size(), N - 1));
}

}  // namespace

std::array<std::optional<std::string>, 3> readLanguageSlots() {
  std::array<std::optional<std::string>, 3> slots;
  for (unsigned char slot = 0; slot < 3; ++slot) {
    char name[20] = {};
    // A slot that cannot be read stays unset, so an index in the result is still the slot number.
    if (loadix107::TXT_GetLangName(slot, name) == loadix107::RC_OK) slots[slot] = recordText(name);
  }
  return slots;
}

std::uint32_t payloadSizeOf(const CUploadHeaderReader& header) { return header.common().values[1]; }

loadix107::LDR_GEN_OBJ_TY systemCommonRecord(const CUploadHeaderReader& header) {
  const CommonHeader& c = header.common();
  loadix107::LDR_GEN_OBJ_TY r;
  r.headerLength = c.headerLength;
  r.objectType = static_cast<std::uint32_t>(c.objectType);
  r.versionMajor = static_cast<std::uint16_t>(c.versionMajor);
  r.versionMinor = static_cast<std::uint16_t>(c.versionMinor);
  copyName(r.name, c.name);
  // The same value that ReadFileHeader takes as the identifier for types 2, 3, 4 and 6.
  r.identifier = c.values[2];
  r.payloadSize = c.values[1];
  return r;
}

loadix107::LDR_OBJ_GEN_Fx_TYPE applicationCommonRecord(const CUploadHeaderReader& header) {
  const CommonHeader& c = header.common();
  loadix107::LDR_OBJ_GEN_Fx_TYPE r;
  r.headerLength = c.headerLength;
  r.objectType = static_cast<std::uint16_t>(c.objectType);
  r.versionMajor = static_cast<std::uint16_t>(c.versionMajor);
  r.versionMinor = static_cast<std::uint16_t>(c.versionMinor);
  // Unlike the system record, this one carries the build.
  r.versionBuild = static_cast<std::uint16_t>(c.versionBuild);
  copyName(r.name, c.name);
  r.payloadSize = c.values[1];
  return r;
}

loadix107::LDR_OBJ_TEXT_Fx_TYPE textRecord(const CUploadHeaderReader& header) {
  loadix107::LDR_OBJ_TEXT_Fx_TYPE r;
  // Type 0 has its fields in the part record; other types are read from the object record, which
  // also fills the second text and the description.
  if (header.common().objectType == 0) {
    const PartRecord& p = header.part();
    copyName(r.name, p.name);
    r.programHandle = p.value1;
    r.identifier = p.longIdentifier;
    r.languageSlot = p.value2;
    r.value = p.value3;
    // Both identifiers are passed on side by side, whereas the descriptor keeps the short one and
    // falls back to the long one when it is 0.
    r.presetHandle = p.shortIdentifier;
    r.attribute = p.attribute;
    return r;
  }
  const ObjectRecord& o = header.object();
  copyName(r.name, o.name);
  r.programHandle = o.value1;
  r.identifier = o.longIdentifier;
  r.languageSlot = o.value2;
  r.value = o.value3;
  r.presetHandle = o.shortIdentifier;
  r.attribute = o.attribute;
  copyName(r.secondText, o.secondText);
  copyName(r.description, o.description);
  return r;
}

loadix107::LDR_OBJ_CHRSET_TY characterSetRecord(const CUploadHeaderReader& header) {
  loadix107::LDR_OBJ_CHRSET_TY r;
  // The whole word goes to the loader; the descriptor keeps only its low byte.
  r.attribute = header.characterSet().attributeWord;
  return r;
}

loadix107::LDR_OBJ_CHRSET_Fx_TYPE characterSetFxRecord(const CUploadHeaderReader& header) {
  loadix107::LDR_OBJ_CHRSET_Fx_TYPE r;
  r.attribute = header.characterSet().attributeWord;
  r.value1 = header.characterSet().value1;
  r.value2 = header.characterSet().value2;
  return r;
}

loadix107::LDR_OBJ_BASIC_TY basicRecord(const CUploadHeaderReader& header) {
  loadix107::LDR_OBJ_BASIC_TY r;
  for (std::size_t i = 0; i < 4; ++i) r.values[i] = header.table().values[i];
  return r;
}

BasicSections basicSectionsOf(const CUploadHeaderReader& header) {
  const auto& v = header.table().values;
  // Only the low 16 bits of the first value count: 0x00012345 gives 0x2345. The third value, v[2],
  // is not passed on.
  return BasicSections{static_cast<std::uint16_t>(v[0] & 0xFFFF), v[1], v[3]};
}

}  // namespace upload
