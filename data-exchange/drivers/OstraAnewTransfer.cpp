// COstraAnew's transfers: the dispatch of a drag and drop, receives of code lists and job
// parts, sends of code lists, fixpoint files and format files, renaming, erasing, and the
// end of a flow.

#include "data-exchange/drivers/OstraAnew.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/AsciiTransferHelpers.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/ReceiveTarget.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"

#include <cctype>
#include <cstdio>

// Yes deletes data on the instrument: Enter keeps it.
TERRAK_QUESTION(kAsk261, "Vexa", "261+262", YesNo, No, System);
// The two ids in each question are the title and text ids that Delete passes along with it, so a
// change here needs the same change there.
TERRAK_QUESTION(kAsk267, "Vexa", "267+266", YesNo, No, System);
TERRAK_QUESTION(kAsk268, "Vexa", "268+266", YesNo, No, System);
TERRAK_QUESTION(kAsk269, "Vexa", "269+272", YesNo, No, System);
TERRAK_QUESTION(kAsk270, "Vexa", "270+272", YesNo, No, System);
TERRAK_QUESTION(kAsk271, "Vexa", "271+272", YesNo, No, System);
TERRAK_QUESTION(kAsk263, "Vexa", "263+266", YesNo, No, System);
TERRAK_QUESTION(kAsk264, "Vexa", "264+266", YesNo, No, System);
TERRAK_QUESTION(kAsk265, "Vexa", "265+266", YesNo, No, System);

