// The upload library's calls about programs: handles, information by slot or name, the
// accepted version range, deletion, text files, and the transfer of one object.

#include "maker/loadix107/Loadix107.h"

#include "maker/loadix107/Call.h"
#include "maker/loadix107/Requests.h"
#include "maker/loadix107/Wire.h"

#include <cstring>
#include <string>
#include <string_view>

namespace loadix107 {

using namespace detail;

namespace {

// Bounds the text by the field's size, so a name that fills all N characters without a terminating
// zero is still read correctly. The view points into the record and must not outlive it.
template <std::size_t N>
std::string_view textOf(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

// The fields the instrument needs of an object's common record.
struct Common {
  // Both common record kinds are reduced to this one shape, so a single function can write the
  // payload. The name is a view into the source record, so a Common may be used only while that
  // record lives; the open calls hold theirs by value until they return.
  std::uint16_t type = 0;
  std::uint16_t major = 0, minor = 0, build = 0;
  std::uint32_t payloadSize = 0;
  std::uint32_t identifier = 0;
  std::string_view name;
};

Common commonOf(const LDR_GEN_OBJ_TY& r) {
  // This record kind has no build number, so 0 is sent in its place. The object type is cut to its
  // low 16 bits, the width it has in the request.
  return Common{static_cast<std::uint16_t>(r.objectType), r.versionMajor, r.versionMinor, 0, r.payloadSize,
                r.identifier, textOf(r.name)};
}

Common commonOf(const LDR_OBJ_GEN_Fx_TYPE& r) {
  // The counterpart for the Fx record: it supplies a build number but has no identifier, which is
  // sent as 0.
  return Common{r.objectType, r.versionMajor, r.versionMinor, r.versionBuild, r.payloadSize, 0, textOf(r.name)};
}

// Writes the start shared by the open requests. The order is part of the wire form: form, type,
// three version numbers, payload size and identifier take 17 bytes, then the name follows.
// Kind-specific fields are appended after it, so a new field here would shift them.
std::string openPayload(std::uint8_t form, const Common& c) {
  std::string payload;
  putU8(payload, form);
  lkr106::putU16(payload, c.type);
  lkr106::putU16(payload, c.major);
  lkr106::putU16(payload, c.minor);
  lkr106::putU16(payload, c.build);
  lkr106::putU32(payload, c.payloadSize);
  lkr106::putU32(payload, c.identifier);
  putText(payload, c.name);
  return payload;
}

// Serves both text record kinds, which only need to have the same member names. The text's own
// fields follow the common part in this order: program handle, language slot, preset handle, name.
template <typename Text>
short openText(std::uint8_t form, const Common& common, const Text& text) {
  std::string payload = openPayload(form, common);
  lkr106::putU16(payload, static_cast<std::uint16_t>(text.programHandle));
  putU8(payload, text.languageSlot);
  lkr106::putU16(payload, text.presetHandle);
  putText(payload, textOf(text.name));
  return tell(kOpenTransfer, payload);
}

short openCharSet(std::uint8_t form, const Common& common, std::uint16_t attribute) {
  std::string payload = openPayload(form, common);
  // Only the low byte of the attribute travels: 0x0105 is sent as 5.
  putU8(payload, static_cast<std::uint8_t>(attribute & 0xFF));
  return tell(kOpenTransfer, payload);
}

short transfer(bool application, const LDR_BUFFER& block, short headerBytes, LDR_MEMORY_TY memory) {
  // The count is checked against the buffer first, because it decides how many bytes are copied
  // from data below. The header bytes are part of the block, so they cannot exceed its count; an
  // empty block with 0 header bytes passes.
  if (block.count > sizeof block.data || headerBytes < 0 || headerBytes > block.count) return badArgument();
  std::string payload;
  putU8(payload, application ? 1 : 0);
  lkr106::putU16(payload, static_cast<std::uint16_t>(headerBytes));
  putU8(payload, static_cast<std::uint8_t>(memory));
  payload.append(block.data, block.count);
  return tell(kTransfer, payload);
}

// A program record of a reply: type (4 bytes), version, identifier, name.
short readProgram(WireReader& in, LDR_GEN_OBJ_TY& program) {
  std::uint32_t type = 0, identifier = 0;
  std::uint16_t major = 0, minor = 0;
  // The reader is taken by reference, so a caller may consume leading fields before handing it
  // over. All numbers are read before the record is changed.
  if (!in.u32(type) || !in.u16(major) || !in.u16(minor) || !in.u32(identifier)) return wrongAnswer();
  program.objectType = type;
  program.versionMajor = major;
  program.versionMinor = minor;
  program.identifier = identifier;
  // The name is whatever remains of the reply, so nothing can follow it.
  copyText(program.name, sizeof program.name, in.rest());
  return RC_OK;
}

}  // namespace

short LDR_GetApplHandle(const char* name, short& handle) {
  if (name == nullptr) return badArgument();
  std::string rest;
  if (const short rc = ask(kGetApplHandle, name, rest); rc != RC_OK) return rc;
  std::uint16_t h = 0;
  // The handle is the first 16 bits of the reply; handle keeps its old value if the request fails
  // or the reply is too short.
  if (!WireReader(rest).u16(h)) return wrongAnswer();
  handle = static_cast<short>(h);
  return RC_OK;
}

short LDR_DelPrgm(short handle) { return tell(kDelPrgm, number16(handle)); }

short LDR_GetPrgmInfo(short slot, LDR_GEN_OBJ_TY& program) {
  std::string rest;
  if (const short rc = ask(kGetPrgmInfo, number16(slot), rest); rc != RC_OK) return rc;
  WireReader in(rest);
  return readProgram(in, program);
}

// Looks a program up by name instead of by slot. The reply has the handle in front of the same
// program record that the slot form returns.
short LDR_GetPrgmInfo(short& handle, LDR_GEN_OBJ_TY& program, const char* name) {
  if (name == nullptr) return badArgument();
  std::string rest;
  if (const short rc = ask(kGetPrgmInfoByName, name, rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint16_t h = 0;
  if (!in.u16(h)) return wrongAnswer();
  if (const short rc = readProgram(in, program); rc != RC_OK) return rc;
  // Set last, so a reply with a good handle but a damaged record changes neither handle nor
  // program.
  handle = static_cast<short>(h);
  return RC_OK;
}

short LDR_GetPrgmInfo_Fx(short slot, LDR_OBJ_GEN_Fx_TYPE& program) {
  std::string rest;
  if (const short rc = ask(kGetPrgmInfoFx, number16(slot), rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint16_t type = 0, major = 0, minor = 0, build = 0;
  // This record differs from the one readProgram takes: the type has 2 bytes instead of 4, a build
  // number follows the minor version, and there is no identifier.
  if (!in.u16(type) || !in.u16(major) || !in.u16(minor) || !in.u16(build)) return wrongAnswer();
  program.objectType = type;
  program.versionMajor = major;
  program.versionMinor = minor;
  program.versionBuild = build;
  copyText(program.name, sizeof program.name, in.rest());
  return RC_OK;
}

short LDR_GetApplSWVersionLimits(short& minMajor, short& minMinor, short& minThird, short& maxMajor, short& maxMinor,
                                 short& maxThird) {
  std::string rest;
  if (const short rc = ask(kGetVersionLimits, {}, rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint16_t v[6] = {};
  for (std::uint16_t& value : v) {
    if (!in.u16(value)) return wrongAnswer();
  }
  // The order of these pointers must match the order in the reply: the three minimum numbers, then
  // the three maximum ones. They are written only after all six values were read, so the caller
  // never gets half a range.
  short* out[6] = {&minMajor, &minMinor, &minThird, &maxMajor, &maxMinor, &maxThird};
  for (int i = 0; i < 6; ++i) *out[i] = static_cast<short>(v[i]);
  return RC_OK;
}

short LDR_GetLoadedLangToAppl(short handle, LDR_LANGUAGES& languages) {
  std::string rest;
  if (const short rc = ask(kGetLoadedLanguages, number16(handle), rest); rc != RC_OK) return rc;
  WireReader in(rest);
  std::uint8_t count = 0;
  // A count above 3 is refused here, before it serves as the limit for indexing names.
  if (!in.u8(count) || count > 3) return wrongAnswer();
  // Filled as a local and copied out at the end: if the second of two names cannot be read, the
  // caller's languages stay unchanged.
  LDR_LANGUAGES read;
  read.count = count;
  for (std::uint8_t i = 0; i < count; ++i) {
    std::string name;
    if (!in.text(name)) return wrongAnswer();
    copyText(read.names[i], sizeof read.names[i], name);
  }
  languages = read;
  return RC_OK;
}

short LDR_LoadTextFile(const char* path) { return path == nullptr ? badArgument() : tell(kLoadTextFile, path); }
short LDR_StartSLDR() { return tell(kStartSystemLoader); }

short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_TEXT_TY text) {
  return openText(kTextForm, commonOf(common), text);
}
short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_CHRSET_TY charSet) {
  return openCharSet(kCharSetForm, commonOf(common), charSet.attribute);
}
// The second record only selects this overload; none of its fields is sent. The same holds for the
// BASIC overload and the two matching Fx calls.
short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_C_TY) {
  return tell(kOpenTransfer, openPayload(kCProgramForm, commonOf(common)));
}
short LDR_OpenTransfer(LDR_GEN_OBJ_TY common, LDR_OBJ_BASIC_TY) {
  return tell(kOpenTransfer, openPayload(kBasicForm, commonOf(common)));
}
short LDR_OpenTransfer_TXT_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_TEXT_Fx_TYPE text) {
  // The Fx calls send the same request type as the plain ones and differ by the application bit
  // added to the form byte.
  return openText(kTextForm | kApplicationForm, commonOf(common), text);
}
short LDR_OpenTransfer_CHSET_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_CHRSET_Fx_TYPE charSet) {
  return openCharSet(kCharSetForm | kApplicationForm, commonOf(common), charSet.attribute);
}
short LDR_OpenTransfer_C_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_C_Fx_TYPE) {
  return tell(kOpenTransfer, openPayload(kCProgramForm | kApplicationForm, commonOf(common)));
}
short LDR_OpenTransfer_PB_Fx(LDR_OBJ_GEN_Fx_TYPE common, LDR_OBJ_BASIC_Fx_TYPE) {
  return tell(kOpenTransfer, openPayload(kBasicForm | kApplicationForm, commonOf(common)));
}

short LDR_Transfer(LDR_BUFFER block, short headerBytes, LDR_MEMORY_TY memory) {
  return transfer(false, block, headerBytes, memory);
}
// Shares its checks and layout with LDR_Transfer; only the leading byte differs, 1 here and 0
// there.
short LDR_Transfer_Fx(LDR_BUFFER_Fx block, short headerBytes, LDR_MEMORY_TY memory) {
  return transfer(true, block, headerBytes, memory);
}
short LDR_CloseTransfer() { return tell(kCloseTransfer); }
short LDR_CancelTransfer() { return tell(kCancelTransfer); }

}  // namespace loadix107
