// The simulated upload instrument: programs in slots (handle = slot + 1), their languages,
// the accepted version range, and the transfer of one object (program, text module,
// character set) from open to close.

#include "tools/instrument-simulator/UploadInstrument.h"

#include "maker/loadix107/Requests.h"
#include "platform/text/Gbk.h"
#include "tools/instrument-simulator/UploadInstrumentCodes.h"

#include <algorithm>
#include <cctype>

namespace simulator {

using nlohmann::json;
using namespace upload_codes;
namespace lx = loadix107;

namespace {

// Highest slot for application programs; with the slot + 1 rule their handles run from 1 to 51.
constexpr int kLastSlot = 50;
// Programs opened without the application form must find a place in slots 0 to 15.
constexpr int kLastSystemSlot = 15;

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  return platform::text::equalsNoCase(a, b);
}

int handleOf(const json& program) { return program.value("slot", 0) + 1; }

// A system language's text module names no program: the file gives its handle (1000 to
// 11 000, the thousands being the module's number), which the loader sends as the program
// handle and as the preset handle alike.
constexpr std::uint16_t kFirstSystemHandle = 1000;
constexpr std::uint16_t kLastSystemHandle = 11000;

bool isSystemTextHandle(std::uint16_t handle, std::uint16_t preset) {
  // Handle 3000 with preset 3000 passes; 3000 with preset 0 does not, nor does 500 with 500.
  return preset != 0 && handle == preset && handle >= kFirstSystemHandle && handle <= kLastSystemHandle;
}

// The number a text module has in its language slot.
int textModuleNumber(const json& transfer) {
  // A system text with handle 3000 is module 3. For a program with handle 4 the module is 9 in the
  // application form and 15 otherwise; loadedLanguages() looks for the same two offsets, so they
  // must change together.
  const int handle = transfer["programHandle"].get<int>();
  if (transfer.value("system", false)) return handle / kFirstSystemHandle;
  return handle + (transfer["application"].get<bool>() ? 5 : 11);
}

}  // namespace

// Gives the first program with that name, or null. The pointer leads into the "programs" array, so
// adding or erasing a program can make it invalid.
json* UploadInstrument::program(const std::string& name) {
  for (json& p : s_["programs"]) {
    if (sameNameIgnoringCase(p.value("name", std::string()), name)) return &p;
  }
  return nullptr;
}

// An empty slot is no error: it answers kOk with type 100, zeros and no name, so a caller can walk
// through slots 0 to 50. Only a slot above 50 or a payload too short gives kBadArgument.
std::uint16_t UploadInstrument::programInfo(const std::string& payload, bool application, std::string& rest) const {
  std::uint16_t slot = 0;
  if (!lx::WireReader(payload).u16(slot) || slot > kLastSlot) return kBadArgument;
  json found = json::object();
  for (const json& p : s_["programs"]) {
    if (p.value("slot", -1) == slot) found = p;
  }
  const std::uint16_t type = found.value("type", std::uint16_t{100});
  // The two forms differ in layout. The application form sends the type in 16 bits and then the
  // build; the other sends the type in 32 bits and the identifier in place of the build.
  if (application) {
    lkr106::putU16(rest, type);
  } else {
    lkr106::putU32(rest, type);
  }
  lkr106::putU16(rest, found.value("major", std::uint16_t{0}));
  lkr106::putU16(rest, found.value("minor", std::uint16_t{0}));
  if (application) {
    lkr106::putU16(rest, found.value("build", std::uint16_t{0}));
  } else {
    lkr106::putU32(rest, found.value("identifier", std::uint32_t{0}));
  }
  // The name comes last and without a length, so it runs to the end of the reply.
  rest += found.value("name", std::string());
  return kOk;
}

// The reply carries the name as stored, which may differ in case from the one asked for.
std::uint16_t UploadInstrument::programByName(const std::string& name, std::string& rest) const {
  for (const json& p : s_["programs"]) {
    if (!sameNameIgnoringCase(p.value("name", std::string()), name)) continue;
    lkr106::putU16(rest, static_cast<std::uint16_t>(handleOf(p)));
    lkr106::putU32(rest, p.value("type", std::uint32_t{100}));
    lkr106::putU16(rest, p.value("major", std::uint16_t{0}));
    lkr106::putU16(rest, p.value("minor", std::uint16_t{0}));
    lkr106::putU32(rest, p.value("identifier", std::uint32_t{0}));
    rest += p.value("name", std::string());
    return kOk;
  }
  return kNoSuchProgram;
}

std::uint16_t UploadInstrument::loadedLanguages(const std::string& payload, std::string& rest) const {
  std::uint16_t handle = 0;
  if (!lx::WireReader(payload).u16(handle)) return kBadArgument;
  const bool known = std::any_of(s_["programs"].begin(), s_["programs"].end(),
                                 [handle](const json& p) { return handleOf(p) == handle; });
  if (!known) return kNoSuchProgram;
  // The names are gathered first because their number goes in front of them in the reply.
  std::vector<std::string> names;
  for (const json& l : s_["languages"]) {
    for (const json& module : l.value("modules", json::array())) {
      if (module == handle + 5 || module == handle + 11) {
        names.push_back(l.value("name", std::string()));
        // One matching module is enough; going on would list a language twice when it holds both
        // modules of the program, such as 9 and 15 for handle 4.
        break;
      }
    }
  }
  lx::putU8(rest, static_cast<std::uint8_t>(names.size()));
  for (const std::string& n : names) lx::putText(rest, n);
  return kOk;
}