namespace drivers {

namespace {

using namespace ascii;

// The answers that OpenJobTarget handles: it tests for kAppend, and with the other value the new
// file starts without the old content.
constexpr int kOverwrite = 32772;
constexpr int kAppend = 32773;

// An empty string is not a number, so it gives false; "12" gives true and "1A" false. The
// characters are taken as unsigned because isdigit is undefined for negative values, which bytes
// of a code page 936 name can have.
bool onlyDigits(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

// Searches by the instrument's own number, not by position, and returns the first match or null.
// The pointer leads into the vector itself, so callers can store a new name through it, but it is
// valid only until the list is filled again.
template <class Entry>
Entry* findNumber(std::vector<Entry>& list, int number) {
  for (Entry& e : list)
    if (e.number == number) return &e;
  return nullptr;
}

// An instrument's name (code page 936) as a PC file name (UTF-8).
std::string fileNameOf(const std::string& name) { return platform::text::gbkToUtf8(name); }

}  // namespace

// The exchange takes the drive index and leaves -1 in one step, so a second call posts nothing and
// one busy message gets at most one done message from here. The 0 it returns lets a refusing
// caller return it directly.
int COstraAnew::DriveDone() {
  const int drive = m_driveIndex.exchange(-1);
  if (drive != -1) Post(WM_DRIVE_DONE, drive, 0, MessageTarget::MainFrame);
  return 0;
}

// The name arrives in code page 936 and is converted for display only. Returns 0 so that callers
// can refuse and leave in one statement.
int COstraAnew::RefuseName(const std::string& name, const std::string& fault) {
  ShowErrorWithDetail(312, 315, 312,
                      m_portPath + ": \"" + platform::text::gbkToUtf8(name) + "\" cannot name an item: " + fault);
  return 0;
}

// Takes the title of the file's path and converts it strictly: a character that code page 936
// lacks is reported instead of being replaced. On failure *name keeps its old value.
int COstraAnew::NameFromFile(const std::string& source, std::string* name) {
  std::string title;
  PathTitle(source, &title);
  const std::optional<std::string> gbk = platform::text::utf8ToGbkStrict(title);
  if (!gbk) {
    ShowErrorWithDetail(312, 315, 312, m_portPath + ": \"" + title + "\" cannot be written in code page 936");
    return 0;
  }
  *name = *gbk;
  return 1;
}

// ---------------------------------------------------------------------------------------
// Dispatch

int COstraAnew::Transfer(const std::string& source, int sourceData, const std::string& target, int targetData,
                         TreeItem item, int moveFlag) {
  m_transferItem = item;
  m_moveFlag = moveFlag;
  // The instrument flag on the source decides the direction: with it the flow is a receive into
  // target, without it source is a PC file to be sent.
  if (sourceData & TID_INSTRUMENT) {
    const std::string name = LastComponent(source);
    // Every code list or job of a folder into one named file: each would replace the last.
    if (FolderIntoNamedFile(sourceData | (name == text(343) ? TID_FOLDER : 0), targetData)) {
      RefuseFolderIntoNamedFile(source, target);
      return 0;
    }
    // The busy drive is the PC side of the transfer, here the target's and for a send the
    // source's. From this point on a refusal has to go through DriveDone, or the drive would stay
    // marked as busy.
    m_driveIndex = DriveIndexOf(target);
    Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
    // A folder is not received here but split into one queued job per entry. Each gets the entry's
    // number packed into its source data, and the call returns 1 with the drive still marked busy.
    if (sourceData & TID_FOLDER) {
      if (name == text(339)) {
        for (const CodeListEntry& e : codeLists_)
          AddJob({0, text(338), target, static_cast<int>(withNumber(static_cast<std::uint32_t>(e.number), TID_INSTRUMENT)),
                  targetData, item, moveFlag});
        return 1;
      }
      // Each job becomes two queued parts, and 368 has to come before 363: ReceivePart appends the
      // measurements to a named file only when the fixpoints went into it just before.
      if (name == text(343)) {
        for (const JobEntry& e : jobs_)
          for (int part : {368, 363})
            AddJob({0, text(part), target,
                    static_cast<int>(withNumber(static_cast<std::uint32_t>(e.number), TID_INSTRUMENT)), targetData,
                    item, moveFlag});
        return 1;
      }
      return DriveDone();
    }
    // The item number sits in the upper 16 bits, so 0x00030000 gives 3. The cast to unsigned keeps
    // numbers from 0x8000 upwards from turning negative in the shift.
    const int number = static_cast<int>(static_cast<std::uint32_t>(sourceData) >> 16);
    int result = 0;
    if (StartsWith(name, text(338))) {
      result = ReceiveCodeList(target, targetData, number);
    } else if (StartsWith(name, text(342))) {
      // The source data already carry this job's number, so both parts take them over unchanged.
      for (int part : {368, 363}) AddJob({1, text(part), target, sourceData, targetData, item, moveFlag});
      return 1;
    } else if (StartsWith(name, text(368))) {
      result = ReceiveCoordinates(target, targetData, number);
    } else if (StartsWith(name, text(363))) {
      result = ReceiveMeasurements(target, targetData, number);
    }
    // A name that matched no branch leaves result at 0 and ends here like a refused receive, which
    // frees the drive.
    return result ? result : DriveDone();
  }

  // These two checks come before the busy message is posted, so they return a plain 0 and need no
  // DriveDone.
  if (RefuseSourceThatIsNoFile(source)) return 0;
  int kind = 1, category = 0;
  if (converter_->ClassifyFile(source, &kind, &category) != 0) {
    RefuseUnclassified(source, 312);
    return 0;
  }
  m_driveIndex = DriveIndexOf(source);
  Post(WM_DRIVE_BUSY, m_driveIndex, 0, MessageTarget::MainFrame);
  // Filled only for a move, where it names the source file; a copy leaves it empty.
  m_finishText = m_moveFlag == 1 ? source : std::string();
  // A target without a path separator has no component below its root. The name then stays empty,
  // and each branch below accepts it as a fitting target.
  const std::string name = fileutil::PathFindSeparator(target) == std::string::npos ? std::string() : LastComponent(target);
  const int number = static_cast<int>(static_cast<std::uint32_t>(targetData) >> 16);
  const bool pointTarget = name.empty() || StartsWith(name, text(368)) || StartsWith(name, text(342));
  int result = 0;
  // The order of the tests matters: a file with category 3 has both bits set and goes out as a
  // code list, never as coordinates.
  if (category & 2) {
    if (name.empty() || StartsWith(name, text(338))) result = SendCodeList(source, number, kind, category);
    else ShowErrorWithName(209, 210, target, 0);
  } else if (kind == 7) {
    if (name.empty() || StartsWith(name, text(340))) result = SendFormat(source, number, kind, category);
    else ShowErrorWithName(211, 212, target, 0);
  } else if (category & 1) {
    if (pointTarget) result = SendCoordinates(source, number, kind, category);
    else ShowErrorWithName(207, 208, target, 0);
  } else {
    // A file that none of the tests above recognised is still sent as coordinates if the target
    // takes points; it is refused only over another node.
    if (pointTarget) result = SendCoordinates(source, number, kind, category);
    else RefuseUnknownFile(source, name);
  }
  return result ? result : DriveDone();
}

// ---------------------------------------------------------------------------------------
// Receives

int COstraAnew::PrepareCodeListReceive(std::string* target, int targetData, int number) {
  // A number that the list does not hold ends the receive before the user is asked or a command is
  // stored.
  const CodeListEntry* entry = findNumber(codeLists_, number);
  if (entry == nullptr) return 0;
  const std::string folder = FolderOf(*target, targetData);
  m_sourceText = text(338) + ": " + InstrumentNodeText() + "\\" + text(339) + "\\" + entry->name;
  // A named target file and the unattended modes keep the path as given. Otherwise the dialog
  // suggests the entry's name, and *target becomes the folder joined with the name the user chose.
  if (m_formatMode == 0 && !IsNamedFile(targetData)) {
    if (dialogs_ == nullptr) return 0;
    const auto fileName = dialogs_->download(ShownText(m_sourceText), Shown(folder), fileNameOf(entry->name));
    if (!fileName) return 0;
    JoinPath(folder, *fileName, target);
  }
  m_targetText = *target;
  m_kindTextId = 338;
  // The commands are only stored here, so a later refusal has sent nothing. For number 3 they are
  // CODE/RCV/3 and, on a move only, CODE/ERASE/3.
  m_startCommand = "CODE/RCV/" + std::to_string(number);
  m_finishText = m_moveFlag == 1 ? "CODE/ERASE/" + std::to_string(number) : std::string();
  return 1;
}

// Code lists use slot 1, job parts the slot that PrepareJobReceive left in m_formatSlot. The
// direction becomes 0 only once the instrument has accepted the format; OnTransferDone relies on
// it to tell receives from sends.
int COstraAnew::SelectReceiveFormat(bool useDefault) {
  if (!PrepareInstrument(0)) return 0;
  const int slot = useDefault ? 1 : m_formatSlot;
  if (!Query("FORM/SET/" + std::to_string(slot), 0, true).ok()) return NotifyDone();
  m_direction = 0;
  return 1;
}

// Receives into a temporary file, which OnTransferDone converts into the real target. Questions
// and file checks come before the first command to the instrument, so a Cancel there leaves it
// untouched.
int COstraAnew::ReceiveCodeList(const std::string& target, int targetData, int number) {
  if (!CheckCanStart(target)) return 0;
  std::string path = target;
  if (!PrepareCodeListReceive(&path, targetData, number)) return 0;
  if (!MayReceiveInto(path)) return 0;
  const int existing = WhatIsAt(path);
  // The existing code list stays until the converter replaces it with a complete one.
  if (existing > 0 && !m_silentOverwrite && !AskReplaceFile(path)) return 0;
  std::string temporary;
  if (!MakeTempName(path, 388, &temporary)) {
    ShowError(305, 309, 0);
    return 0;
  }
  if (!OpenReceiveFile(temporary)) return 0;
  // These two paths are what OnTransferDone needs to find the data and their destination. A
  // non-empty receiveTemporary_ also marks the running receive as a code list.
  receiveTemporary_ = temporary;
  receiveTarget_ = path;
  if (!SelectReceiveFormat(true)) {
    // Closes the output and clears the mark, so that a later job receive is not taken for a code
    // list and put through the converter.
    m_file.out.reset();
    receiveTemporary_.clear();
    return 0;
  }
  BeforeReceiveStart();
  if (!StartReceive()) {
    m_file.out.reset();
    receiveTemporary_.clear();
    return 0;
  }
  return 1;
}

int COstraAnew::PrepareJobReceive(int partTextId, int number, std::string* target, int targetData) {
  const JobEntry* job = findNumber(jobs_, number);
  if (job == nullptr) return 0;
  // Unattended modes open no dialog: mode 1 stays with slot 0, mode 2 looks for the format by
  // name.
  if (m_formatMode != 0) {
    m_formatSlot = 0;
    if (m_formatMode == 2) {
      int position = -1;
      // The loop stops at the first usable entry whose name matches without regard to case;
      // entries with fourth equal to 2 or third equal to 0 are passed over.
      for (std::size_t i = 0; i < formats_.size() && position < 0; ++i) {
        const FormatEntry& f = formats_[i];
        if (f.fourth != 2 && f.third != 0 && EqualsIgnoringCase(f.name, formatName_)) position = static_cast<int>(i);
      }
      // An unknown format name ends the receive instead of falling back to slot 0, so no data
      // arrive in a format nobody asked for.
      if (position < 0) return 0;
      // The entry's own number selects it; the position equals it while formats are numbered in order.
      m_formatSlot = formats_[static_cast<std::size_t>(position)].number;
    }
    m_sourceText.clear();
  } else {
    m_sourceText = text(partTextId) + ": " + InstrumentNodeText() + "\\" + text(343) + "\\" + job->name;
    if (dialogs_ == nullptr) return 0;
    const std::optional<int> slot = AskPartTarget(*dialogs_, ShownText(m_sourceText), target, targetData,
                                                  fileNameOf(job->name), partTextId, JobPartFormats(), m_formatSlot);
    // No value means the user cancelled, which needs no message. A negative slot means the dialog
    // was confirmed without a format, which is reported.
    if (!slot) return 0;
    if (*slot < 0) {
      ShowErrorWithDetail(312, 315, 312, m_portPath + ": no output format was chosen");
      return 0;
    }
    m_formatSlot = *slot;
  }
  m_targetText = *target;
  // The part's text id picks the whole command set: with number 4, 363 gives JOB/RCV/OBSERV/4. The
  // erase command is kept only for a move and covers just this part, so the other part stays on
  // the instrument.
  const std::string n = std::to_string(number);
  const bool fixpoints = partTextId == 368;
  m_kindTextId = fixpoints ? 344 : 345;
  m_startCommand = (fixpoints ? "JOB/RCV/COORDS/" : "JOB/RCV/OBSERV/") + n;
  m_finishText = m_moveFlag == 1 ? (fixpoints ? "JOB/ERASE/COORDS/" : "JOB/ERASE/OBSERV/") + n : std::string();
  return 1;
}

// Decides between replacing and appending, then opens the output. An existing file is put to the
// user unless this is the second part of a job or silent overwriting is on.
int COstraAnew::OpenJobTarget(const std::string& target, bool afterFixpoints) {
  if (!MayReceiveInto(target)) return 0;
  const int existing = WhatIsAt(target);
  int answer = kOverwrite;
  if (existing > 0 && afterFixpoints) {
    // The measurements of a job received into one named file follow its fixpoints.
    answer = kAppend;
  } else if (existing > 0 && !m_silentOverwrite) {
    // Without anyone to ask, an existing file is left alone and the receive is refused.
    if (host_.asker == nullptr) return 0;
    const std::optional<int> chosen = host_.asker->overwriteAppend(ReplaceQuestionFor(target));
    if (!chosen) return 0;
    answer = *chosen;
  }
  // Received lines go to a replacement of the target, committed only after a complete
  // receive; Append starts it with the old content.
  if (!OpenReceiveFile(target)) return 0;
  // If the old content cannot be carried over, the replacement is dropped; going on would turn the
  // chosen append into an overwrite.
  if (existing > 0 && answer == kAppend && !KeepForAppend(m_file, target)) {
    m_file.out.reset();
    return 0;
  }
  return 1;
}

// Common path of both job parts. Two members link the calls: namedFixpointsTarget_ remembers where
// the fixpoints went, and m_file.continued says that their output stays open for the measurements.
int COstraAnew::ReceivePart(int partTextId, const std::string& target, int targetData, int number) {
  if (!CheckCanStart(target)) return 0;
  std::string path = target;
  if (!PrepareJobReceive(partTextId, number, &path, targetData)) return 0;
  const bool namedFile = (targetData & TID_NAMED_FILE) != 0;
  // Has to be worked out before the next statement overwrites namedFixpointsTarget_. That
  // statement clears it for a measurement part, so a second receive of measurements into the same
  // file asks again instead of appending silently.
  const bool afterFixpoints = namedFile && partTextId == 363 && namedFixpointsTarget_ == path;
  namedFixpointsTarget_ = namedFile && partTextId == 368 ? path : std::string();
  // A job copied into one named file replaces it once, when both parts are in: the
  // measurements go on in the fixpoints' replacement, so a Cancel or a failure between or
  // during the parts leaves the old file. (A move erases each part after it arrived, so
  // each part is stored as it completes.)
  const bool goOn = afterFixpoints && m_file.continued && m_file.out != nullptr;
  // Looks ahead in the queue: the file is held open only if the very next job is the measurement
  // part for the same target with the same target data. Otherwise nothing would follow to complete
  // it.
  const DriverJob* next = nextJob();
  const bool measurementsFollow = namedFile && partTextId == 368 && m_moveFlag != 1 && next != nullptr &&
                                  next->source == text(363) && next->target == target &&
                                  next->targetData == targetData;
  // When going on, the output left open by the fixpoints is used as it is; opening it again would
  // start a new replacement without them.
  if (!goOn && !OpenJobTarget(path, afterFixpoints)) return 0;
  // Set anew by each part, so a measurement part always clears it and the part after that opens
  // its own output.
  m_file.continued = measurementsFollow;
  if (!SelectReceiveFormat(false)) {
    // Dropping the output leaves the target as it was; for a continued job this gives up the
    // fixpoints already received too.
    m_file.out.reset();
    return 0;
  }
  BeforeReceiveStart();
  if (!StartReceive()) {
    m_file.out.reset();
    return 0;
  }
  return 1;
}

int COstraAnew::ReceiveCoordinates(const std::string& target, int targetData, int number) {
  return ReceivePart(368, target, targetData, number);
}

int COstraAnew::ReceiveMeasurements(const std::string& target, int targetData, int number) {
  return ReceivePart(363, target, targetData, number);
}

// ---------------------------------------------------------------------------------------
// Sends

int COstraAnew::SendNamingCommand(const char* family, const std::string& name, int number, std::uint32_t waitMs) {
  // Family "CODE", name "ROAD" and number 3 give CODE/SET/ROAD/3. The name goes in between the
  // slashes unchanged, so callers run ItemNameFault on it first.
  return Query(std::string(family) + "/SET/" + name + "/" + std::to_string(number), waitMs, true).ok() ? 1 : 0;
}

// Gives the slot its name and fills in the texts and the start command for the send. The slot must
// be in the list; its name on the instrument changes here, before any code list data are sent.
int COstraAnew::PrepareCodeListSend(const std::string& source, int number) {
  CodeListEntry* entry = findNumber(codeLists_, number);
  if (entry == nullptr) return 0;
  std::string name;
  if (!NameFromFile(source, &name)) return 0;
  // Only an empty slot asks for a name, with the file's title as the suggestion and the names in
  // use handed along. An occupied slot takes the file's title without a question.
  const bool unnamed = IsEmptyName(entry->name);
  if (unnamed) {
    std::vector<std::string> names;
    for (const CodeListEntry& e : codeLists_) names.push_back(e.name);
    if (!AskName(364, 365, &name, &names)) return 0;
  }
  // Checked after the dialog, because the user may have typed a different name there.
  if (const std::string fault = ItemNameFault(name); !fault.empty()) return RefuseName(name, fault);
  if (!PrepareInstrument(0)) return 0;
  if (!Query("FORM/SET/1", 0, true).ok()) return 0;
  if (!SendNamingCommand("CODE", name, number, 0)) {
    // A name made only of digits gets its own message when an occupied slot refuses it.
    if (!unnamed && onlyDigits(name)) {
      platform::prompt::Message m;
      m.text = textUtf8(315);
      m.icon = platform::prompt::Icon::Error;
      m.stringId = 315;
      platform::prompt::show(m);
    }
    return 0;
  }
  // The list entry follows only after the instrument has accepted the name, so the two do not
  // drift apart on a refusal.
  entry->name = name;
  m_sourceText = source;
  m_targetText = m_portPath + "\\" + text(339) + "\\" + name;
  m_direction = 1;
  m_kindTextId = 338;
  m_startCommand = "CODE/SND/" + std::to_string(number);
  return 1;
}

// Asks for the slot, names it, converts the file if its kind needs it, then selects the format and
// starts. The number passed in is only the dialog's preselection; the user's choice replaces it.
int COstraAnew::SendCodeList(const std::string& source, int number, int kind, int) {
  if (!CheckCanStart(source)) return 0;
  if (dialogs_ == nullptr) return 0;
  std::vector<ListedItem> items;
  for (const CodeListEntry& e : codeLists_) items.push_back({e.name, e.number});
  const auto chosen = dialogs_->upload(textUtf8(338) + ": " + Shown(source),
                                       ShownText(InstrumentNodeText() + "\\" + text(339)), textUtf8(410), items, number);
  if (!chosen) return 0;
  number = *chosen;
  if (!PrepareCodeListSend(source, number)) return NotifyDone();
  SetInitLine(1, 411);
  std::string temporary;
  if (!MakeTempName(source, 388, &temporary)) {
    NotifyDone();
    ShowError(305, 309, 0);
    return 0;
  }
  int status = 0;
  int format = 1;
  std::string toSend = temporary;
  // Kinds 2 and 6 are converted into the temporary file, kind 3 is sent as it stands, and other
  // kinds are refused. Only kind 6 needs format 0.
  switch (kind) {
    case 2: status = converter_->ExportCodelistIvra(source, temporary, 2); break;
    case 6:
      status = converter_->ConvertFileTesk(source, temporary, 2);
      format = 0;
      break;
    case 3: toSend = source; break;
    default:
      ShowError(213, 214, 0);
      return NotifyDone();
  }
  if (status != 0) {
    NotifyDone();
    RemoveFile(temporary);
    ShowConversionError(status);
    return 0;
  }
  // Stays empty when the user's own file is sent, because OnTransferDone deletes whatever is named
  // here.
  sendTemporary_ = toSend == source ? std::string() : temporary;
  // The format is selected again because PrepareCodeListSend set slot 1 for the naming, while a
  // kind 6 file needs 0.
  if (!Query("FORM/SET/" + std::to_string(format), 500, true).ok() || !OpenSendFile(toSend)) {
    NotifyDone();
    if (!sendTemporary_.empty()) RemoveFile(sendTemporary_);
    sendTemporary_.clear();
    return 0;
  }
  return StartSend();
}

int COstraAnew::PrepareJobSend(const std::string& source, int number) {
  JobEntry* job = findNumber(jobs_, number);
  if (job == nullptr) return 0;
  // Only an empty job gets a name. An occupied one keeps its name, so the file's title is not even
  // checked and no naming command is sent.
  if (IsEmptyName(job->name)) {
    std::string name;
    if (!NameFromFile(source, &name)) return 0;
    std::vector<std::string> names;
    for (const JobEntry& e : jobs_) names.push_back(e.name);
    if (!AskName(366, 365, &name, &names)) return 0;
    if (const std::string fault = ItemNameFault(name); !fault.empty()) return RefuseName(name, fault);
    if (!PrepareInstrument(0)) return 0;
    if (!SendNamingCommand("JOB", name, number, 0)) return NotifyDone();
    // Stored after the instrument's consent and before the target text below is built from it.
    job->name = name;
  } else if (!PrepareInstrument(0)) {
    return 0;
  }
  m_sourceText = source;
  m_targetText = m_portPath + "\\" + text(343) + "\\" + job->name + "\\" + text(368);
  m_direction = 1;
  m_kindTextId = 344;
  m_startCommand = "JOB/SND/COORD/" + std::to_string(number);
  return 1;
}

int COstraAnew::SendCoordinates(const std::string& source, int number, int kind, int) {
  if (!CheckCanStart(source)) return 0;
  if (dialogs_ == nullptr) return 0;
  // Kind 3 preselects 101, kinds 4 and 5 preselect 100, and other kinds the slot used last.
  const int preselection = kind == 3 ? 101 : kind == 4 || kind == 5 ? 100 : m_formatSlot;
  const auto choice = dialogs_->uploadWithFormat(textUtf8(344) + ": " + Shown(source),
                                                 ShownText(InstrumentNodeText() + "\\" + text(343)), jobs_, formats_,
                                                 number, preselection);
  if (!choice) return 0;
  if (choice->formatSlot < 0) {
    ShowErrorWithDetail(312, 315, 312, m_portPath + ": no output format was chosen");
    return 0;
  }
  // Kept as the preselection for the next dialog, even if this send fails later.
  m_formatSlot = choice->formatSlot;
  if (!PrepareJobSend(source, choice->jobNumber)) return 0;
  // The source itself is sent, so no file may be left marked for deletion at the end of the flow.
  sendTemporary_.clear();
  if (!OpenSendFile(source)) return NotifyDone();
  return StartSend();
}

// *number goes in as the preselection and comes out as the choice; a Cancel leaves it unchanged
// and returns 0.
int COstraAnew::ChooseFormatSlot(const std::string& source, int* number) {
  if (dialogs_ == nullptr) return 0;
  const auto chosen = dialogs_->uploadFormat(textUtf8(348) + ": " + Shown(source),
                                             ShownText(InstrumentNodeText() + "\\" + text(341)), textUtf8(367),
                                             formats_, *number);
  if (!chosen) return 0;
  *number = *chosen;
  return 1;
}

int COstraAnew::SendFormat(const std::string& source, int number, int kind, int category) {
  if (!CheckCanStart(source)) return 0;
  if (kind != 7) {
    ShowError(217, 218, 0);
    return 0;
  }
  if (!ChooseFormatSlot(source, &number)) return 0;
  if (number < 0) {
    ShowErrorWithDetail(312, 315, 312, m_portPath + ": no format slot was chosen");
    return 0;
  }
  if (!OpenSendFile(source)) return 0;
  // For category 4 the header is taken off the opened file before the send starts, so the
  // instrument does not receive it.
  if (category == 4 && !DropFormatHeader(m_file)) return 0;
  sendTemporary_.clear();
  m_sourceText = source;
  // The shown number is one less than the slot: slot 2 appears as 1, while the command below uses
  // 2.
  m_targetText = m_portPath + "\\" + text(332) + " " + std::to_string(number - 1);
  m_direction = 1;
  m_kindTextId = 348;
  m_startCommand = "FORM/SND/" + std::to_string(number);
  if (!PrepareInstrument(0)) {
    // A fresh TransferFile releases the source opened above, since no send will follow to do it.
    m_file = TransferFile{};
    return 0;
  }
  SetMode(1);
  // The result is held back so that mode 1 covers just the start and is set back to 0 whether or
  // not the start succeeded.
  const int started = StartSend();
  SetMode(0);
  return started;
}

// ---------------------------------------------------------------------------------------
// Rename and delete

int COstraAnew::EndOperation() {
  // Rename and delete finish within the call, so they run the end of a flow themselves, reported
  // as not aborted.
  OnTransferDone(nullptr, 0);
  return 1;
}

int COstraAnew::Rename(const std::string& oldPath, const std::string& newPath, TreeItem item) {
  std::string oldName = LastComponent(oldPath);
  // The kind is the part before the first space, so "Job 2: A" gives "Job"; a name without a space
  // is kept whole.
  oldName = oldName.substr(0, oldName.find(' '));
  const std::string newName = LastComponent(newPath);
  // The number comes from the tree node's data, not from the path, so a shown name cannot mislead
  // it.
  const int number = m_tree != nullptr ? static_cast<int>(tidNumber(m_tree->itemData(item))) : 0;
  const char* family = nullptr;
  if (oldName == text(338)) {
    family = "CODE";
    m_kindTextId = 338;
  } else if (oldName == text(342)) {
    family = "JOB";
    m_kindTextId = 344;
  } else {
    return 0;
  }
  if (const std::string fault = ItemNameFault(newName); !fault.empty()) return RefuseName(newName, fault);
  // A value other than 0 and 1 keeps OnTransferDone out of its receive and send branches; Delete
  // uses 2 for the same reason.
  m_direction = 3;
  if (!PrepareInstrument(0)) return 0;
  if (!SendNamingCommand(family, newName, number, 100)) return NotifyDone();
  return EndOperation();
}

// Stops at the first refused command; items erased before it stay erased. An empty list sends
// nothing and counts as success.
int COstraAnew::DeleteCommands(const std::vector<std::string>& commands, std::uint32_t waitMs) {
  for (const std::string& command : commands)
    if (!Query(command, waitMs, true).ok()) return NotifyDone();
  return 1;
}

std::string COstraAnew::NodeKind(const std::string& path) {
  std::string name = LastComponent(path);
  const std::size_t colon = name.find(':');
  // A name without a colon, such as a folder's, is returned whole. For "Job 12: A" the cut moves
  // back from the colon over 2, 1 and the space, leaving "Job".
  if (colon != std::string::npos) {
    std::size_t cut = colon;
    while (cut > 0 && (std::isdigit(static_cast<unsigned char>(name[cut - 1])) || name[cut - 1] == ' ')) --cut;
    name.resize(cut);
  }
  return name;
}

// Picks the commands by node kind, asks, and only then contacts the instrument. Answering No
// returns 1, since a declined question is not a failure; an item missing from the lists returns 0.
int COstraAnew::Delete(const std::string& path, TreeItem item) {
  m_transferItem = item;
  const std::string name = NodeKind(path);
  const int number = m_tree != nullptr ? static_cast<int>(tidNumber(m_tree->itemData(item))) : 0;
  const std::string n = std::to_string(number);

  // Built up front from the current lists, so the sequence stays fixed even if a RefreshTree
  // between the stages changes them.
  std::vector<std::string> codeListErases, jobErases, formatErases;
  for (const CodeListEntry& e : codeLists_) codeListErases.push_back("CODE/ERASE/" + std::to_string(e.number));
  for (const JobEntry& e : jobs_) jobErases.push_back("JOB/ERASE/" + std::to_string(e.number));
  // Slots 0 and 1 are the instrument's own formats and are never erased.
  for (const FormatEntry& e : formats_)
    if (e.number >= 2) formatErases.push_back("FORM/ERASE/" + std::to_string(e.number));

  std::vector<std::string> commands;
  std::uint32_t wait = 0;
  auto askItem = [&](const platform::prompt::Question& question, int title, const std::string& itemName, int textId) {
    return AskYesNoWithName(question, title, platform::text::gbkToUtf8(itemName), textId, 302);
  };
  if (name == text(338) || name == text(340) || name == text(342) || name == text(368) || name == text(363)) {
    std::string itemName;
    if (name == text(338)) {
      const CodeListEntry* e = findNumber(codeLists_, number);
      if (e == nullptr) return 0;
      if (!askItem(kAsk267, 267, e->name, 266)) return 1;
      commands = {"CODE/ERASE/" + n};
      m_kindTextId = 338;
    } else if (name == text(340)) {
      const FormatEntry* e = findNumber(formats_, number);
      if (e == nullptr) return 0;
      if (!askItem(kAsk268, 268, e->name, 266)) return 1;
      commands = {"FORM/ERASE/" + n};
      m_kindTextId = 348;
    } else {
      // A job and its two parts share one list entry; the node kind decides the question and
      // whether the whole job or just one part is erased.
      const JobEntry* e = findNumber(jobs_, number);
      if (e == nullptr) return 0;
      const int title = name == text(342) ? 269 : name == text(368) ? 270 : 271;
      if (!askItem(title == 269 ? kAsk269 : title == 270 ? kAsk270 : kAsk271, title, e->name, 272)) return 1;
      commands = {name == text(342) ? "JOB/ERASE/" + n
                  : name == text(368) ? "JOB/ERASE/COORD/" + n
                                      : "JOB/ERASE/OBSERV/" + n};
      m_kindTextId = 344;
    }
  } else if (name == text(339)) {
    if (!AskYesNo(kAsk263, 263, 266, 302)) return 1;
    commands = codeListErases;
    wait = 100;
    m_kindTextId = 338;
  } else if (name == text(343)) {
    if (!AskYesNo(kAsk265, 265, 266, 302)) return 1;
    commands = jobErases;
    wait = 100;
    m_kindTextId = 344;
  } else if (name == text(341)) {
    if (!AskYesNo(kAsk264, 264, 266, 302)) return 1;
    commands = formatErases;
    wait = 15000;
    m_kindTextId = 348;
  } else {
    // Every node kind not matched above ends up here and means the whole instrument, so a new kind
    // needs its own branch before this one.
    if (!AskYesNo(kAsk261, 261, 262, 302)) return 1;
    m_direction = 2;
    if (!PrepareInstrument(0)) return 0;
    SetInitLine(2, 370);
    m_kindTextId = 338;
    if (!DeleteCommands(codeListErases, 100)) return 0;
    // The tree is brought up to date after each stage, so if a later stage is refused it already
    // shows what is gone.
    RefreshTree(1, 1);
    m_kindTextId = 344;
    if (!DeleteCommands(jobErases, 15000)) return 0;
    RefreshTree(1, 1);
    m_kindTextId = 348;
    if (!DeleteCommands(formatErases, 15000)) return 0;
    return EndOperation();
  }
  m_direction = 2;
  if (!PrepareInstrument(0)) return 0;
  SetInitLine(2, 370);
  if (!DeleteCommands(commands, wait)) return 0;
  return EndOperation();
}

// ---------------------------------------------------------------------------------------
// End of a flow

int COstraAnew::OnTransferDone(void* context, int aborted) {
  const bool complete = !aborted && pendingFlowEnd() == FlowEnd::Complete;
  // A code list received whole that the converter refuses leaves no file: the transfer failed.
  bool converted = true;
  if (m_direction == 0 && pendingFlowEnd() == FlowEnd::Cancelled)
    ReportCancelledReceive(m_portPath, m_startCommand, m_targetText);
  // Only code lists set receiveTemporary_, so job parts skip this branch.
  if (m_direction == 0 && !receiveTemporary_.empty()) {
    // Only a complete receive reaches the converter.
    if (complete) {
      // This is the first step that touches the real target; an aborted or incomplete receive
      // never gets here, and an existing code list survives it.
      const int status = converter_->AnalyseIvraFile(receiveTemporary_, receiveTarget_, 2);
      if (status != 0) {
        // The converter's text, then why the file could not be made (a full disk), by its
        // drive path.
        ShowConversionError(status, FileErrorAboutFile(receiveTarget_, converter_->TakeFailureReason()));
        converted = false;
      }
    }
    // Removed whatever the outcome, and cleared so that the next receive starts without the mark.
    RemoveFile(receiveTemporary_);
    receiveTemporary_.clear();
  } else if (m_direction == 1 && !sendTemporary_.empty()) {
    RemoveFile(sendTemporary_);
    sendTemporary_.clear();
  }
  const int ended = COstraA::OnTransferDone(context, aborted);
  // Set after the base class has run, so nothing it stores there can hide the failed conversion.
  if (!converted) m_lastAborted = 1;
  return ended;
}

}  // namespace drivers
