#include "platform/fs/AnsiPath.h"

#include "platform/fs/AnsiPathResolve.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/NameReasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::fs {

std::string nativeFromAnsi(std::string_view ansiPath) {
  // The one resolver of path text (FileFromText.h): a part names the entry of its own GBK
  // bytes, else of its characters, else one that reads as it; new parts by their characters.
  if (ansiPath.empty()) return {};
  // A relative text stays relative, below the working folder.
  const FileFromText found = fileFromGbkText(ansiPath, ".", LastPart::MayBeNew);
  if (!found) return {};
  std::string native = found.file->path().lexically_normal().native();
  // A folder's text that ends in a separator keeps one.
  const std::size_t last = text::gbkFindLastOf(ansiPath, "\\/");
  if (last + 1 == ansiPath.size() && !native.empty() && native.back() != '/') native += '/';
  return native;
}

std::string nativeFromAnsiName(const std::string& nativeFolder, std::string_view ansiName) {
  if (nativeFolder.empty() || ansiName.empty()) return {};
  const std::optional<std::string> utf8 = text::gbkToUtf8Strict(ansiName);
  if (!utf8 || text::findNameSeparator(*utf8) != std::string::npos) return {};
  const FileFromText found = fileFromGbkText(ansiName, nativeFolder, LastPart::MayBeNew);
  return found ? found.file->path().native() : std::string();
}

AnsiText ansiFromNative(std::string_view nativePath) {
  const std::string shown = shownPathMarked(std::string(nativePath));
  std::optional<std::string> gbk = text::gbkFromDiskName(nativePath);
  if (!gbk) return {std::nullopt, nameHasNoGbkText(shown)};
  // A '\' inside a name reads as a separator in every Windows path.
  for (const std::filesystem::path& part : std::filesystem::path(nativePath))
    if (part != "/" && text::findNameSeparator(part.native()) != std::string::npos)
      return {std::nullopt, nameHoldsBackslash(shown)};
  // A folder's trailing separator is no part of it.
  const auto folderOf = [](std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
  };
  const std::string leadsTo = nativeFromAnsi(*gbk);
  if (folderOf(leadsTo) != folderOf(nativePath))
    return {std::nullopt, leadsTo.empty() ? gbkNameMeansTwoFiles(shown) : gbkNameLeadsElsewhere(shown, shownPathMarked(leadsTo))};
  return {std::move(gbk), {}};
}

AnsiText ansiNameFromNative(const std::string& nativeFolder, std::string_view diskName) {
  const std::string entry = (std::filesystem::path(nativeFolder) / std::string(diskName)).native();
  const std::string shown = shownPathMarked(entry);
  std::optional<std::string> gbk = text::gbkFromDiskName(diskName);
  if (!gbk) return {std::nullopt, nameHasNoGbkText(shown)};
  const std::string leadsTo = nativeFromAnsiName(nativeFolder, *gbk);
  if (leadsTo.empty()) return {std::nullopt, nameHoldsBackslash(shown)};
  if (leadsTo != entry)
    return {std::nullopt, gbkNameLeadsElsewhere(shown, shownPathMarked(leadsTo))};
  return {std::move(gbk), {}};
}

}  // namespace platform::fs
