/*
 * Turns the header of one upload file into the fields of a descriptor. ReadFileHeader turns
 * program files down by their path, opens the file, lets CUploadHeaderReader parse it, and then
 * fills the fields in two steps: first by header kind, then by object type. The failure returns
 * come before the fields are touched, so a descriptor whose read fails keeps what it held.
 */
#include "software-upload/engine/DlInfoObject.h"

#include "platform/fs/RegularFile.h"
#include "platform/text/Gbk.h"
#include "software-upload/engine/UploadHeaderReader.h"
#include "software-upload/engine/UploadPaths.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace upload {
namespace {

bool isProgramFile(const std::string& path) {
  // Without this test the subtraction below would wrap around and substr would throw.
  if (path.size() < 3) return false;
  // No dot is looked for, so a path ending in "mydll" counts as a program file too.
  const std::string last3 = platform::text::asciiLower(std::string_view(path).substr(path.size() - 3));
  return last3 == "exe" || last3 == "dll";
}

// The pointer closes the file when it goes out of scope; a null one is never passed to fclose.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> openUploadFile(const std::string& nativePath) {
  return std::unique_ptr<std::FILE, int (*)(std::FILE*)>(openUploadFileForReading(nativePath), std::fclose);
}

// The fields every header kind gives the same way.
void takeCommonHeader(DlInfoFields& f, const CommonHeader& header, std::int16_t family, bool withBuild) {
  f.instrumentFamily = family;
  f.objectType = header.objectType;
  f.versionMajor = header.versionMajor;
  f.versionMinor = header.versionMinor;
  // Otherwise the build stays 0, because the callers reset the fields just before.
  if (withBuild) f.versionBuild = header.versionBuild;
  f.headerLength = header.headerLength;
}

}  // namespace

int CDlInfoObject::ReadFileHeader(std::string path, const std::string& diskPath) {
  if (isProgramFile(path)) return kNoUploadObject;
  // A bare file name is the file in the current folder, for the INI variants too (the
  // profile functions would look for a bare name in the Windows folder): the path found is
  // absolute.
  const std::string nativePath = diskPath.empty() ? NativeUploadPath(path) : diskPath;
  CUploadHeaderReader reader;
  int result = 0;
  {
    // The inner block closes the file as soon as the header is parsed; the steps below work from
    // the reader alone.
    const auto file = openUploadFile(nativePath);
    if (!file) return kCannotOpen;
    result = reader.Read(file.get(), nativePath);
  }
  const CommonHeader& header = reader.common();
  DlInfoFields& f = fields_;

  // Tested before result is looked at, so a firmware header counts as read whatever Read returned.
  if (reader.kind() == HeaderKind::Firmware) {
    f = DlInfoFields();
    takeCommonHeader(f, header, kOstraBD, true);
    f.name = header.name;
    f.identifier = header.values[0];
    f.filePath = path;
    return kHeaderRead;
  }
  if (result != kHeaderRead) return kNoUploadObject;
  // A descriptor read again keeps nothing of the file it held before.
  f = DlInfoFields();

  const int type = header.objectType;
  if (reader.kind() == HeaderKind::System) {
    takeCommonHeader(f, header, kOstraE, false);
    if (type == 5 || type == 6) f.systemImage = true;
  } else if (reader.kind() == HeaderKind::Application) {
    takeCommonHeader(f, header, kOstraF, true);
    const ObjectRecord& object = reader.object();
    switch (type) {
      case 100:
        f.name = object.name;
        f.infoText = header.name;
        // A short identifier of 0 means there is none to use: 0 and 70000 give 70000, 12 and 70000
        // give 12.
        f.identifier = object.shortIdentifier != 0 ? object.shortIdentifier : object.longIdentifier;
        f.attribute = object.attribute;
        break;
      case 101:
        // Keeps the low byte only: 0x0141 becomes 0x41.
        f.attribute = static_cast<std::uint8_t>(reader.characterSet().attributeWord & 0xFF);
        f.name = header.name;
        break;
      case 104: f.systemImage = true; break;
      case 107:
        f.name = header.name;
        f.infoText = object.description;
        break;
      default: f.name = header.name; break;  // 102, 103, 105, 106, 109, 110, 111
    }
  } else if (reader.kind() == HeaderKind::Type108) {
    takeCommonHeader(f, header, kRemvoF, false);  // type 108 keeps build 0
    f.systemImage = true;
  }

  f.used = false;
  f.filePath = path;
  // Runs for each kind that got this far. The application types from 100 up match no case here and
  // keep what was set above.
  switch (type) {
    case 0: {
      const PartRecord& part = reader.part();
      f.name = part.name;
      f.identifier = part.shortIdentifier != 0 ? part.shortIdentifier : part.longIdentifier;
      f.attribute = part.attribute;
      f.infoText = header.name;
      break;
    }
    case 1:
      f.attribute = static_cast<std::uint8_t>(reader.characterSet().attributeWord & 0xFF);
      f.infoText = header.name;
      break;
    case 4:
      f.name = header.name;
      f.identifier = header.values[2];
      break;
    case 5:
      f.name = header.name;
      f.systemImage = true;
      // The character followed by exactly eight more ("s0000.sys" ends the path).
      if (path.size() >= 9) {
        const char c = path[path.size() - 9];
        f.nameSuffix = c == 's' || c == 'S';
      }
      break;
    case 2:
    case 3:
    case 6:
      f.name = header.name;
      f.identifier = header.values[2];
      f.attribute = 0;
      f.infoText.clear();
      break;
    default: break;
  }
  return kHeaderRead;
}

}  // namespace upload
