#pragma once
// CUploadHeaderReader: the header of one upload file, read field by field from the start of
// the open file: the common prefix (header length, object type), the header of its kind
// (system, application, firmware, type 108) and the extended record of its type, each
// checked against its limits. Bytes past the end of a short file read as zeros. Files whose
// type is no upload type may still be the INI variants (names ending in "par" or "app").

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace upload {

enum class HeaderKind { None, System, Application, Firmware, Type108 };

// Results of a header read (and of CDlInfoObject::ReadFileHeader).
inline constexpr int kHeaderRead = 0;
inline constexpr int kNoUploadObject = 2;
inline constexpr int kCannotOpen = 3;

struct CommonHeader {
  std::uint16_t headerLength = 0;
  std::int16_t objectType = 0;
  std::int16_t versionMajor = 0;
  std::int16_t versionMinor = 0;
  std::int16_t versionBuild = 0;   // application, firmware and type-108 kinds only
  std::string name;
  // System kind: value 3 is the identifier. Firmware kind: value 1 is the identifier.
  // Value 2 of either layout is the payload size.
  std::array<std::uint32_t, 4> values{};
};

struct PartRecord {  // type 0
  std::string name;
  std::int16_t value1 = 0;
  std::uint32_t longIdentifier = 0;
  std::uint8_t value2 = 0;
  std::int16_t value3 = 0;
  std::uint16_t shortIdentifier = 0;
  std::uint8_t attribute = 0;
};

struct ObjectRecord {  // types 100 and 107
  std::string name;  // at most 19 characters
  std::int16_t value1 = 0;
  std::uint32_t longIdentifier = 0;
  std::uint8_t value2 = 0;
  std::int16_t value3 = 0;
  std::uint16_t shortIdentifier = 0;
  std::uint8_t attribute = 0;
  std::string secondText;   // at most 19 characters
  std::string description;  // at most 15 characters
};

struct CharacterSetRecord {  // types 1 (short form) and 101 (long form)
  std::uint16_t attributeWord = 0;
  std::uint8_t value1 = 0;  // long form only
  std::uint8_t value2 = 0;  // long form only
  std::int16_t count = 0;
  std::vector<std::string> entries;  // 31 bytes each
};

struct CountedValue {
  std::string text;
  std::int32_t value = 0;
};

struct ListSecondEntry {
  std::string text;
  std::int16_t value1 = 0;
  std::int32_t value2 = 0;
};

struct ListRecord {  // types 2 and 102
  std::array<CountedValue, 3> leading;
  std::int16_t firstCount = 0;
  std::vector<CountedValue> firstList;  // at most 20 kept; the surplus is read and dropped
  std::int16_t value = 0;
  std::int16_t secondCount = 0;
  std::vector<ListSecondEntry> secondList;  // at most 15
  std::uint8_t lastValue = 0;
};

struct TableRecord {  // types 3 and 103
  std::array<CountedValue, 3> leading;  // 16-bit values
  std::int16_t count = 0;
  std::vector<CountedValue> entries;  // at most 20
  std::array<std::uint32_t, 4> values{};
};

struct Type4Record {
  std::int16_t value1 = 0;
  std::uint8_t value2 = 0;
  std::array<std::int16_t, 2> values16{};
  std::array<std::uint32_t, 6> values32{};  // [0] payload start, [2] cancel threshold
};

struct ImageRecord {  // types 104, 105, 106, 108, 111
  std::array<std::uint8_t, 2> values8{};
  std::array<std::int16_t, 3> values16{};
  std::array<std::uint32_t, 6> values32{};  // [0] payload start, [2] cancel threshold
};

// The INI variants' values (types 109 and 110 read from text).
struct IniHeader {
  std::string name;
  std::int16_t versionMajor = 0;
  std::int16_t versionMinor = 0;
  std::int16_t versionBuild = 0;
};

class CUploadHeaderReader {
 public:
  // Reads the header of file (positioned at its start); path names it for the INI variants.
  // Returns kHeaderRead or kNoUploadObject.
  int Read(std::FILE* file, const std::string& path);

  HeaderKind kind() const { return kind_; }
  // True when the header came from an INI variant ("par" or "app").
  bool fromIni() const { return fromIni_; }
  const CommonHeader& common() const { return common_; }
  const IniHeader& ini() const { return ini_; }
  const PartRecord& part() const { return part_; }
  const ObjectRecord& object() const { return object_; }
  const CharacterSetRecord& characterSet() const { return characterSet_; }
  const ListRecord& list() const { return list_; }
  const TableRecord& table() const { return table_; }
  const Type4Record& type4() const { return type4_; }
  const ImageRecord& image() const { return image_; }

 private:
  class Stream;
  bool readSystemHeader(Stream& in);
  void readWideHeader(Stream& in);
  bool readExtendedRecord(Stream& in);
  bool readPartRecord(Stream& in);
  void readObjectRecord(Stream& in);
  bool readCharacterSetRecord(Stream& in, bool longForm);
  bool readListRecord(Stream& in, bool systemKind);
  bool readTableRecord(Stream& in, bool systemKind);
  void readType4Record(Stream& in);
  void readImageRecord(Stream& in);
  bool readIniVariant(const std::string& path);

  HeaderKind kind_ = HeaderKind::None;
  bool fromIni_ = false;
  CommonHeader common_;
  IniHeader ini_;
  PartRecord part_;
  ObjectRecord object_;
  CharacterSetRecord characterSet_;
  ListRecord list_;
  TableRecord table_;
  Type4Record type4_;
  ImageRecord image_;
};

// Opens a regular file (native path) for binary reading; nullptr for a folder, FIFO or device,
// which cannot be an upload file, and for a file that cannot be opened.
std::FILE* openUploadFileForReading(const std::string& nativePath);

// The header kind of an object type; None for a type that is no upload type.
HeaderKind headerKindOf(int objectType);

}  // namespace upload
