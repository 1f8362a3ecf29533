/*
 * Walks a buffer of little-endian records and appends an entry for each, checking the bytes left
 * before reading. A zero control id ends the walk with success, and bytes after it are ignored.
 */
#include "platform/ui/winapi/DlgInit.h"

#include <cstring>

namespace platform::ui {

namespace {

constexpr unsigned kOldListBoxAddString = 0x0401;
constexpr unsigned kOldComboBoxAddString = 0x0403;
constexpr unsigned kListBoxAddString = 0x0180;   // LB_ADDSTRING
constexpr unsigned kComboBoxAddString = 0x0143;  // CB_ADDSTRING

// Joins single bytes, so alignment and the machine's byte order do not matter: 01 04 gives 0x0401.
unsigned word(const std::uint8_t* at) { return static_cast<unsigned>(at[0] | (at[1] << 8)); }

std::uint32_t dword(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

bool fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

}  // namespace

bool readDlgInit(const std::uint8_t* data, std::size_t size, std::vector<DlgInitEntry>& entries, std::string* error) {
  std::size_t at = 0;
  while (true) {
    // The offset never passes size, so this unsigned subtraction cannot wrap.
    if (size - at < 2) return fail(error, "dialog-init data ends without its closing 0 at offset " + std::to_string(at));
    const unsigned control = word(data + at);
    if (control == 0) return true;
    if (size - at < 8) return fail(error, "dialog-init record cut short at offset " + std::to_string(at));
    DlgInitEntry entry;
    entry.control = control;
    entry.message = word(data + at + 2);
    if (entry.message == kOldListBoxAddString) entry.message = kListBoxAddString;
    if (entry.message == kOldComboBoxAddString) entry.message = kComboBoxAddString;
    const std::uint32_t length = dword(data + at + 4);
    at += 8;
    // Compared with the bytes left, because adding a huge length to the offset could overflow.
    if (length > size - at)
      return fail(error, "dialog-init record at offset " + std::to_string(at - 8) + " runs past the end of the data");
    const auto* text = reinterpret_cast<const char*>(data + at);
    const void* zero = std::memchr(text, 0, length);
    entry.text.assign(text, zero ? static_cast<const char*>(zero) - text : length);
    entries.push_back(std::move(entry));
    // Skips the full length, not just the text kept: "AB", a zero and one more byte advance by 4.
    at += length;
  }
}

}  // namespace platform::ui
