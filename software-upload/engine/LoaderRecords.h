#pragma once
// The upload library's records of the object whose header the engine's reader holds, field by
// field as the application loader passes them (system kind, application kind).

#include "maker/loadix107/Records.h"
#include "software-upload/engine/UploadHeaderReader.h"

#include <array>
#include <optional>
#include <string>

namespace upload {

// A text field of a record: up to its first NUL or its whole width.
template <std::size_t N>
std::string recordText(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string(field, n);
}

// The names of the instrument's three language slots; an empty optional for a slot that
// cannot be read (a free slot).
std::array<std::optional<std::string>, 3> readLanguageSlots();

// The payload size the block loops count (value 2 of either header layout).
std::uint32_t payloadSizeOf(const CUploadHeaderReader& header);

loadix107::LDR_GEN_OBJ_TY systemCommonRecord(const CUploadHeaderReader& header);
loadix107::LDR_OBJ_GEN_Fx_TYPE applicationCommonRecord(const CUploadHeaderReader& header);
// The text record of a text module: from the part record (type 0) or the object record (100).
loadix107::LDR_OBJ_TEXT_Fx_TYPE textRecord(const CUploadHeaderReader& header);
loadix107::LDR_OBJ_CHRSET_TY characterSetRecord(const CUploadHeaderReader& header);
loadix107::LDR_OBJ_CHRSET_Fx_TYPE characterSetFxRecord(const CUploadHeaderReader& header);
loadix107::LDR_OBJ_BASIC_TY basicRecord(const CUploadHeaderReader& header);

// A Palbasic program's sections as its table record gives them.
struct BasicSections {
  std::uint16_t codeOffset = 0;
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};
BasicSections basicSectionsOf(const CUploadHeaderReader& header);

}  // namespace upload
