/*
 * Opens, saves and clears a document's points, passing the actual reading and writing to the Ivra
 * import and export, the Tesk reader and writer, or the host. Opening settles the file's kind from
 * its ending, the dialog's choice and its content, then reads it as long work that can be
 * cancelled. Saving as splits into choosing a target and writing to it. The file name and kind are
 * shared state: they change only after a read or write has succeeded, and a non-empty name means a
 * file is open.
 */
#include "coordinate-editor/points/MirelPointFile.h"

#include "coordinate-editor/points/FileAccess.h"
#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/points/PointMessages.h"
#include "coordinate-editor/points/TeskReader.h"
#include "coordinate-editor/points/TeskWriter.h"
#include "platform/text/Gbk.h"

#include <cstring>
#include <filesystem>

namespace mirel {
namespace {

// Compared with a plain "greater than": 99999.999 itself still fits, while 100000.0 in x, y or h
// makes the save-as choice fail.
constexpr double kTesk8Limit = 99999.999;

bool endsWithNoCase(const std::string& path, std::string_view ending) {
  if (path.size() < ending.size()) return false;
  return platform::text::asciiUpper(path.substr(path.size() - ending.size())) ==
         platform::text::asciiUpper(std::string(ending));
}

// The path's kind when its ending names one: "ivr" gives Ivra, "tesk" Tesk; else 0.
int kindOfEnding(const std::string& path) {
  // No dot is required and only the very end counts: "a.TESK" gives Tesk16, but "a.tesk8" gives 0
  // and is left to the dialog's choice and the content.
  if (endsWithNoCase(path, "ivr")) return kKindIvra;
  if (endsWithNoCase(path, "tesk")) return kKindTesk16;
  return 0;
}

PointMessage questionOf(int contentKind) {
  switch (contentKind) {
    case kKindIvra: return kMessageIsIvraFile;
    case kKindTesk8:
    case kKindTesk16: return kMessageIsTeskFile;
    default: return kMessageUnknownFormat;
  }
}

bool exceedsTesk8(const std::vector<PointRecord>& points) {
  for (const PointRecord& point : points)
    if (point.x > kTesk8Limit || point.y > kTesk8Limit || point.h > kTesk8Limit) return true;
  return false;
}

// The save-as arrangement of a remembered extension and the kinds of its three filters.
struct Arrangement {
  int mode;
  // Runs parallel to kinds: the filter at position i writes the kind at position i, so both must
  // be reordered together.
  PointMessage filters[3];
  int kinds[3];
};

// Puts the remembered format first. Ivra has no filter of its own, so "ivr" lists the Tesk formats
// first under mode 3; "tesk8", "*" and any unknown extension end in mode 1.
Arrangement arrangementOf(const std::string& extension) {
  if (extension == kExtensionTesk16)
    return {2, {kMessageFilterTesk16, kMessageFilterTesk8, kMessageFilterAscii}, {kKindTesk16, kKindTesk8, kKindUserAscii}};
  if (extension == kExtensionIvra)
    return {3, {kMessageFilterTesk8, kMessageFilterTesk16, kMessageFilterAscii}, {kKindTesk8, kKindTesk16, kKindUserAscii}};
  if (extension == kExtensionAscii)
    return {4, {kMessageFilterAscii, kMessageFilterTesk8, kMessageFilterTesk16}, {kKindUserAscii, kKindTesk8, kKindTesk16}};
  return {1, {kMessageFilterTesk8, kMessageFilterTesk16, kMessageFilterAscii}, {kKindTesk8, kKindTesk16, kKindUserAscii}};
}

// The filter (1-based) of the arrangement that writes the document's own kind: a Tesk or
// ASCII file's, an opened user-ASCII file's (its kind is "none") the ASCII one; 1 for an
// Ivra file, which Save As does not write, and for a new list.
int ownFilterOf(const Arrangement& arrangement, int kind, bool hasFile) {
  // With the Tesk16 arrangement, a Tesk8 document matches index 1 and gets filter 2.
  const int own = kind == kKindNone && hasFile ? kKindUserAscii : kind;
  for (int index = 0; index < 3; ++index)
    if (arrangement.kinds[index] == own) return index + 1;
  return 1;
}

}  // namespace

CMirelPointFile::CMirelPointFile(PointFileHost* host) : host_(host) {}

CMirelPointFile::~CMirelPointFile() = default;

int CMirelPointFile::Open(const std::string& path) {
  // A point file that already has a name refuses another; Clear empties the name and so makes Open
  // possible again.
  if (path.empty() || !m_szFileName.empty()) return 0;
  if (!PathExists(path)) {
    showPointMessage(kMessageFileNotFound);
    return 0;
  }
  const int ending = kindOfEnding(path);
  int chosen = host_ != nullptr ? host_->openKind() : kKindNone;
  // A telling ending overrules the kind chosen in the dialog.
  if (ending != 0) chosen = ending;

  int contentKind = 0;
  if (chosen != kKindTesk16) {
    contentKind = DetectFileKind(path);
    // Detection reports 3 for Tesk content and never 2, so a Tesk8 choice is compared as 3;
    // without this, Tesk content would raise the question every time.
    if (chosen == kKindTesk8) chosen = kKindTesk16;
    if (chosen != contentKind && chosen != kKindNone) {
      const PointMessage question = questionOf(contentKind);
      TERRAK_QUESTION(kOpenAsItsKind, "Mirel", "questionOf(kind)", YesNo, Yes, System);
      if (!askPointQuestion(kOpenAsItsKind, pointMessageText(question), question)) return 0;
    }
  }
  // With the "all files" choice and no telling ending the content decides, as for every other choice.
  const int kind = ending != 0 ? ending : contentKind != 0 ? contentKind : DetectFileKind(path);

  // A failed or cancelled read returns before name and kind are set, so the object stays unnamed
  // and Open can be tried again.
  if (!readAs(kind, path)) return 0;
  m_szFileName = path;
  m_nKind = static_cast<std::uint8_t>(kind);
  return 1;
}

int CMirelPointFile::readAs(int kind, const std::string& path) {
  // Kinds 4 and 5 both go to the host's user-ASCII import, which is how content that is neither
  // Ivra nor Tesk gets read; without a host this fails.
  if (kind != kKindIvra && kind != kKindTesk8 && kind != kKindTesk16)
    return host_ != nullptr && host_->importUserAscii(*this, path) ? 1 : 0;
  int read = 0;
  // The work writes its result into a local by reference, so runLong must not return before the
  // work has ended.
  const bool finished = runLong(pointMessageText(kMessageReadingPoints), [&](WorkSteps& steps) {
    if (kind == kKindIvra) {
      read = ImportIvra(path, &steps);
    } else {
      TeskReader reader(*this, &steps);
      read = reader.ReadTeskFile(path) ? 1 : 0;
    }
  });
  // A cancelled read keeps none of the file's points.
  if (!finished) m_points.clear();
  return finished ? read : 0;
}

bool PointFileHost::runLong(const std::string&, const std::function<void(WorkSteps&)>& work) {
  // The scope object keeps the wait indicator up until the work returns, also when it leaves by an
  // exception.
  const WaitScope wait(this);
  LocalSteps steps;
  work(steps);
  return true;
}

bool CMirelPointFile::runLong(const std::string& label, const std::function<void(WorkSteps&)>& work) {
  if (host_ != nullptr) return host_->runLong(label, work);
  LocalSteps steps;
  work(steps);
  return true;
}

int CMirelPointFile::Clear() {
  m_rows.RemoveAll();
  m_szFileName.clear();
  m_unitSettings = UnitSettings{};
  SetIvraExtra(false);
  SetIvraError(false);
  return 1;
}

int CMirelPointFile::Save() {
  if (m_szFileName.empty()) return 0;
  return SaveAsFormat(m_szFileName, m_nKind);
}

int CMirelPointFile::SaveAs() {
  const std::optional<SaveTarget> target = ChooseSaveAsTarget();
  return target ? SaveTo(*target) : 0;
}

std::optional<SaveTarget> CMirelPointFile::ChooseSaveAsTarget() {
  const Arrangement arrangement = arrangementOf(ReadLastUsedExtension());
  SaveAsRequest request;
  request.mode = arrangement.mode;
  for (const PointMessage filter : arrangement.filters) request.filter += pointMessageText(filter) + "|";
  // Each filter text is followed by one bar and this adds another, so the list ends in "||".
  request.filter += "|";
  request.filterIndex = ownFilterOf(arrangement, m_nKind, !m_szFileName.empty());
  request.defaultExtension = "*." + ReadLastUsedExtension();
  // A document saved before starts in its own folder with its own name; a new one where
  // the last file went.
  if (m_szFileName.empty()) {
    request.initialFolder = ReadLastUsedDirectory();
  } else {
    const std::filesystem::path own(m_szFileName);
    request.initialFolder = own.parent_path().string();
    request.fileName = own.filename().string();
  }
  request.title = pointMessageText(kMessageSaveAsTitle);
  if (host_ == nullptr) return std::nullopt;
  const std::optional<SaveAsChoice> choice = host_->runSaveAsDialog(request);
  if (!choice) return std::nullopt;

  const int index = choice->filterIndex;
  // The dialog's index is 1-based; one outside 1 to 3 falls back to Tesk8, which then still has to
  // pass the range check below.
  const int kind = index >= 1 && index <= 3 ? arrangement.kinds[index - 1] : kKindTesk8;
  if (kind == kKindTesk8 && exceedsTesk8(m_points)) {
    showPointMessage(kMessageTesk8Scope);
    return std::nullopt;
  }
  return SaveTarget{choice->path, kind};
}

int CMirelPointFile::SaveTo(const SaveTarget& target) {
  if (target.path.empty()) return 0;
  // Name and kind change together, and only once the file is written.
  if (!SaveAsFormat(target.path, target.kind)) return 0;
  m_szFileName = target.path;
  m_nKind = static_cast<std::uint8_t>(target.kind);
  return 1;
}

int CMirelPointFile::SaveAsFormat(const std::string& path, int kind) {
  // Folder and extension are remembered before the writing starts, so they stay remembered even if
  // it fails or is cancelled.
  WriteLastUsedDirectory(FolderOfPath(path));
  switch (kind) {
    case kKindIvra:
    case kKindTesk8:
    case kKindTesk16: {
      WriteLastUsedExtension(kind == kKindIvra   ? kExtensionIvra
                             : kind == kKindTesk8 ? kExtensionTesk8
                                                  : kExtensionTesk16);
      int written = 0;
      const bool finished = runLong(pointMessageText(kMessageWritingPoints), [&](WorkSteps& steps) {
        if (kind == kKindIvra) {
          written = ExportIvra(path, &steps);
        } else {
          TeskWriter writer(*this);
          written = writer.WriteTeskFile(path, kind == kKindTesk8 ? kTeskVariant8 : kTeskVariant16, &steps) ? 1 : 0;
        }
      });
      return finished ? written : 0;
    }
    case kKindUserAscii:
      WriteLastUsedExtension(kExtensionAscii);
      return host_ != nullptr && host_->exportAscii(*this, path) ? 1 : 0;
    // Kind 5, which an opened user-ASCII file keeps, has no writer: Save returns 0 for it, and
    // SaveTo with kind 4 is the way to write it.
    default: return 0;
  }
}

void CMirelPointFile::AppendPoint(const PointRecord& record) { m_points.push_back(record); }

void CMirelPointFile::SetPointAttribute(std::string_view pointNumber, int attribute, std::string_view text) {
  // Attributes are numbered from 1 and stored from 0, so attribute 1 goes to slot 0; a number out
  // of range is ignored.
  if (attribute < 1 || attribute > kAttributeCount) return;
  for (const std::size_t at : attributeTargets_.find(m_points, pointNumber))
    setFieldText(m_points[at].attributes[attribute - 1], text);
}

void CMirelPointFile::StoreIvraDatabase(const void* record) {
  // Copies the full 624 bytes whatever the record holds, so the caller must pass at least that
  // many readable bytes.
  std::memcpy(m_ivraDatabase.data(), record, m_ivraDatabase.size());
}

}  // namespace mirel
