/*
 * Decodes the header of an upload file, steered by the object type in its second 16-bit field.
 * Read resets the reader, takes the four-byte prefix, picks the header kind and then reads
 * strictly in file order: the system or wide header, then the extended record the type calls for.
 * The parse methods share one Stream whose position is their only link, so a field read with the
 * wrong width shifts what follows it. A type outside the known ranges sends Read to the INI keys
 * instead, which are looked up by path and not through the stream.
 */
#include "software-upload/engine/UploadHeaderReader.h"

#include "platform/fs/RegularFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/Gbk.h"
#include "software-upload/engine/UploadKeyNames.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace upload {

// Little-endian fields read one after the other; what lies past the end of the file reads
// as zero bytes, so a truncated header keeps zeros in the fields it lacks.
class CUploadHeaderReader::Stream {
 public:
  explicit Stream(std::FILE* file) : file_(file) {}

  // Gives exactly count bytes whatever the file holds: the string starts zero-filled and fread
  // overwrites only what it gets. available_ grows by the real number, which lets Read tell
  // missing bytes from zero bytes.
  std::string bytes(std::size_t count) {
    std::string out(count, '\0');
    if (count != 0) available_ += std::fread(out.data(), 1, count, file_);
    return out;
  }
  std::uint8_t u8() { return static_cast<std::uint8_t>(bytes(1)[0]); }
  std::uint16_t u16() {
    const std::string b = bytes(2);
    // The casts to unsigned keep a byte of 0x80 or more from being sign-extended over the other
    // one. The bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) | static_cast<std::uint8_t>(b[1]) << 8);
  }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::uint32_t u32() {
    const std::string b = bytes(4);
    std::uint32_t value = 0;
    // Starts with the last byte, the most significant, so the bytes 78 56 34 12 build up to
    // 0x12345678 whatever the byte order of the host.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
    return value;
  }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  // A field of size bytes whose text ends at its first zero byte, cut to keep characters.
  std::string fixedText(std::size_t size, std::size_t keep) {
    // The whole field is consumed however short its text is, so the next field starts in the right
    // place. Without a zero byte find gives npos and keep decides: a full field of 20 with keep 19
    // leaves 19 characters. keep must not exceed size, or resize could lengthen the text with
    // zeros.
    std::string text = bytes(size);
    text.resize(std::min(text.find('\0'), keep));
    return text;
  }
  // A length byte and that many characters, the text ending at a zero byte among them;
  // false when the length exceeds limit.
  bool countedText(std::size_t limit, std::string& text) {
    const std::size_t length = u8();
    // On refusal only the length byte has been consumed, so the stream no longer stands at the
    // start of a field and the caller must give up the record.
    if (length > limit) return false;
    text = bytes(length);
    text.resize(std::min(text.find('\0'), text.size()));
    return true;
  }
  // How many bytes the file really gave.
  std::size_t available() const { return available_; }

 private:
  std::FILE* file_;
  std::size_t available_ = 0;
};

