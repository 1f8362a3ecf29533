/*
 * Splits paths, checks what stands at a PC path before it is read or removed, and shows the boxes
 * of refused and cancelled transfers. Nothing is kept between calls: the lines and the output
 * being worked on belong to the TransferFile the caller passes in. The file checks resolve a
 * drive-form path through ExistingPcFile and give its native form to the filesystem, while the
 * boxes show the caller's path. KeepForAppend and DropFormatHeader show their own box before they
 * return 0, so a caller has just to stop.
 */
#include "data-exchange/drivers/AsciiTransferHelpers.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/application/fileutil/ShownPcPath.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/fs/RemoveFile.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace drivers::ascii {

namespace {

// An Append keeps at most this much of the old file (a text file of the instrument).
constexpr std::size_t kLargestKeptFile = std::size_t{64} << 20;

}  // namespace

// A path that ends in a separator gives an empty name.
std::string LastComponent(const std::string& path) {
  const std::size_t slash = fileutil::PathFindLastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A text shorter than head compares unequal, so no length check is needed; an empty head matches
// everything.
bool StartsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return platform::text::equalsNoCase(a, b);
}

bool IsNamedFile(int targetData) { return (targetData & TID_NAMED_FILE) != 0; }

std::string FolderOf(const std::string& path, int targetData) {
  if (!IsNamedFile(targetData) && (targetData & (TID_FOLDER | TID_ROOT)) != 0) return path;
  const std::size_t slash = fileutil::PathFindLastSeparator(path);
  if (slash == std::string::npos) return path;
  // The separator after a drive's colon is kept: "C:\a.txt" gives "C:\", because "C:" alone means
  // the current folder of that drive. "C:\Data\a.txt" gives "C:\Data".
  return slash > 0 && path[slash - 1] == ':' ? path.substr(0, slash + 1) : path.substr(0, slash);
}

std::string Shown(const std::string& path) { return fileutil::ShownPcPath(path, 45); }

std::string ShownText(const std::string& engineText) { return platform::text::gbkToUtf8(engineText); }

void RefuseUnknownFile(const std::string& source, const std::string& targetName) {
  // The fixpoint texts are the default. Just the beginning of the node's name is compared, so more
  // text after the kind does not matter.
  int titleId = 221, textId = 222;
  if (StartsWith(targetName, text(338))) {
    titleId = 213, textId = 214;
  } else if (StartsWith(targetName, text(340)) || StartsWith(targetName, text(341))) {
    titleId = 217, textId = 902;
  }
  ShowErrorWithDetail(titleId, textId, 0, Shown(source));
}

int WhatIsAt(const std::string& drivePath) {
  const std::string native = fileutil::ExistingPcFile(drivePath).native;
  if (native.empty()) return 0;
  std::error_code ec;
  // status follows links, so a link to a regular file counts as 1. A path that cannot be resolved
  // or queried counts as 0, the same as nothing there.
  const auto status = std::filesystem::status(native, ec);
  if (ec || !std::filesystem::exists(status)) return 0;
  return std::filesystem::is_regular_file(status) ? 1 : -1;
}

bool RefuseSourceThatIsNoFile(const std::string& source) {
  // A missing source gives 0 and passes, so the caller still has to deal with a file that cannot
  // be opened.
  if (WhatIsAt(source) != -1) return false;
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(fileutil::ExistingPcFile(source).native, ec);
  ShowErrorWithDetail(312, 315, 312, Shown(source) + (folder ? ": it is a folder" : ": not a regular file"));
  return true;
}

void RemoveFile(const std::string& drivePath) {
  // The check keeps folders and special files from being removed, and a missing file is no error.
  if (WhatIsAt(drivePath) != 1) return;
  platform::fs::removeFile(fileutil::ExistingPcFile(drivePath).native);
}

int DriveIndexOf(const std::string& path) {
  // "c:\x" gives 2. The cast is needed because toupper is undefined for negative char values; the
  // first character is not checked to be a letter.
  return path.empty() ? -1 : std::toupper(static_cast<unsigned char>(path[0])) - 'A';
}

// Must run before anything received is written to file.out, since the old content has to come
// first. An existing empty file writes nothing and succeeds.
int KeepForAppend(TransferFile& file, const std::string& target) {
  std::string kept;
  const fileutil::PcFile found = fileutil::ExistingPcFile(target);
  // A path that could not be resolved becomes a failed read carrying its refusal, so one box
  // serves both cases.
  const platform::fs::Result read = found ? platform::fs::readFile(found.native, kept, kLargestKeptFile)
                                          : platform::fs::Result::failure(found.refusal);
  if (!read) {
    ShowErrorWithDetail(312, 308, 312, read.error);
    return 0;
  }
  if (!kept.empty() && !file.out->write(kept)) {
    ShowErrorWithDetail(312, 308, 312, FileErrorInDriveForm(target, file.out->error()));
    return 0;
  }
  return 1;
}

int DropFormatHeader(TransferFile& file) {
  // The empty test has to come first: front() on an empty vector is undefined.
  if (file.lines.empty() || !StartsWith(file.lines.front(), "@frt_orig")) {
    ShowError(305, 310, 0);
    file = TransferFile{};
    return 0;
  }
  file.lines.erase(file.lines.begin());
  return 1;
}

void ReportCancelledReceive(const std::string& port, const std::string& command, const std::string& target) {
  // The user's own Cancel: no communication error.
  ShowNotice(port + ", \"" + command + "\": the receive was cancelled; " + fileutil::ShownPcPath(target) +
                 " is as it was",
             330);
}

std::optional<int> AskPartTarget(TransferDialogs& dialogs, const std::string& source, std::string* target,
                                 int targetData, const std::string& proposal, int partTextId,
                                 const std::vector<FormatEntry>& formats, int currentSlot) {
  // The target already names the file, so just the format is asked and target stays as it is.
  if (IsNamedFile(targetData))
    return dialogs.formatForNamedFile(source, Shown(*target), LastComponent(*target), partTextId, formats, currentSlot);
  const std::string folder = FolderOf(*target, targetData);
  const std::optional<FormatDownload> choice =
      dialogs.downloadWithFormat(source, Shown(folder), proposal, partTextId, formats, currentSlot);
  if (!choice) return std::nullopt;
  // With a slot below 0 the target is left unchanged. The caller must tell this from Cancel, which
  // returns no value at all.
  if (choice->formatSlot >= 0) JoinPath(folder, choice->fileName, target);
  return choice->formatSlot;
}

}  // namespace drivers::ascii
