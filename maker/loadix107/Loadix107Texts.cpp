// The upload library's calls about the instrument's three language slots, its text modules,
// character sets, display, and configuration and parameters.

#include "maker/loadix107/Loadix107.h"

#include "maker/loadix107/Call.h"
#include "maker/loadix107/Requests.h"
#include "maker/loadix107/Wire.h"

#include <string>

namespace loadix107 {

using namespace detail;

namespace {

// Builds the string by length, so a value of 0 still gives one byte. Going through a C string
// would drop it and shift the fields behind it.
std::string byte(unsigned char value) { return std::string(1, static_cast<char>(value)); }

// For replies that are a single byte. An empty or longer reply is refused, and out is set only on
// success.
short oneByte(std::uint8_t type, const std::string& payload, unsigned char& out) {
  std::string rest;
  if (const short rc = ask(type, payload, rest); rc != RC_OK) return rc;
  std::uint8_t value = 0;
  if (rest.size() != 1 || !WireReader(rest).u8(value)) return wrongAnswer();
  out = value;
  return RC_OK;
}

}  // namespace

short TXT_GetLangName(unsigned char slot, char name[20]) {
  std::string rest;
  if (const short rc = ask(kGetLangName, byte(slot), rest); rc != RC_OK) return rc;
  copyText(name, 20, rest);
  return RC_OK;
}

short TXT_DefineLang(const char* name, unsigned char charSet, unsigned char& slot) {
  if (name == nullptr) return badArgument();
  // The character set comes first because the name has no length in front of it and simply runs to
  // the end of the payload. The slot in the reply is the instrument's answer, not a choice of the
  // caller.
  return oneByte(kDefineLang, byte(charSet) + name, slot);
}

short TXT_DeleteLang(unsigned char slot) { return tell(kDeleteLang, byte(slot)); }

short TXT_DeleteTextModul(unsigned char slot, short module, bool flag) {
  return tell(kDeleteTextModule, byte(slot) + number16(module) + byte(flag ? 1 : 0));
}

short TXT_GetCharSet(unsigned char slot, unsigned char& charSet) { return oneByte(kGetCharSet, byte(slot), charSet); }

short TXT_CharSetUsed(unsigned char charSet, bool& used) {
  unsigned char flag = 0;
  if (const short rc = oneByte(kCharSetUsed, byte(charSet), flag); rc != RC_OK) return rc;
  // Any nonzero byte counts as used, not just 1.
  used = flag != 0;
  return RC_OK;
}

short BMM_GetCharSetsStat(BMM_CHARSET_STAT& status) {
  std::string rest;
  if (const short rc = ask(kGetCharSetsStat, {}, rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint16_t freePlaces = 0, entries = 0;
  if (!in.u16(freePlaces) || !in.u16(entries)) return wrongAnswer();
  status.freePlaces = freePlaces;
  status.entries = entries;
  return RC_OK;
}

short BMM_GetChrMngTabItem(unsigned short index, unsigned char& charSet, char name[19]) {
  std::string rest;
  // The cast keeps the 16 bits of the index: 40000 becomes -25536 as a short, with the same bit
  // pattern.
  if (const short rc = ask(kGetCharSetItem, number16(static_cast<short>(index)), rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint8_t id = 0;
  if (!in.u8(id)) return wrongAnswer();
  charSet = id;
  // The limit is 19 here, not 20 as for language names; it has to match the caller's array.
  copyText(name, 19, in.rest());
  return RC_OK;
}

// There is no output parameter: the answer is the return code itself. RC_OK means loaded, and a
// caller must look at the code to tell a missing set from a failed connection.
short BMM_IsCharSetLoaded(unsigned char charSet) { return tell(kIsCharSetLoaded, byte(charSet)); }

short BMM_DeleteCharSet(unsigned char charSet, bool first, bool second) {
  return tell(kDeleteCharSet, byte(charSet) + byte(first ? 1 : 0) + byte(second ? 1 : 0));
}

short BMM_WriteText(short x, short y, const char* text, short first, short second) {
  if (text == nullptr) return badArgument();
  // The text is sent last although it is the third parameter, since it runs to the end of the
  // payload without a length. Keep the numbers in front of it.
  return tell(kWriteText, number16(x) + number16(y) + number16(first) + number16(second) + text);
}

short MMI_SetLanguage(unsigned char slot) { return tell(kSetLanguage, byte(slot)); }

short CNF_GetCurrentConfig(short& config) {
  std::string rest;
  if (const short rc = ask(kGetCurrentConfig, {}, rest); rc != RC_OK) return rc;
  std::uint16_t value = 0;
  if (!WireReader(rest).u16(value)) return wrongAnswer();
  config = static_cast<short>(value);
  return RC_OK;
}

short CNF_SetCurrentConfig(short config) { return tell(kSetCurrentConfig, number16(config)); }

short CNF_LoadParam(short mode, const char* path) {
  // The null test must come before the path is appended, because adding a null pointer to a
  // std::string is undefined. The mode goes in front; CNF_SaveParam sends the path alone.
  return path == nullptr ? badArgument() : tell(kLoadParam, number16(mode) + path);
}

short CNF_SaveParam(const char* path) { return path == nullptr ? badArgument() : tell(kSaveParam, path); }

}  // namespace loadix107
