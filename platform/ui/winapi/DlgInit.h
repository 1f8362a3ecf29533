#pragma once
// Dialog-init data (resource type 240): the initial entries of a dialog's combo and list
// boxes, kept beside the dialog template under the same id. The data is a run of records,
// each a control id (WORD), a message (WORD), the length of the data (DWORD) and that many
// bytes (a zero-terminated text in the resource script's code page, GBK here), ended by a
// control id of 0. The older list-box and combo-box add-string numbers (0x0401, 0x0403)
// stand for LB_ADDSTRING and CB_ADDSTRING.

#include "platform/ui/winapi/ResourceModule.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {

inline constexpr ResourceType kDlgInitResource = static_cast<ResourceType>(240);

struct DlgInitEntry {
  unsigned control = 0;
  unsigned message = 0;  // 0x0180 (LB_ADDSTRING), 0x0143 (CB_ADDSTRING) or another message
  std::string text;      // the data up to its first zero byte
  bool operator==(const DlgInitEntry& other) const {
    return control == other.control && message == other.message && text == other.text;
  }
};

// Reads the records of data. False, with error naming the offset, when a record runs past
// the end or the closing 0 is missing; entries then holds the records read before.
bool readDlgInit(const std::uint8_t* data, std::size_t size, std::vector<DlgInitEntry>& entries,
                 std::string* error = nullptr);

}  // namespace platform::ui
