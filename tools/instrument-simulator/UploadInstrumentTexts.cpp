// The simulated upload instrument: its three language slots with their text modules, the
// character-set table, the display, the current configuration and the parameter file.

#include "tools/instrument-simulator/UploadInstrument.h"

#include "maker/loadix107/Requests.h"
#include "tools/instrument-simulator/UploadInstrumentCodes.h"

#include <algorithm>

namespace simulator {

using nlohmann::json;
using namespace upload_codes;
namespace lx = loadix107;

namespace {

// Slots are numbered 0 to 2. Each language entry stores its own slot number, so its position in
// the array says nothing about its slot.
constexpr std::uint8_t kLanguageSlots = 3;

}  // namespace

// Searches by the stored slot number; an entry without one yields -1, which no slot byte can
// equal. The result points into the state's "languages" array, so it holds only until that array
// is changed. The array has to exist, since a lookup on const json does not create it.
const json* UploadInstrument::language(std::uint8_t slot) const {
  for (const json& l : s_["languages"]) {
    if (l.value("slot", -1) == slot) return &l;
  }
  return nullptr;
}

// The payload is one character-set byte followed by the name, which takes all remaining bytes. The
// lowest free slot wins: with slots 0 and 2 taken, the entry is appended with slot 1 and rest
// carries the byte 1.
std::uint16_t UploadInstrument::defineLanguage(const std::string& payload, std::string& rest) {
  lx::WireReader in(payload);
  std::uint8_t charSet = 0;
  // A payload that ends after the character-set byte has no name and is refused before any slot is
  // looked at.
  if (!in.u8(charSet) || in.atEnd()) return kBadArgument;
  for (std::uint8_t slot = 0; slot < kLanguageSlots; ++slot) {
    if (language(slot) != nullptr) continue;
    s_["languages"].push_back(
        json{{"slot", slot}, {"name", std::string(in.rest())}, {"charSet", charSet}, {"modules", json::array()}});
    lx::putU8(rest, slot);
    return kOk;
  }
  return kNoFreeLanguageSlot;
}

// All four payload bytes (slot, 16-bit module number, flag) must be present before anything is
// searched. An undefined slot and a module missing from a defined slot give different statuses.
std::uint16_t UploadInstrument::deleteTextModule(const std::string& payload) {
  lx::WireReader in(payload);
  std::uint8_t slot = 0, flag = 0;
  std::uint16_t module = 0;
  if (!in.u8(slot) || !in.u16(module) || !in.u8(flag)) return kBadArgument;
  for (json& l : s_["languages"]) {
    if (l.value("slot", -1) != slot) continue;
    json& modules = l["modules"];
    // Modules are stored as plain numbers, so the 16-bit value is compared with the elements
    // directly.
    const auto it = std::find(modules.begin(), modules.end(), module);
    if (it == modules.end()) return kNoSuchTextModule;
    modules.erase(it);
    return kOk;
  }
  return kNoLanguage;
}

// Use is tested before presence: a set that some language names is refused as in use even when it
// is not in the table.
std::uint16_t UploadInstrument::deleteCharSet(const std::string& payload) {
  std::uint8_t id = 0;
  if (!lx::WireReader(payload).u8(id)) return kBadArgument;
  for (const json& l : s_["languages"]) {
    if (l.value("charSet", -1) == id) return kCharSetInUse;
  }
  json& sets = s_["charSets"];
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (sets[i].value("id", -1) == id) {
      // Erasing shifts the later elements down, so the loop is left at once; only the first entry
      // with this id goes.
      sets.erase(i);
      return kOk;
    }
  }
  return kCharSetNotLoaded;
}

