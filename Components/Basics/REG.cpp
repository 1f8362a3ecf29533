/*
 * Reads and writes registry values under the machine hive, turning C strings, numbers and flags
 * into the registry layer's types. The double, long and bool overloads go through the text forms
 * of Write and Get, so trimming, storing of defaults and error logging happen in one place. Binary
 * values and double words go straight to the registry layer. Failed text and binary writes are
 * logged as events, while the double word functions report only through their results.
 */
#include "Components/Basics/REG.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/TimeStamp.h"
#include "platform/registry/Registry.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <cstring>
#include <new>

namespace REG {

namespace reg = platform::registry;

namespace {

constexpr reg::Hive kMachine = reg::Hive::LocalMachine;
constexpr const char* kProductRoot = "Software\\Corvex\\";
constexpr std::size_t kMaxKeyPath = 255;

// A null pointer counts as an empty text here, since building a std::string from null is
// undefined.
std::string text(const char* s) { return s ? s : ""; }

bool isWhiteSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Steps over whole GBK characters, so the trail byte of a double-byte character is never
// taken for white space.
std::string withoutTrailingWhiteSpace(const std::string& value) {
  // end marks the position just past the last character that is not white space, so inner blanks
  // stay: "a b  " gives end 3 and returns "a b". A text of white space alone leaves end at 0 and
  // becomes empty.
  std::size_t end = 0;
  for (std::size_t i = 0; i < value.size();) {
    const auto byte = static_cast<unsigned char>(value[i]);
    const std::size_t width = platform::text::isGbkLeadByte(byte) && i + 1 < value.size() ? 2 : 1;
    if (!(width == 1 && isWhiteSpace(byte))) end = i + width;
    i += width;
  }
  return value.substr(0, end);
}

// Fetches the registry layer's last error itself, so it belongs directly after the failed call.
void reportRegistryFailure(const char* component, const std::string& what) {
  const std::string message = what + reg::lastError();
  CEventLog(component, message.c_str(), 1, 1);
}

}  // namespace

bool Write(const char* key, const char* name, const char* value, bool timeStamp) {
  try {
    std::string stored = withoutTrailingWhiteSpace(text(value));
    // The stamp is added after trimming, so "5  " is stored as "5 <...>". Get returns the stamp as
    // part of the text; the long overload still reads 5, because number parsing stops at the
    // blank.
    if (timeStamp)
      stored = platform::text::crtFormat("%s <%s>", stored.c_str(), TIME::GetCurrentDateTime().c_str());
    if (reg::writeString(kMachine, text(key), text(name), stored)) return true;
    reportRegistryFailure("RegKeyHelper", platform::text::crtFormat("REG::Write (%s, %s) failed: ",
                                                                    text(key).c_str(), text(name).c_str()));
  } catch (const std::bad_alloc&) {
    CEventLog("RegKeyHelper",
              platform::text::crtFormat("REG::Write (%s, %s) failed.", text(key).c_str(), text(name).c_str()).c_str(),
              1, 1);
  }
  return false;
}

bool Write(const char* key, const char* name, double value) {
  // "%lf" keeps six decimals, so 0.1234567 is stored as "0.123457" and the remaining digits are
  // lost.
  return Write(key, name, platform::text::crtFormat("%lf", value).c_str(), false);
}

bool Write(const char* key, const char* name, long value) {
  return Write(key, name, platform::text::crtFormat("%ld", value).c_str(), false);
}

bool Write(const char* key, const char* name, bool value) {
  return Write(key, name, value ? "TRUE" : "FALSE", false);
}

bool Write(const char* key, const char* name, const BYTE* data, unsigned long length) {
  std::vector<std::uint8_t> bytes;
  // Null data stores an empty value, whatever length says.
  if (data) bytes.assign(data, data + length);
  if (reg::writeBinary(kMachine, text(key), text(name), bytes)) return true;
  reportRegistryFailure("StrivoBasics", "REG::Write(BYTE) - ");
  return false;
}

CString Get(const char* key, const char* name, const char* defaultValue) {
  try {
    const std::optional<reg::Value> value = reg::readValue(kMachine, text(key), text(name));
    if (value && value->type == reg::kString) return value->string;
  } catch (const std::bad_alloc&) {
    CEventLog("RegKeyHelper",
              platform::text::crtFormat("REG::Get(%s, %s) failed", text(key).c_str(), text(name).c_str()).c_str(),
              1, 1);
  }
  if (!defaultValue) return CString();
  // The result is ignored: the caller gets the default even when it could not be stored.
  Write(key, name, defaultValue, false);
  return defaultValue;
}

double Get(const char* key, const char* name, double defaultValue) {
  // The default makes the same trip through text as a stored value, so it too comes back rounded
  // to six decimals.
  return platform::text::crtAtof(Get(key, name, platform::text::crtFormat("%lf", defaultValue).c_str()));
}

long Get(const char* key, const char* name, long defaultValue) {
  return platform::text::crtAtol(Get(key, name, platform::text::crtFormat("%ld", defaultValue).c_str()));
}

bool Get(const char* key, const char* name, bool defaultValue) {
  // The comparison is exact: "true" or "1" read as false. A missing value yields the text of the
  // default, which gives the default back.
  return Get(key, name, defaultValue ? "TRUE" : "FALSE") == "TRUE";
}

int Get(const char* key, const char* name, BYTE* buffer, unsigned long* length) {
  const std::string where =
      platform::text::crtFormat("REG::Get(BYTE),(%s, %s)failed: ", text(key).c_str(), text(name).c_str());
  if (!length) return 0;
  const std::optional<reg::Value> value = reg::readValue(kMachine, text(key), text(name));
  if (!value || value->type != reg::kBinary) {
    CEventLog("StrivoBasics", (where + (value ? "the value is not binary" : "no such value")).c_str(), 1, 1);
    return 0;
  }
  // The capacity must be saved before *length is overwritten with the value's size. With a 64-byte
  // buffer and a 100-byte value the call returns 0, leaves the buffer untouched and sets *length
  // to 100, so the caller can retry with enough room.
  const unsigned long capacity = *length;
  *length = static_cast<unsigned long>(value->bytes.size());
  if (value->bytes.size() > capacity || (!buffer && !value->bytes.empty())) {
    CEventLog("StrivoBasics", (where + "the value does not fit the buffer").c_str(), 1, 1);
    return 0;
  }
  // An empty value is accepted with a null buffer, which must not reach memcpy.
  if (!value->bytes.empty()) std::memcpy(buffer, value->bytes.data(), value->bytes.size());
  return 1;
}

bool WriteLong(const char* key, const char* name, long value) {
  return reg::writeDword(kMachine, text(key), text(name), static_cast<std::uint32_t>(value));
}

long GetLong(const char* key, const char* name, long defaultValue, bool writeDefault) {
  if (!reg::keyExists(kMachine, text(key))) {
    if (writeDefault) WriteLong(key, name, defaultValue);
    return defaultValue;
  }
  const std::optional<std::uint32_t> value = reg::readDword(kMachine, text(key), text(name));
  // The step through a signed 32-bit type restores the sign where long has 64 bits: -1 is stored
  // as 0xFFFFFFFF and would otherwise read back as 4294967295.
  return value ? static_cast<long>(static_cast<std::int32_t>(*value)) : defaultValue;
}

bool GetSubDir(const char* subKey, std::vector<CString>& names) {
  const std::string key = kProductRoot + text(subKey);
  // The limit covers the whole path; the product root takes 16 characters, which leaves 239 for
  // subKey.
  if (key.size() > kMaxKeyPath || !reg::keyExists(kMachine, key)) return false;
  for (const std::string& child : reg::subKeyNames(kMachine, key)) names.push_back(child);
  return true;
}

bool CreateSubKey(const char* key) { return reg::createKey(kMachine, text(key)); }

bool DeleteEntry(const char* key, const char* name) { return reg::deleteValue(kMachine, text(key), text(name)); }

bool RecurseDeleteKey(const char* key) { return reg::deleteKey(kMachine, text(key)); }

}  // namespace REG
