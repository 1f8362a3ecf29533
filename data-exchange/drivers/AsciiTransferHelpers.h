#pragma once
// What the transfers of both ASCII command-set drivers share: tree-path pieces, what stands
// at a PC path, the old content an Append keeps, and the box of a cancelled receive.

#include "data-exchange/drivers/OstraA.h"
#include "data-exchange/drivers/TransferDialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace drivers::ascii {

// After the last backslash (the whole path without one).
std::string LastComponent(const std::string& path);
bool StartsWith(const std::string& s, const std::string& head);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);
// The folder a receive goes to: the target itself for a folder or drive node, else its folder
// (also for a file named in dialog mode, whose value carries the folder bits).
std::string FolderOf(const std::string& path, int targetData);
// The target is a file named in dialog mode: it is written as it is named.
bool IsNamedFile(int targetData);
// A PC path as the dialogs show it (at most about 45 characters; a name that is no UTF-8
// decoded as GBK, marked "(GBK)" beside its UTF-8 twin as the drive tree marks it). Paths are
// built from the bytes, never from this text.
std::string Shown(const std::string& path);
// The driver's own text (code page 936: instrument and job names, its string table) as the
// dialogs show it (UTF-8).
std::string ShownText(const std::string& engineText);
// The box for a PC file whose format is not recognised (an empty file among them), sent to
// the target node named targetName: the kind that target takes (a code list, a format file,
// else a fixpoint file) and the file.
void RefuseUnknownFile(const std::string& source, const std::string& targetName);
// What stands at a drive-form path: 0 nothing, 1 a regular file, -1 anything else.
int WhatIsAt(const std::string& drivePath);
// A source to send that is no regular file (a folder among them) is refused before anything
// is asked: "Invalid source file." with the path as the user knows it. True when refused.
bool RefuseSourceThatIsNoFile(const std::string& source);
// Removes a regular file at a drive-form path (nothing else).
void RemoveFile(const std::string& drivePath);
// The drive index of a drive-form path ('A' is 0), -1 for none.
int DriveIndexOf(const std::string& path);
// Writes the target's present content into the replacement an Append receive fills;
// FALSE after a box naming the file.
int KeepForAppend(TransferFile& file, const std::string& target);
// A format definition is sent without its first line, which must begin with "@frt_orig";
// FALSE after the box 305/310 with the file emptied.
int DropFormatHeader(TransferFile& file);
// The box of a receive the user cancelled: port, command and the file left as it was.
void ReportCancelledReceive(const std::string& port, const std::string& command, const std::string& target);

// Asks where a job part received goes and in which output format: the download-with-format
// dialog (file name proposed in the folder) for a folder, the format alone for a named file.
// target becomes the file written; the chosen slot (below 0: none chosen), none on Cancel.
std::optional<int> AskPartTarget(TransferDialogs& dialogs, const std::string& source, std::string* target,
                                 int targetData, const std::string& proposal, int partTextId,
                                 const std::vector<FormatEntry>& formats, int currentSlot);

}  // namespace drivers::ascii