namespace {

constexpr std::size_t kSystemNameLimit = 19;
constexpr std::size_t kPartNameLimit = 20;
// An exclusive bound: 9 entries pass, 10 are refused.
constexpr std::int16_t kCharacterSetEntriesBelow = 10;
constexpr std::size_t kCharacterSetEntrySize = 31;
constexpr std::size_t kSystemTextLimit = 19;
// A length byte cannot be greater than this, so countedText refuses nothing under this limit.
constexpr std::size_t kAnyCountedText = 255;
constexpr std::size_t kFirstListKept = 20;
constexpr std::int16_t kApplicationFirstListLimit = 100;
constexpr std::int16_t kSecondListLimit = 15;
constexpr std::size_t kSecondListTextLimit = 10;
constexpr std::int16_t kTableLimit = 20;
// The INI variants read each value into a buffer of 19 characters.
constexpr std::size_t kIniValueBuffer = 19;

constexpr char kAppSection[] = "Appl Information";
constexpr char kAppNameKey[] = "Internal";
constexpr char kAppVersionKey[] = "Version";

// Looks at the last three characters only and asks for no dot, so suffix3 has to be exactly three
// characters long to match.
bool endsWithNoCase(const std::string& path, const char* suffix3) {
  return path.size() >= 3 && platform::text::equalsNoCase(std::string_view(path).substr(path.size() - 3), suffix3);
}

// One "%d" of sscanf: blanks, a sign and digits; false when no digit follows.
bool scanInt(const char*& p, int& value) {
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) {
    p = start;
    return false;
  }
  char* end = nullptr;
  const long parsed = std::strtol(start, &end, 10);
  // Where long is wider than int, a number such as 3000000000 is clamped to INT_MAX here instead
  // of wrapping.
  value = static_cast<int>(parsed < INT_MIN ? INT_MIN : parsed > INT_MAX ? INT_MAX : parsed);
  p = end;
  return true;
}

// "%d.%d.%d": the numbers up to the first that is missing; the others stay 0.
void scanVersion(const std::string& text, IniHeader& header) {
  // "2.15" sets major 2 and minor 15 and leaves the build at 0; "3.x.7" stops after the 3, because
  // no digit follows the first dot.
  std::int16_t* fields[] = {&header.versionMajor, &header.versionMinor, &header.versionBuild};
  const char* p = text.c_str();
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      if (*p != '.') return;
      ++p;
    }
    int value = 0;
    if (!scanInt(p, value)) return;
    *fields[i] = static_cast<std::int16_t>(value);
  }
}

}  // namespace