// Takes the program out of its slot, which openTransfer() can then give away again. Text modules
// in the languages and the memory figures are not changed.
std::uint16_t UploadInstrument::deleteProgram(const std::string& payload) {
  std::uint16_t handle = 0;
  if (!lx::WireReader(payload).u16(handle)) return kBadArgument;
  json& programs = s_["programs"];
  for (std::size_t i = 0; i < programs.size(); ++i) {
    if (handleOf(programs[i]) == handle) {
      programs.erase(i);
      return kOk;
    }
  }
  return kNoSuchProgram;
}

// Checks everything an object needs before a byte of it is sent. The description is built in the
// local t and stored as "transfer" at the very end, so a refused request leaves nothing open.
// While that entry exists, another open request gets kTransferPending.
std::uint16_t UploadInstrument::openTransfer(const std::string& payload) {
  if (s_.contains("transfer")) return kTransferPending;
  lx::WireReader in(payload);
  std::uint8_t form = 0;
  std::uint16_t type = 0, major = 0, minor = 0, build = 0;
  std::uint32_t size = 0, identifier = 0;
  std::string name;
  if (!in.u8(form) || !in.u16(type) || !in.u16(major) || !in.u16(minor) || !in.u16(build) || !in.u32(size) ||
      !in.u32(identifier) || !in.text(name))
    return kBadArgument;
  const bool application = (form & lx::kApplicationForm) != 0;
  json t = {{"call", callName(lx::kOpenTransfer, payload)}, {"form", form & 0x0F}, {"application", application},
            {"type", type}, {"major", major}, {"minor", minor}, {"build", build}, {"payloadSize", size},
            {"identifier", identifier}, {"name", name}, {"received", 0}, {"blocks", json::array()}};
  switch (form & 0x0F) {
    case lx::kTextForm: {
      std::uint16_t handle = 0, preset = 0;
      std::uint8_t slot = 0;
      std::string programName;
      if (!in.u16(handle) || !in.u8(slot) || !in.u16(preset) || !in.text(programName)) return kBadArgument;
      // A text module needs an installed program with this handle, or must be a system text, whose
      // handles start at 1000 and so lie above the 1 to 51 of programs in slots 0 to 50.
      const bool known = std::any_of(s_["programs"].begin(), s_["programs"].end(),
                                     [handle](const json& p) { return handleOf(p) == handle; });
      const bool system = !known && isSystemTextHandle(handle, preset);
      if (!known && !system) return kProgramMissing;
      if (language(slot) == nullptr) return kNoLanguage;
      t["programHandle"] = handle;
      t["system"] = system;
      t["languageSlot"] = slot;
      t["programName"] = programName;
      break;
    }
    case lx::kCharSetForm: {
      std::uint8_t id = 0;
      if (!in.u8(id)) return kBadArgument;
      // A character set id can be loaded once; the old set has to go before a new one with the
      // same id.
      for (const json& c : s_["charSets"]) {
        if (c.value("id", -1) == id) return kAlreadyThere;
      }
      t["charSet"] = id;
      break;
    }
    case lx::kCProgramForm:
    case lx::kBasicForm: {
      // A program is not replaced in place: one with the same name, in any case, must be deleted
      // first.
      if (program(name) != nullptr) return kAlreadyThere;
      // Basic programs need the program named "BasicInterpreter" to be installed already.
      if ((form & 0x0F) == lx::kBasicForm && program("BasicInterpreter") == nullptr) return kProgramMissing;
      const int last = application ? kLastSlot : kLastSystemSlot;
      // Takes the lowest free slot: with 0, 1 and 3 taken it is 2. The choice is stored now and
      // used by closeTransfer().
      int free = -1;
      for (int slot = 0; slot <= last && free < 0; ++slot) {
        const bool taken = std::any_of(s_["programs"].begin(), s_["programs"].end(),
                                       [slot](const json& p) { return p.value("slot", -1) == slot; });
        if (!taken) free = slot;
      }
      if (free < 0) return kNoFreeProgramSlot;
      t["slot"] = free;
      break;
    }
    default: return kBadArgument;
  }
  // The announced size must fit into one block, not just into the free total; a size equal to the
  // block still fits.
  if (size > largestFreeBlock()) return kNoMemory;
  s_["transfer"] = t;
  return kOk;
}