// Returns the call's status and puts any reply data in rest. Calls with their own method get the
// whole payload and read it from its start again. Nothing here catches the exception that a stored
// value of the wrong kind raises; UploadService::handleFrame turns it into a status.
std::uint16_t UploadInstrument::runTexts(std::uint8_t type, const std::string& payload, std::string& rest) {
  lx::WireReader in(payload);
  std::uint8_t byte = 0;
  std::uint16_t value = 0;
  switch (type) {
    case lx::kGetLangName:
    case lx::kGetCharSet:
    case lx::kSetLanguage:
    case lx::kDeleteLang: {
      // These four calls share the slot byte and its lookup, so an undefined slot is refused alike
      // for all of them.
      if (!in.u8(byte)) return kBadArgument;
      const json* l = language(byte);
      if (l == nullptr) return kNoLanguage;
      if (type == lx::kGetLangName) rest = l->value("name", std::string());
      if (type == lx::kGetCharSet) lx::putU8(rest, l->value("charSet", std::uint8_t{0}));
      if (type == lx::kSetLanguage) s_["displayLanguage"] = byte;
      if (type == lx::kDeleteLang) {
        json& languages = s_["languages"];
        // l points into this same array, so its distance from the first element is the index to
        // erase. l is dangling afterwards and must not be read.
        languages.erase(static_cast<std::size_t>(l - &languages[0]));
      }
      return kOk;
    }
    case lx::kDefineLang: return defineLanguage(payload, rest);
    case lx::kDeleteTextModule: return deleteTextModule(payload);
    case lx::kCharSetUsed: {
      if (!in.u8(byte)) return kBadArgument;
      const bool used = std::any_of(s_["languages"].begin(), s_["languages"].end(),
                                    [byte](const json& l) { return l.value("charSet", -1) == byte; });
      // The answer is a data byte with status kOk, whereas kIsCharSetLoaded below answers through
      // the status alone.
      lx::putU8(rest, used ? 1 : 0);
      return kOk;
    }
    case lx::kGetCharSetsStat: {
      const std::size_t entries = s_["charSets"].size();
      const std::size_t places = s_["charSetPlaces"].get<std::size_t>();
      // Free places go first, then entries: 10 places with 3 sets give 7 and 3. More entries than
      // places give 0 free instead of an unsigned wrap-around.
      lkr106::putU16(rest, static_cast<std::uint16_t>(places > entries ? places - entries : 0));
      lkr106::putU16(rest, static_cast<std::uint16_t>(entries));
      return kOk;
    }
    case lx::kGetCharSetItem:
      // The value is a position in the table, not a set's id: with 3 sets, 0 to 2 are accepted,
      // and an empty table refuses every value.
      if (!in.u16(value) || value >= s_["charSets"].size()) return kBadArgument;
      lx::putU8(rest, s_["charSets"][value].value("id", std::uint8_t{0}));
      rest += s_["charSets"][value].value("name", std::string());
      return kOk;
    case lx::kIsCharSetLoaded:
      if (!in.u8(byte)) return kBadArgument;
      return std::any_of(s_["charSets"].begin(), s_["charSets"].end(),
                         [byte](const json& c) { return c.value("id", -1) == byte; })
                 ? kOk
                 : kCharSetNotLoaded;
    case lx::kDeleteCharSet: return deleteCharSet(payload);
    case lx::kWriteText: {
      std::uint16_t x = 0, y = 0, first = 0, second = 0;
      // The text begins after these four 16-bit values, so all eight bytes must be read to reach
      // it; x and y are kept with it.
      if (!in.u16(x) || !in.u16(y) || !in.u16(first) || !in.u16(second)) return kBadArgument;
      if (!s_.contains("display")) s_["display"] = json::array();
      s_["display"].push_back(json{{"x", x}, {"y", y}, {"text", std::string(in.rest())}});
      return kOk;
    }
    case lx::kGetCurrentConfig: lkr106::putU16(rest, s_["config"].get<std::uint16_t>()); return kOk;
    case lx::kSetCurrentConfig:
      if (!in.u16(value) || value > 1) return kBadArgument;
      s_["config"] = value;
      return kOk;
    case lx::kLoadParam: {
      if (!in.u16(value)) return kBadArgument;
      const std::string path(in.rest());
      if (!files_.hasFile(path)) return kFileNotFound;
      if (!s_.contains("parametersLoaded")) s_["parametersLoaded"] = json::array();
      // Only the path is recorded, once per successful call, so loading a file twice lists it
      // twice.
      s_["parametersLoaded"].push_back(path);
      return kOk;
    }
    // The whole payload is the path, and the file service's status becomes the call's status.
    case lx::kSaveParam: return files_.putFile(payload, s_.value("parameters", std::string()));
  }
  return kNotImplemented;
}

}  // namespace simulator