std::FILE* openUploadFileForReading(const std::string& nativePath) {
  int fd = -1;
  std::uint64_t size = 0;
  if (nativePath.empty() || !platform::fs::openRegularFile(nativePath, fd, size)) return nullptr;
  // On success the stream owns the descriptor and fclose releases both. After a failure the
  // descriptor still belongs to this function, which has to close it.
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

HeaderKind headerKindOf(int objectType) {
  // 108 lies inside the application range below, so it has to be tested first to get its own kind.
  if (objectType == 108) return HeaderKind::Type108;
  if (objectType >= 100 && objectType <= 111) return HeaderKind::Application;
  if (objectType == 202 || objectType == 204 || objectType == 211 || objectType == 220) return HeaderKind::Firmware;
  if (objectType >= 0 && objectType <= 6) return HeaderKind::System;
  return HeaderKind::None;
}

int CUploadHeaderReader::Read(std::FILE* file, const std::string& path) {
  *this = CUploadHeaderReader();
  Stream in(file);
  common_.headerLength = in.u16();
  common_.objectType = in.i16();
  // Fewer than four bytes hold no object type at all.
  if (in.available() < 4) return kNoUploadObject;

  kind_ = headerKindOf(common_.objectType);
  // In an INI text the type field is made of characters: a file starting with "[HEADER]" has "EA"
  // there, which reads as 0x4145, or 16709, and is no upload type. A file whose type is known is
  // not tried as INI, whatever its name ends in.
  if (kind_ == HeaderKind::None) {
    if (!readIniVariant(path)) return kNoUploadObject;
    kind_ = HeaderKind::Application;
    fromIni_ = true;
    return kHeaderRead;
  }
  if (kind_ == HeaderKind::System) {
    if (!readSystemHeader(in)) return kNoUploadObject;
  } else {
    // Application, firmware and type-108 files share this layout. It has no length or count to
    // check, so it cannot fail.
    readWideHeader(in);
  }
  return readExtendedRecord(in) ? kHeaderRead : kNoUploadObject;
}

bool CUploadHeaderReader::readSystemHeader(Stream& in) {
  common_.versionMajor = in.i16();
  common_.versionMinor = in.i16();
  // The name takes only as many bytes as its length says, so the end of this header varies: with 6
  // characters it is 31 bytes long, prefix included. No build number is stored, so versionBuild
  // stays 0.
  const std::size_t length = in.u8();
  if (length > kSystemNameLimit) return false;
  common_.name = in.bytes(length);
  common_.name.resize(std::min(common_.name.find('\0'), common_.name.size()));
  for (std::uint32_t& value : common_.values) value = in.u32();
  return true;
}

void CUploadHeaderReader::readWideHeader(Stream& in) {
  common_.versionMajor = in.i16();
  common_.versionMinor = in.i16();
  common_.versionBuild = in.i16();
  // The name field has a fixed width, so this header is 46 bytes long with the prefix, and the
  // extended record starts at byte 46.
  common_.name = in.fixedText(20, 20);
  for (std::uint32_t& value : common_.values) value = in.u32();
}

bool CUploadHeaderReader::readExtendedRecord(Stream& in) {
  // The flags choose between the system form (types 1 to 3) and the application form (101 to 103)
  // of the same record. Only records holding a checked length or count can refuse the file; the
  // fixed ones return true even when the file ends early.
  switch (common_.objectType) {
    case 0: return readPartRecord(in);
    case 1: return readCharacterSetRecord(in, false);
    case 2: return readListRecord(in, true);
    case 3: return readTableRecord(in, true);
    case 4: readType4Record(in); return true;
    case 100:
    case 107: readObjectRecord(in); return true;
    case 101: return readCharacterSetRecord(in, true);
    case 102: return readListRecord(in, false);
    case 103: return readTableRecord(in, false);
    case 104:
    case 105:
    case 106:
    case 108:
    case 111: readImageRecord(in); return true;
    default: return true;  // 5, 6, 109, 110 and firmware: no extended record
  }
}

bool CUploadHeaderReader::readPartRecord(Stream& in) {
  if (!in.countedText(kPartNameLimit, part_.name)) return false;
  // From here the numbers have the same widths and order as in readObjectRecord; there the name is
  // a fixed 20-byte field instead of a counted text.
  part_.value1 = in.i16();
  part_.longIdentifier = in.u32();
  part_.value2 = in.u8();
  part_.value3 = in.i16();
  part_.shortIdentifier = in.u16();
  part_.attribute = in.u8();
  return true;
}

void CUploadHeaderReader::readObjectRecord(Stream& in) {
  object_.name = in.fixedText(20, 19);
  object_.value1 = in.i16();
  object_.longIdentifier = in.u32();
  object_.value2 = in.u8();
  object_.value3 = in.i16();
  object_.shortIdentifier = in.u16();
  object_.attribute = in.u8();
  object_.secondText = in.fixedText(20, 19);
  object_.description = in.fixedText(16, 15);
}

bool CUploadHeaderReader::readCharacterSetRecord(Stream& in, bool longForm) {
  characterSet_.attributeWord = in.u16();
  // The two extra bytes sit before the count, so a wrong longForm would take the count from the
  // wrong place.
  if (longForm) {
    characterSet_.value1 = in.u8();
    characterSet_.value2 = in.u8();
  }
  characterSet_.count = in.i16();
  if (characterSet_.count >= kCharacterSetEntriesBelow) return false;
  for (std::int16_t i = 0; i < characterSet_.count; ++i) characterSet_.entries.push_back(in.bytes(kCharacterSetEntrySize));
  return true;
}

bool CUploadHeaderReader::readListRecord(Stream& in, bool systemKind) {
  const std::size_t textLimit = systemKind ? kSystemTextLimit : kAnyCountedText;
  for (CountedValue& leading : list_.leading) {
    if (!in.countedText(textLimit, leading.text)) return false;
    leading.value = in.i32();
  }
  list_.firstCount = in.i16();
  // Only the application form limits this count; in the system form the 16-bit field is the only
  // bound.
  if (!systemKind && list_.firstCount > kApplicationFirstListLimit) return false;
  // The record keeps 20 entries; a longer list is read to its end and the surplus dropped.
  for (std::int16_t i = 0; i < list_.firstCount; ++i) {
    CountedValue entry;
    if (!in.countedText(textLimit, entry.text)) return false;
    entry.value = in.i32();
    // firstCount keeps the file's number: with 25 entries it stays 25 while firstList holds 20, so
    // go through firstList by its own size. The surplus must still be read, because the second
    // list lies behind it.
    if (list_.firstList.size() < kFirstListKept) list_.firstList.push_back(std::move(entry));
  }
  list_.value = in.i16();
  list_.secondCount = in.i16();
  if (list_.secondCount > kSecondListLimit) return false;
  for (std::int16_t i = 0; i < list_.secondCount; ++i) {
    ListSecondEntry entry;
    // This limit of 10 holds for both forms, unlike the limit of the texts above.
    if (!in.countedText(kSecondListTextLimit, entry.text)) return false;
    entry.value1 = in.i16();
    entry.value2 = in.i32();
    list_.secondList.push_back(std::move(entry));
  }
  list_.lastValue = in.u8();
  return true;
}

bool CUploadHeaderReader::readTableRecord(Stream& in, bool systemKind) {
  const std::size_t textLimit = systemKind ? kSystemTextLimit : kAnyCountedText;
  for (CountedValue& leading : table_.leading) {
    if (!in.countedText(textLimit, leading.text)) return false;
    // Table values take 16 bits in the file, where the list record has 32; the sign is kept when
    // they widen into CountedValue.
    leading.value = in.i16();
  }
  table_.count = in.i16();
  if (table_.count > kTableLimit) return false;
  for (std::int16_t i = 0; i < table_.count; ++i) {
    CountedValue entry;
    if (!in.countedText(textLimit, entry.text)) return false;
    entry.value = in.i16();
    table_.entries.push_back(std::move(entry));
  }
  for (std::uint32_t& value : table_.values) value = in.u32();
  return true;
}

void CUploadHeaderReader::readType4Record(Stream& in) {
  type4_.value1 = in.i16();
  type4_.value2 = in.u8();
  for (std::int16_t& value : type4_.values16) value = in.i16();
  for (std::uint32_t& value : type4_.values32) value = in.u32();
}

void CUploadHeaderReader::readImageRecord(Stream& in) {
  for (std::uint8_t& value : image_.values8) value = in.u8();
  for (std::int16_t& value : image_.values16) value = in.i16();
  for (std::uint32_t& value : image_.values32) value = in.u32();
}

bool CUploadHeaderReader::readIniVariant(const std::string& path) {
  namespace profile = platform::profile;
  if (endsWithNoCase(path, "par")) {
    // Replaces the type taken from the text bytes, so that later code sees one of the two INI
    // types.
    common_.objectType = 109;
    ini_.name = profile::getString(path, UploadKeyNames::kParHeaderSection, UploadKeyNames::kParHeaderKey, "",
                                   kIniValueBuffer);
    scanVersion(profile::getString(path, UploadKeyNames::kParHeaderSection, UploadKeyNames::kParRelease, "",
                                   kIniValueBuffer),
                ini_);
  } else if (endsWithNoCase(path, "app")) {
    common_.objectType = 110;
    ini_.name = profile::getString(path, kAppSection, kAppNameKey, "", kIniValueBuffer);
    scanVersion(profile::getString(path, kAppSection, kAppVersionKey, "", kIniValueBuffer), ini_);
  } else {
    return false;
  }
  // The first two bytes were text and no length. Name and version are copied so that common()
  // serves both origins, but common_.values stay 0: an INI variant has no identifier or payload
  // size there.
  common_.headerLength = 0;
  common_.versionMajor = ini_.versionMajor;
  common_.versionMinor = ini_.versionMinor;
  common_.versionBuild = ini_.versionBuild;
  common_.name = ini_.name;
  return true;
}

}  // namespace upload
