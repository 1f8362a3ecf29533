#pragma once
// CDlInfoObject: what the header of one upload file says (instrument family, type, name,
// version, header length, identifier, attribute, info text) and the flags the upload list
// builder and the loaders use.

#include "software-upload/engine/InstrumentFamily.h"

#include <cstdint>
#include <string>

namespace upload {

// The fields of a descriptor, as the header read fills them; a descriptor can also be made
// from them directly (for lists whose files were read elsewhere).
struct DlInfoFields {
  std::int16_t instrumentFamily = kNoFamily;
  std::string filePath;  // as given: native, or a Windows path through the drive map
  std::int16_t objectType = 7;
  std::string name;      // GBK
  std::int16_t versionMajor = 0;
  std::int16_t versionMinor = 0;
  std::int16_t versionBuild = 0;
  std::uint16_t headerLength = 0;
  std::uint32_t identifier = 0;
  std::uint8_t attribute = 0;
  std::string infoText;  // GBK
  bool used = false;
  bool systemImage = false;
  bool nameSuffix = false;
};

class CDlInfoObject {
 public:
  CDlInfoObject() = default;
  explicit CDlInfoObject(DlInfoFields fields) : fields_(std::move(fields)) {}
  virtual ~CDlInfoObject() = default;

  // 0 read, 2 no upload object, 3 the file cannot be opened. A path whose last three
  // characters are "exe" or "dll" (any case) gives 2 without touching the file. The file
  // opened is diskPath, or the file path names when diskPath is empty; path is kept as the
  // descriptor's text.
  int ReadFileHeader(std::string path, const std::string& diskPath = {});

  std::int16_t GetInstrumentFamily() const { return fields_.instrumentFamily; }
  const std::string& GetFilePath() const { return fields_.filePath; }
  std::int16_t GetObjectType() const { return fields_.objectType; }
  const std::string& GetName() const { return fields_.name; }
  const std::string& GetObjectName() const { return fields_.name; }
  std::int16_t GetVersionMajor() const { return fields_.versionMajor; }
  std::int16_t GetVersionMinor() const { return fields_.versionMinor; }
  std::int16_t GetVersionBuild() const { return fields_.versionBuild; }
  // The version as major × 100 + minor (1.29 is 129), as versions are compared.
  int GetVersionNumber() const { return fields_.versionMajor * 100 + fields_.versionMinor; }
  std::uint16_t GetHeaderLength() const { return fields_.headerLength; }
  std::uint32_t GetIdentifier() const { return fields_.identifier; }
  std::uint8_t GetAttributeByte() const { return fields_.attribute; }
  const std::string& GetInfoText() const { return fields_.infoText; }
  bool IsSystemImage() const { return fields_.systemImage; }
  bool GetNameSuffixFlag() const { return fields_.nameSuffix; }
  bool IsUsed() const { return fields_.used; }
  // Only the upload list builder marks a descriptor placed.
  void MarkUsed() { fields_.used = true; }

  const DlInfoFields& fields() const { return fields_; }

 private:
  DlInfoFields fields_;
};

}  // namespace upload
