// The protocol drivers' workers: sending PC files and folders to the instrument, receiving
// instrument files and folders, deleting on the instrument. Each runs on its own copy of the
// TransferInfo record, tests `cancel` before each block and each listed entry, and keeps PC
// paths absolute (the process's current directory is every thread's).

#include "data-exchange/application/fileutil/FileTree.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/ReceiveTarget.h"
#include "data-exchange/drivers/InstrumentNames.h"
#include "data-exchange/drivers/LibraryWaits.h"
#include "data-exchange/drivers/OstraE.h"
#include "maker/lkr106/Statuses.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileFromText.h"
#include "platform/prompt/Reasons.h"
#include "platform/registry/Registry.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace drivers {

namespace {

// Outcome of one file or folder; the walkers pass Stopped and Cancelled up and end. An empty
// PC file is not sent (NothingToSend): no failure of the run, but not an item that arrived, so
// a move leaves it, and its folder, on the PC.
enum class Outcome { Done, NothingToSend, Skipped, Stopped, Cancelled };

struct Walk {
  Outcome worst = Outcome::Done;
  void add(Outcome o) {
    if (static_cast<int>(o) > static_cast<int>(worst)) worst = o;
  }
  bool ended() const { return worst == Outcome::Stopped || worst == Outcome::Cancelled; }
  bool complete() const { return worst == Outcome::Done; }
};

bool cancelled(const TransferInfo& info) { return info.events->cancel.isSet(); }

// A status after which no further call can succeed: the line or the card is gone, the
// instrument no longer answers, or it has no room.
bool endsTransfer(short status) {
  return status == 3904 || status == 3905 || status == 3906 || status == 3928 || status == 3964;
}

// A call whose wait the user's Cancel ended: the worker ends as cancelled, without a box.
Outcome failed(short status) {
  if (WasAbandoned(status)) return Outcome::Cancelled;
  ShowProtocolError(312, status);
  return endsTransfer(status) ? Outcome::Stopped : Outcome::Skipped;
}

// A call about one item failed: the box names the item's library path too.
Outcome failedOn(short status, const std::string& libraryPath) {
  if (WasAbandoned(status)) return Outcome::Cancelled;
  ShowProtocolErrorOn(312, status, libraryPath);
  return endsTransfer(status) ? Outcome::Stopped : Outcome::Skipped;
}

void invalidDrive() { ShowError(316, 317, 312); }

std::string join(const std::string& folder, const std::string& name) {
  std::string out;
  JoinPath(folder, name, &out);
  return out;
}

std::string libraryForm(const TransferInfo& info, const std::string& path) {
  std::string library = path;
  info.toLibraryPath(library);
  return library;
}

bool nativeFolderExists(const std::string& native) {
  struct stat st {};
  return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool pcFolderExists(const std::string& drivePath) {
  return nativeFolderExists(fileutil::ExistingPcFile(drivePath).native);
}

// Why a copied folder cannot be made where a file of its name stands, on either side.
constexpr const char* kFileOfThatName = "a file of that name exists";

// The box of a copied folder that could not be made; path names it as the user reads it.
void showFolderNotMade(const std::string& path) { ShowErrorWithDetail(312, 412, 312, path); }

// Why the folder at drivePath could not be made; empty once it stands there.
std::string folderNotMade(const std::string& drivePath) {
  const std::string native = fileutil::NativePcPath(drivePath);
  if (native.empty()) return "cannot create folder " + drivePath;
  if (::mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) return std::strerror(errno);
  return pcFolderExists(drivePath) ? std::string() : kFileOfThatName;
}

// A received folder needs its PC folder; when it cannot be made the user is told which and
// why, and the walk goes on without it.
bool makePcFolder(const std::string& drivePath) {
  const std::string reason = folderNotMade(drivePath);
  if (reason.empty()) return true;
  showFolderNotMade(FileErrorInDriveForm(drivePath, platform::prompt::shownReason(reason)));
  return false;
}

// ---- upload ---------------------------------------------------------------------------

Outcome noRoom(const TransferInfo& info) {
  const bool card = libraryForm(info, info.targetFolder).compare(0, 2, "A:") == 0;
  ShowError(card ? 414 : 415, 416, 312);
  return Outcome::Stopped;
}

// Writes the PC file pcPath, open at fd (size bytes), into the instrument file name, item in
// the library's form; a file cancelled or failed part way (the PC file unreadable included) is
// removed.
Outcome WriteCopy(TransferInfo& info, int fd, std::uint64_t size, const std::string& pcPath, const std::string& name,
                  const std::string& item) {
  FIL_HANDLE handle = 0;
  if (const short status = FIL_Open(name.c_str(), FIL_MODE_WRITE, 0, handle); status != 0)
    return failedOn(status, item);
  std::uint64_t total = 0;
  for (;;) {
    FIL_BUFFER buffer;
    const ssize_t n = ::read(fd, buffer.data, sizeof buffer.data);
    if (n < 0) {
      const int error = errno;
      FIL_Close(handle);
      FIL_Delete(name.c_str());
      ShowErrorWithDetail(312, 315, 312, FileErrorInDriveForm(pcPath, std::strerror(error)));
      return Outcome::Skipped;
    }
    if (n == 0) break;
    buffer.count = static_cast<unsigned short>(n);
    if (cancelled(info)) {
      FIL_Close(handle);
      FIL_Delete(name.c_str());
      return Outcome::Cancelled;
    }
    if (const short status = FIL_Write(handle, buffer, -1); status != 0) {
      FIL_Close(handle);
      FIL_Delete(name.c_str());
      if (status == 3928) return noRoom(info);
      return failedOn(status, item);
    }
    total += static_cast<std::uint64_t>(n);
    info.driver->PostItem(WM_TRANSFER_SENT, static_cast<long long>(total), static_cast<long long>(size),
                          MessageTarget::Progress, info);
  }
  if (const short status = FIL_Close(handle); status != 0) return failedOn(status, item);
  return Outcome::Done;
}

// Sends the PC file (pcPath, its bytes native) into the instrument's current folder, the
// folder `targetFolder` whose entries `folder` knows, and keeps them up to date with the copy.
Outcome UploadFile(TransferInfo& info, const std::string& pcPath, const std::string& native, CardFolderEntries& folder) {
  int fd = -1;
  std::uint64_t size = 0;
  if (native.empty()) {
    ShowError(312, 308, 312);
    return Outcome::Skipped;
  }
  // A FIFO, a link to nothing or a file that does not open: the box names it and says why.
  if (const platform::fs::Result opened = platform::fs::openRegularFile(native, fd, size); !opened) {
    ShowErrorWithDetail(312, 308, 312, platform::prompt::shownReason(FileErrorInDriveForm(pcPath, opened.error)));
    return Outcome::Skipped;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  if (size == 0) return Outcome::NothingToSend;
  const std::string drive = libraryForm(info, info.targetFolder).substr(0, 2);
  if (info.setTargetDirBeforeSpaceCheck) FIL_SetCurrDir(libraryForm(info, info.targetFolder).c_str());
  FIL_DEVINFO device;
  if (const short status = FIL_InquireDevice(drive.c_str(), device); status != 0) return failed(status);
  if (device.freeBytes < size) return noRoom(info);
  info.driver->PostItem(WM_TRANSFER_ITEM, static_cast<long long>(size), 0, MessageTarget::Progress, info);
  const std::string pcName = platform::fs::nativeFileName(native);
  const std::string name = MakeInstrumentFileName(info, folder, pcName);
  const std::string item = join(libraryForm(info, info.targetFolder), name);
  FIL_HANDLE handle = 0;
  if (FIL_Open(name.c_str(), FIL_MODE_READ, 0, handle) == 0) {
    FIL_Close(handle);
    if (!AskReplaceInstrumentFile(platform::text::gbkToUtf8(item))) return Outcome::Skipped;
  }
  const Outcome written = WriteCopy(info, fd, size, pcPath, name, item);
  if (written != Outcome::Done) {
    folder.doubt();
    return written;
  }
  const CardEntry made = ListedCardEntry(name);
  folder.put(name, made);
  folder.madeByUpload(name);
  info.driver->copyNotes().note(info.targetFolder, CopyLongName(info, pcName), made);
  ++info.filesDone;
  return Outcome::Done;
}

// Makes (or takes) the folder of the instrument's current folder, the folder `targetFolder`
// whose entries `folder` knows, that holds the copy of the PC folder pcName, and enters it,
// its name in `entered`. A folder that cannot be made (a file stands at its name, the card
// refuses it: full, the name refused) is said once, naming the card folder and why, and the
// walk goes on without it, as a received folder does on the PC, unless no call can succeed
// after the card's refusal.
Outcome EnterCopyFolder(TransferInfo& info, const std::string& pcName, CardFolderEntries& folder,
                        std::string& entered) {
  entered.clear();
  const std::string longName = CopyNoteName(pcName);
  CardCopyNotes& notes = info.driver->copyNotes();
  const std::string name = notes.nameInUpload(info.targetFolder, longName, CopyKind::Folder, folder);
  const short status = MakeInstrumentFolder(name, info.toLibraryPath);
  if (WasAbandoned(status)) return Outcome::Cancelled;
  const CardEntry made = ListedCardEntry(name);
  folder.put(name, made);
  folder.madeByUpload(name);
  std::string why;
  if (!made.name.empty() && !made.folder) why = platform::prompt::shownReason(kFileOfThatName);
  else if (made.name.empty() && status > 0) why = lkr106::statusText(status);
  if (!why.empty()) {
    const std::string onCard = platform::text::gbkToUtf8(libraryForm(info, join(info.targetFolder, name)));
    showFolderNotMade(onCard + ": " + why);
    return endsTransfer(status) ? Outcome::Stopped : Outcome::Skipped;
  }
  if (!SetInstrumentDir(name, info.toLibraryPath)) return Outcome::Skipped;
  notes.note(info.targetFolder, longName, made);
  entered = name;
  return Outcome::Done;
}

// An entry of a PC folder sent whose name the instrument cannot take is refused naming the PC
// entry with the reason, before anything is written, never sent under the name its parts would
// give or merged into another entry's copy: a name holding a '\' (the instrument's paths, and
// every drive path, read it as a folder and a name below it), and one holding what the card's
// names cannot hold ("X:1.txt"), which the card would refuse part way as a file not found.
bool refusedForItsName(const std::string& native) {
  const std::string name = platform::fs::nativeFileName(native);
  if (platform::text::findNameSeparator(name) != std::string::npos) {
    ShowFileRefusal(platform::fs::drivePathText(native).refusal);
    return true;
  }
  const std::string unheld = WhatTheInstrumentCannotHold(name);
  if (unheld.empty()) return false;
  ShowFileRefusal(platform::fs::shownPath(native) + ": the instrument cannot hold a name with " + unheld + " in it");
  return true;
}

// The PC folder is taken by value: the walk changes `info.source`, which names the folder of
// a whole drive sent (its root).
Outcome UploadFolder(TransferInfo& info, std::string pcFolder, const std::string& nativeFolder);

// The entries of the PC folder (pcFolder, its bytes nativeFolder) go by their own bytes.
Outcome UploadEntries(TransferInfo& info, const std::string& pcFolder, const std::string& nativeFolder,
                      const std::vector<std::string>& files, const std::vector<std::string>& folders) {
  const std::string keptSource = info.source, keptTarget = info.targetFolder;
  const std::string base = join(info.source, "\\");
  // The instrument folder these go to, listed once for all of them.
  CardFolderEntries here;
  Walk walk;
  for (const std::string& f : files) {
    if (refusedForItsName(nativeFolder + "/" + f)) {
      walk.add(Outcome::Skipped);
      continue;
    }
    info.source = base + f;
    walk.add(UploadFile(info, join(pcFolder, f), nativeFolder + "/" + f, here));
    if (walk.ended()) break;
  }
  for (const std::string& d : folders) {
    if (walk.ended()) break;
    if (refusedForItsName(nativeFolder + "/" + d)) {
      walk.add(Outcome::Skipped);
      continue;
    }
    info.targetFolder = keptTarget;
    std::string onInstrument;
    const Outcome entered = EnterCopyFolder(info, d, here, onInstrument);
    const std::string pcSub = join(pcFolder, d);
    const std::string nativeSub = nativeFolder + "/" + d;
    if (entered != Outcome::Done) {
      walk.add(entered);
      continue;
    }
    if (!nativeFolderExists(nativeSub)) {
      SetInstrumentDir("..", info.toLibraryPath);
      walk.add(Outcome::Skipped);
      continue;
    }
    info.targetFolder = join(keptTarget, "\\") + onInstrument;
    info.source = base + d;
    walk.add(UploadFolder(info, pcSub, nativeSub));
    SetInstrumentDir("..", info.toLibraryPath);
  }
  info.source = keptSource;
  info.targetFolder = keptTarget;
  return walk.worst;
}

Outcome UploadFolder(TransferInfo& info, std::string pcFolder, const std::string& nativeFolder) {
  const std::string& native = nativeFolder;
  std::vector<std::string> names;
  if (DIR* dir = native.empty() ? nullptr : ::opendir(native.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> files, folders;
  for (const std::string& n : names) {
    if (cancelled(info)) return Outcome::Cancelled;
    struct stat st {};
    if (::lstat((native + "/" + n).c_str(), &st) != 0) continue;
    (S_ISDIR(st.st_mode) ? folders : files).push_back(n);
  }
  return UploadEntries(info, pcFolder, native, files, folders);
}

// ---- download ---------------------------------------------------------------------------

// Copies the whole of an existing PC file into the replacement, so an append keeps it.
bool copyOldContent(const std::string& native, platform::fs::AtomicFile& out) {
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(native, fd, size)) return false;
  char block[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!out.write(std::string_view(block, static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  ::close(fd);
  return ok;
}

// name is the instrument's (GBK), pcName the PC's name for it (UTF-8).
Outcome DownloadFile(TransferInfo& info, const std::string& name, const std::string& pcName, std::uint32_t size) {
  const std::string item = libraryForm(info, info.source);
  const std::string pcPath = join(info.targetFolder, info.targetName.empty() ? pcName : info.targetName);
  const std::string native = fileutil::NativePcPath(pcPath);
  info.driver->PostItem(WM_TRANSFER_ITEM, size, 0, MessageTarget::Progress, info);
  if (native.empty()) {
    invalidDrive();
    return Outcome::Skipped;
  }
  if (!MayReceiveInto(pcPath)) return Outcome::Skipped;
  bool append = false;
  struct stat st {};
  if (::lstat(native.c_str(), &st) == 0) {
    const auto endsWith = [&name](const char* tail) {
      const std::size_t n = std::strlen(tail);
      return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    if ((info.kindTextId == 338 && endsWith(".CRF")) || endsWith(".Tesk") || endsWith(".CRD") || endsWith(".MDT")) {
      AskerPort* asker = info.driver->asker();
      const std::optional<int> choice = asker != nullptr ? asker->overwriteAppend(ReplaceQuestionFor(pcPath)) : std::optional<int>();
      if (!choice) return Outcome::Skipped;
      append = *choice == 32773;
    } else if (!AskReplaceFile(pcPath)) {
      return Outcome::Skipped;
    }
  }
  FIL_HANDLE handle = 0;
  if (const short status = FIL_Open(name.c_str(), FIL_MODE_READ, 0, handle); status != 0)
    return failedOn(status, item);
  // The PC file changes only when the whole file has arrived: until then it goes to a
  // replacement beside it that a cancel or a failure removes.
  platform::fs::AtomicFile out(native, platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!out.isOpen() || (append && !copyOldContent(native, out))) {
    FIL_Close(handle);
    ShowPcFileError(FileErrorInDriveForm(pcPath, out.error()));
    return Outcome::Skipped;
  }
  std::uint64_t total = 0;
  unsigned short count = FIL_BUFFER_SIZE;
  short status = 0;
  while (count == FIL_BUFFER_SIZE && status == 0) {
    if (cancelled(info)) {
      FIL_Close(handle);
      return Outcome::Cancelled;
    }
    FIL_BUFFER buffer;
    status = FIL_Read(handle, FIL_BUFFER_SIZE, buffer, -1);
    if (status != 0 && status != 3924) {
      FIL_Close(handle);
      return failedOn(status, item);
    }
    count = buffer.count;
    if (count > 0 && !out.write(std::string_view(buffer.data, count))) {
      FIL_Close(handle);
      ShowPcFileError(FileErrorInDriveForm(pcPath, out.error()));
      return Outcome::Skipped;
    }
    total += count;
    info.driver->PostItem(WM_TRANSFER_RECEIVED, static_cast<long long>(total), size, MessageTarget::Progress, info);
  }
  FIL_Close(handle);
  if (const platform::fs::Result committed = out.commit(); !committed) {
    ShowPcFileError(FileErrorInDriveForm(pcPath, committed.error));
    return Outcome::Skipped;
  }
  if (info.moveFlag == 1) FIL_Delete(name.c_str());
  ++info.filesDone;
  return Outcome::Done;
}

struct InstrumentEntry {
  std::string name;    // the instrument's (GBK)
  std::string pcName;  // the PC's (UTF-8)
  std::uint32_t size = 0;
};

// Lists the current instrument folder into files and folders; names that may not become PC
// names are refused (with a box naming them) and make the folder incomplete.
Outcome ListInstrumentFolder(TransferInfo& info, std::vector<InstrumentEntry>& files,
                             std::vector<InstrumentEntry>& folders) {
  FIL_DSTAT entry;
  short status = FIL_StartList("*.*", entry);
  if (status != 0) {
    FIL_EndList();
    return endsTransfer(status) ? failed(status) : Outcome::Done;
  }
  Outcome outcome = Outcome::Done;
  while (status == 0) {
    if (cancelled(info)) {
      FIL_EndList();
      return Outcome::Cancelled;
    }
    const std::string name = MakeEntryName(entry);
    const bool folder = (entry.attribute & FIL_ATTR_DIRECTORY) != 0;
    if (folder && (name == "." || name == "..")) {
      // the folder itself and its parent
    } else if (const std::optional<std::string> pcName = PcNameOf(name); !pcName) {
      RefuseEntryName(name);
      outcome = Outcome::Skipped;
    } else {
      (folder ? folders : files).push_back(InstrumentEntry{name, *pcName, entry.size});
    }
    status = FIL_NextList(entry);
  }
  FIL_EndList();
  if (endsTransfer(status)) return failed(status);
  return outcome;
}

Outcome DownloadFolder(TransferInfo& info);

Outcome DownloadEntries(TransferInfo& info, const std::vector<InstrumentEntry>& files,
                        const std::vector<InstrumentEntry>& folders) {
  const std::string keptSource = info.source, keptTarget = info.targetFolder;
  const std::string base = join(info.source, "\\");
  Walk walk;
  for (const InstrumentEntry& f : files) {
    info.source = base + f.name;
    walk.add(DownloadFile(info, f.name, f.pcName, f.size));
    if (walk.ended()) break;
  }
  for (const InstrumentEntry& d : folders) {
    if (walk.ended()) break;
    const std::string pcSub = join(keptTarget, d.pcName);
    if (!makePcFolder(pcSub) || !SetInstrumentDir(d.name, info.toLibraryPath)) {
      walk.add(Outcome::Skipped);
      continue;
    }
    info.targetFolder = pcSub;
    info.source = base + d.name;
    const Outcome sub = DownloadFolder(info);
    walk.add(sub);
    SetInstrumentDir("..", info.toLibraryPath);
    if (info.moveFlag == 1 && sub == Outcome::Done) RemoveInstrumentDir(d.name, info.toLibraryPath);
  }
  info.source = keptSource;
  info.targetFolder = keptTarget;
  return walk.worst;
}

using EntriesWork = Outcome (*)(TransferInfo&, const std::vector<InstrumentEntry>&,
                                const std::vector<InstrumentEntry>&);

// Lists the current instrument folder and hands its files and folders to work.
Outcome WalkInstrumentFolder(TransferInfo& info, EntriesWork work) {
  std::vector<InstrumentEntry> files, folders;
  Walk walk;
  walk.add(ListInstrumentFolder(info, files, folders));
  if (walk.ended()) return walk.worst;
  walk.add(work(info, files, folders));
  return walk.worst;
}

Outcome DownloadFolder(TransferInfo& info) { return WalkInstrumentFolder(info, DownloadEntries); }

// ---- delete ---------------------------------------------------------------------------

Outcome DeleteFolder(TransferInfo& info);

Outcome DeleteEntries(TransferInfo& info, const std::vector<InstrumentEntry>& files,
                      const std::vector<InstrumentEntry>& folders) {
  const std::string keptSource = info.source;
  const std::string base = join(info.source, "\\");
  Walk walk;
  for (const InstrumentEntry& f : files) {
    info.source = base + f.name;
    info.driver->PostItem(WM_DELETE_ITEM, 0, 0, MessageTarget::DeleteDialog, info);
    if (const short status = FIL_Delete(f.name.c_str()); status != 0)
      walk.add(failed(status));
    else
      ++info.filesDone;
    if (walk.ended()) break;
  }
  for (const InstrumentEntry& d : folders) {
    if (walk.ended()) break;
    if (!SetInstrumentDir(d.name, info.toLibraryPath)) continue;
    info.source = base + d.name;
    walk.add(DeleteFolder(info));
    SetInstrumentDir("..", info.toLibraryPath);
    if (!walk.ended()) RemoveInstrumentDir(d.name, info.toLibraryPath);
  }
  info.source = keptSource;
  return walk.worst;
}

Outcome DeleteFolder(TransferInfo& info) { return WalkInstrumentFolder(info, DeleteEntries); }

bool endsWithRoot(const std::string& path) { return path.size() >= 2 && path.compare(path.size() - 2, 2, ":\\") == 0; }

// What a worker's walk came to as the outcome of its run: a file skipped, refused or not
// written, and a walk the line or the instrument stopped, leave the run partial (some files
// done) or failed (none).
platform::fs::RunOutcome runOutcome(Outcome worst, const TransferInfo& info) {
  switch (worst) {
    case Outcome::Done:
    case Outcome::NothingToSend: return platform::fs::RunOutcome::Done;
    case Outcome::Cancelled: return platform::fs::RunOutcome::Cancelled;
    case Outcome::Skipped:
    case Outcome::Stopped: break;
  }
  return info.filesDone > 0 ? platform::fs::RunOutcome::Partial : platform::fs::RunOutcome::Failed;
}

constexpr platform::fs::RunOutcome kNothingDone = platform::fs::RunOutcome::Failed;

}  // namespace

platform::fs::RunOutcome UploadThread(TransferInfo& info) {
  if (!SetInstrumentDir(info.targetFolder, info.toLibraryPath)) {
    invalidDrive();
    return kNothingDone;
  }
  Outcome outcome = Outcome::Done;
  if (endsWithRoot(info.source)) {
    const std::string root = fileutil::ExistingPcFile(info.source).native;
    if (!nativeFolderExists(root)) {
      invalidDrive();
      return kNothingDone;
    }
    info.kindTextId = 356;
    outcome = UploadFolder(info, info.source, root);
  } else {
    // The file or folder to send, found once: everything in it goes by its own bytes.
    const fileutil::PcFile sent = fileutil::ExistingPcFile(info.readPath);
    const std::string& native = sent.native;
    struct stat st {};
    // A link to nothing is an entry found: it is refused where it is opened, naming it.
    if (!sent || (::stat(native.c_str(), &st) != 0 && ::lstat(native.c_str(), &st) != 0)) {
      invalidDrive();
      return kNothingDone;
    }
    // Sent under its own name (not a converted file's): refused before anything is written.
    if (info.targetName.empty() && refusedForItsName(native)) return kNothingDone;
    CardFolderEntries target;
    if (S_ISDIR(st.st_mode)) {
      std::string name;
      const Outcome entered = EnterCopyFolder(info, platform::fs::nativeFileName(native), target, name);
      if (entered != Outcome::Done) return runOutcome(entered, info);
      info.targetFolder = join(info.targetFolder, name);
      info.kindTextId = 356;
      outcome = UploadFolder(info, info.readPath, native);
    } else {
      outcome = UploadFile(info, info.readPath, native, target);
    }
  }
  // Without its notes a copy sent again would not find its own earlier copy: the user is told.
  if (!info.driver->copyNotes().save()) ShowPcFileError(platform::registry::lastError());
  if (info.moveFlag == 1 && outcome == Outcome::Done)
    if (const platform::fs::Result removed =
            fileutil::DeleteMovedSource(info.source);
        !removed)
      ShowPcFileError(removed.error);
  return runOutcome(outcome, info);
}

platform::fs::RunOutcome DownloadThread(TransferInfo& info) {
  const std::string path = libraryForm(info, info.source);
  if (!pcFolderExists(info.targetFolder)) {
    invalidDrive();
    return kNothingDone;
  }
  Outcome outcome = Outcome::Done;
  if (endsWithRoot(path)) {
    if (!SetInstrumentDir(info.source, info.toLibraryPath)) {
      invalidDrive();
      return kNothingDone;
    }
    info.kindTextId = 356;
    outcome = DownloadFolder(info);
    return runOutcome(outcome, info);
  }
  FIL_DSTAT entry;
  const short status = FIL_StartList(path.c_str(), entry);
  FIL_EndList();
  if (status != 0) {
    invalidDrive();
    return kNothingDone;
  }
  const std::string name = MakeEntryName(entry);
  const std::optional<std::string> pcName = PcNameOf(name);
  if (!pcName) {
    RefuseEntryName(name);
    return kNothingDone;
  }
  if ((entry.attribute & FIL_ATTR_DIRECTORY) == 0) {
    // The tree path is engine text: a trail byte 0x5C is no separator.
    const std::size_t slash = platform::text::gbkFindLastOf(info.source, "\\");
    SetInstrumentDir(slash == std::string::npos ? info.source : info.source.substr(0, slash), info.toLibraryPath);
    outcome = DownloadFile(info, name, *pcName, entry.size);
  } else {
    const std::string pcSub = join(info.targetFolder, *pcName);
    if (makePcFolder(pcSub)) {
      info.targetFolder = pcSub;
      SetInstrumentDir(info.source, info.toLibraryPath);
      info.kindTextId = 356;
      outcome = DownloadFolder(info);
      SetInstrumentDir("..", info.toLibraryPath);
      if (info.moveFlag == 1 && outcome == Outcome::Done) RemoveInstrumentDir(info.source, info.toLibraryPath);
    } else {
      outcome = Outcome::Skipped;
    }
  }
  return runOutcome(outcome, info);
}

platform::fs::RunOutcome DeleteThread(TransferInfo& info) {
  const std::string path = libraryForm(info, info.source);
  if (endsWithRoot(path)) {
    if (!SetInstrumentDir(info.source, info.toLibraryPath)) return kNothingDone;
    return runOutcome(DeleteFolder(info), info);
  }
  FIL_DSTAT entry;
  const short status = FIL_StartList(path.c_str(), entry);
  if (status != 0) return runOutcome(failed(status), info);
  FIL_EndList();
  if ((entry.attribute & FIL_ATTR_DIRECTORY) == 0) {
    info.driver->PostItem(WM_DELETE_ITEM, 0, 0, MessageTarget::DeleteDialog, info);
    if (const short s = FIL_Delete(path.c_str()); s != 0) return runOutcome(failed(s), info);
    return platform::fs::RunOutcome::Done;
  }
  if (!SetInstrumentDir(info.source, info.toLibraryPath)) return kNothingDone;
  const Outcome outcome = DeleteFolder(info);
  SetInstrumentDir("..", info.toLibraryPath);
  if (outcome != Outcome::Stopped && outcome != Outcome::Cancelled) RemoveInstrumentDir(info.source, info.toLibraryPath);
  return runOutcome(outcome, info);
}

}  // namespace drivers