// Counts and logs one block of the open object; the contents are not kept. A block of 256 bytes
// with 16 header bytes adds 240 to "received".
std::uint16_t UploadInstrument::transfer(const std::string& payload) {
  if (!s_.contains("transfer")) return kNothingOpen;
  lx::WireReader in(payload);
  std::uint8_t application = 0, memory = 0;
  std::uint16_t headerBytes = 0;
  if (!in.u8(application) || !in.u16(headerBytes) || !in.u8(memory)) return kBadArgument;
  const std::size_t count = in.rest().size();
  // Without this test the unsigned difference below would wrap when the header is said to be
  // longer than the block.
  if (headerBytes > count) return kBadArgument;
  json& t = s_["transfer"];
  t["received"] = t["received"].get<std::uint32_t>() + static_cast<std::uint32_t>(count - headerBytes);
  t["blocks"].push_back(json::array({count, headerBytes, memory}));
  return kOk;
}

// Puts the finished object into the state: a module number in its language, a character set, or a
// program in the slot reserved at open. With no transfer open it closes the system unit's loader
// instead, if that one is open.
std::uint16_t UploadInstrument::closeTransfer() {
  if (!s_.contains("transfer")) {
    // Firmware the application loader sent through the system loader closes there.
    json* system = s_.contains("loaders") ? &s_["loaders"]["system"] : nullptr;
    // The lookup above may have just created a null "system" entry; it counts as not open, and
    // loader() fills it in later.
    if (system == nullptr || system->is_null() || !system->value("open", false)) return kNothingOpen;
    (*system)["open"] = false;
    (*system)["closed"] = system->value("closed", 0) + 1;
    return kOk;
  }
  // A copy is needed because the next line removes the original, which also makes room for the
  // next open request.
  const json t = s_["transfer"];
  s_.erase("transfer");
  switch (t["form"].get<int>()) {
    case lx::kTextForm: {
      // Sending the same module again leaves a single entry, since the number is added only when
      // the language lacks it.
      const int module = textModuleNumber(t);
      for (json& l : s_["languages"]) {
        if (l.value("slot", -1) != t["languageSlot"]) continue;
        if (!l.contains("modules")) l["modules"] = json::array();
        if (std::find(l["modules"].begin(), l["modules"].end(), module) == l["modules"].end())
          l["modules"].push_back(module);
      }
      break;
    }
    case lx::kCharSetForm: s_["charSets"].push_back(json{{"id", t["charSet"]}, {"name", t["name"]}}); break;
    // C and Basic programs end here; openTransfer() lets no other kind through.
    default:
      s_["programs"].push_back(json{{"slot", t["slot"]}, {"type", t["type"]}, {"major", t["major"]},
                                    {"minor", t["minor"]}, {"build", t["build"]}, {"identifier", t["identifier"]},
                                    {"name", t["name"]}});
  }
  // Memory is charged with the size announced at open, the number that was checked against the
  // largest block. The bytes counted from the blocks go into the "loaded" log.
  useMemory(t["payloadSize"].get<std::uint32_t>());
  if (!s_.contains("loaded")) s_["loaded"] = json::array();
  s_["loaded"].push_back(json{{"call", t["call"]}, {"name", t["name"]}, {"type", t["type"]},
                              {"bytes", t["received"]}, {"blocks", t["blocks"]}});
  return kOk;
}

// For the requests by name and for kLoadTextFile the whole payload is the name, without a length;
// the others have their payload read field by field.
std::uint16_t UploadInstrument::runPrograms(std::uint8_t type, const std::string& payload, std::string& rest) {
  switch (type) {
    case lx::kGetApplHandle:
      for (const json& p : s_["programs"]) {
        if (sameNameIgnoringCase(p.value("name", std::string()), payload)) {
          lkr106::putU16(rest, static_cast<std::uint16_t>(handleOf(p)));
          return kOk;
        }
      }
      return kNoSuchProgram;
    case lx::kDelPrgm: return deleteProgram(payload);
    case lx::kGetPrgmInfo: return programInfo(payload, false, rest);
    case lx::kGetPrgmInfoFx: return programInfo(payload, true, rest);
    case lx::kGetPrgmInfoByName: return programByName(payload, rest);
    case lx::kGetVersionLimits:
      // The limits must be exactly six numbers, as they are sent without a count.
      if (!s_.contains("limits") || s_["limits"].size() != 6) return kNotImplemented;
      for (const json& v : s_["limits"]) lkr106::putU16(rest, v.get<std::uint16_t>());
      return kOk;
    case lx::kGetLoadedLanguages: return loadedLanguages(payload, rest);
    case lx::kLoadTextFile:
      // The file must already be in the file service; what is recorded is its name, not its
      // contents.
      if (!files_.hasFile(payload)) return kFileNotFound;
      if (!s_.contains("textFilesLoaded")) s_["textFilesLoaded"] = json::array();
      s_["textFilesLoaded"].push_back(payload);
      return kOk;
    case lx::kOpenTransfer: return openTransfer(payload);
    case lx::kTransfer: return transfer(payload);
    case lx::kCloseTransfer: return closeTransfer();
    case lx::kCancelTransfer:
      // Cancelling with nothing open is still kOk, unlike closing, which answers kNothingOpen.
      // Memory is not given back because it is charged only at close.
      if (s_.contains("transfer")) {
        if (!s_.contains("cancelled")) s_["cancelled"] = json::array();
        s_["cancelled"].push_back(s_["transfer"]["name"]);
        s_.erase("transfer");
      }
      return kOk;
  }
  return kNotImplemented;
}

}  // namespace simulator
