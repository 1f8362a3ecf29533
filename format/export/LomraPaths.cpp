#include "format/export/LomraPaths.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"
#include "platform/fs/FileFromText.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace lomra {

std::optional<std::string> LomraNativePath(const std::string& text) {
  // The file the text names (platform/fs FileFromText.h): its very bytes first, then the names
  // that read as it; text in GBK bytes (the engine's, or a program's of code page 936) by
  // those bytes first. A drive path through the drive map; a relative one below the working
  // folder, made full.
  if (text.empty()) return std::nullopt;
  const bool utf8 = platform::text::utf8ToUtf16Strict(text).has_value();
  const platform::fs::FileFromText found =
      utf8 ? platform::fs::fileFromText(text, ".", platform::fs::LastPart::MayBeNew)
           : platform::fs::fileFromGbkText(text, ".", platform::fs::LastPart::MayBeNew);
  if (!found) return std::nullopt;
  return std::filesystem::absolute(found.file->path()).lexically_normal().native();
}

std::string LomraPathRefusal(const std::string& text) {
  if (text.empty()) return {};
  const bool utf8 = platform::text::utf8ToUtf16Strict(text).has_value();
  const platform::fs::FileFromText found =
      utf8 ? platform::fs::fileFromText(text, ".", platform::fs::LastPart::MayBeNew)
           : platform::fs::fileFromGbkText(text, ".", platform::fs::LastPart::MayBeNew);
  if (found.either.size() != 2) return found.refusal;
  // Both files the text could name, in the order of their names.
  std::vector<std::string> shown{platform::fs::shownPathMarked(found.either[0]),
                                 platform::fs::shownPathMarked(found.either[1])};
  std::sort(shown.begin(), shown.end());
  return shown[0] + " or " + shown[1] + std::string(platform::fs::kEitherOfTwoFiles);
}

std::optional<std::string> LomraArgumentText(std::string_view argument) {
  if (platform::text::utf8ToUtf16Strict(argument) || platform::text::gbkToUtf8Strict(argument))
    return std::string(argument);
  return std::nullopt;
}

bool LomraFileExists(const std::string& text) {
  const auto native = LomraNativePath(text);
  return native && platform::fs::fileExists(*native);
}

bool LomraFolderExists(const std::string& text) {
  if (text.empty()) return platform::fs::directoryExists(".");
  const auto native = LomraNativePath(text);
  return native && platform::fs::directoryExists(*native);
}

std::string LomraFolderOf(const std::string& text) {
  // A text keeps the bytes it came with, part by part UTF-8 or GBK (where a trail byte may
  // look like a separator).
  const std::size_t last = platform::text::findLastNameSeparator(text);
  return last == std::string::npos ? std::string() : text.substr(0, last);
}

bool LomraHasExtension(const std::string& path) { return !(path.size() >= 5 && path[path.size() - 4] != '.'); }

std::string LomraSafeNamePart(const std::string& name) {
  std::string safe;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (platform::text::isGbkLeadByte(byte) && i + 1 < name.size()) {
      safe += name.substr(i, 2);  // a trail byte may look like "\" but is none
      ++i;
    } else if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
      safe += '_';
    } else if (name[i] == '.' && i + 1 < name.size() && name[i + 1] == '.') {
      safe += '_';
      ++i;
    } else {
      safe += name[i];
    }
  }
  return safe;
}

}  // namespace lomra
