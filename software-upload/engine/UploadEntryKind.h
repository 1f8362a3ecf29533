#pragma once
// The kind of an upload-list entry, which decides how it is checked and transferred.

#include "software-upload/engine/UploadList.h"

namespace upload {

enum class UploadEntryKind : int {
  None = -1,
  SystemLanguage = 11,
  Application = 12,
  CharacterSet = 13,
  SystemObject = 14,
  ParameterFile = 15,
  Firmware = 101,
};

// The first rule of the table that applies wins; nullptr is None.
UploadEntryKind entryKindOf(const CUploadListEntry* entry);

}  // namespace upload
