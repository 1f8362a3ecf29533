/*
 * Implements the TRN_ calls, which keep code lists in database files inside one work folder.
 * TRN_SetWorkDB comes first; TRN_Open then gives a handle, and the Find, Read, Add and Close calls
 * work on the database behind it. Find and Read share a cursor per record type, so a Read for the
 * next record goes on from what Find found. Changes made in edit mode are committed by TRN_Close.
 * The fixed-width records of callers are checked and converted to row structs on the way in and
 * back on the way out, and failures come back as status codes.
 */
#include "maker/tarn025/Tarn025.h"

#include "maker/tarn025/TarnDates.h"
#include "maker/tarn025/TarnHandles.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/fs/FileFromText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace tarn {
namespace {

// Ids travel in 16-bit record fields, so 65535 is the largest that survives the cast.
constexpr int kMaxId = 65535;

// What the calls share between them. An empty workFolder means none is set, and lastEdit 0 means
// no list is open for editing, since handles start at 1.
struct State {
  std::string workFolder;  // native, no trailing separator
  std::map<short, std::unique_ptr<OpenDatabase>> open;
  short lastEdit = 0;
};

State& state() {
  static State s;
  return s;
}

// The text of a fixed field; false when it has no terminating NUL inside its width.
template <std::size_t N>
bool textOf(const char (&field)[N], std::string& text) {
  // strnlen stops at the width, so an unterminated field is never read past its end. A full field
  // is refused rather than cut: with N = 4, "ABC" passes and "ABCD" does not.
  const std::size_t length = strnlen(field, N);
  if (length == N) return false;
  text.assign(field, length);
  return true;
}

// The counterpart of textOf. The text must leave room for its NUL and hold none itself, or textOf
// would read back something shorter. The field is cleared first so that no old bytes stay behind
// the text, and it is left untouched when the text is refused.
template <std::size_t N>
bool putText(char (&field)[N], const std::string& text) {
  if (text.size() >= N || text.find('\0') != std::string::npos) return false;
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size());
  return true;
}

// The file a list record names in the work folder: its file-name field (".crf" added
// when it has no extension) or its name with ".crf". Empty when it names none or would
// leave the folder.
std::string fileOf(const _TRN_CODELIST& record, bool byFileNameOnly) {
  std::string name;
  std::string fileName;
  if (!textOf(record.name, name) || !textOf(record.fileName, fileName)) return {};
  // The file name wins over the list name: "abc" gives "abc.crf", "abc.ref" stays as it is, and an
  // empty file name with the list name "Roads" gives "Roads.crf". With byFileNameOnly an empty
  // file name gives no file.
  if (byFileNameOnly || !fileName.empty()) {
    name = fileName;
    if (!name.empty() && platform::fs::extension(name).empty()) name += ".crf";
  } else if (!name.empty()) {
    name += ".crf";
  }
  // The search goes by GBK characters because the second byte of a two-byte character can equal a
  // backslash; a bytewise search would refuse valid names.
  if (name.empty() || name == "." || name == ".." || platform::text::gbkFindFirstOf(name, "/\\") != std::string::npos) return {};
  if (state().workFolder.empty()) return {};
  // The file of the name in the work folder as the folder holds it (a name in GBK bytes, in
  // any case), or a new one by its characters.
  const platform::fs::FileFromText file =
      platform::fs::fileFromGbkText(name, state().workFolder, platform::fs::LastPart::MayBeNew);
  return file ? file.file->path().native() : std::string();
}

// Callers return the status whenever it is not zero, so TRN_OK has to stay 0. The return after the
// switch covers a value outside the enum.
short openedStatus(Opened opened) {
  switch (opened) {
    case Opened::Ok: return TRN_OK;
    case Opened::Missing: return TRN_NOT_FOUND;
    case Opened::NotOurs: return TRN_NOT_A_DATABASE;
    case Opened::Failed: return TRN_CANNOT_WRITE;
  }
  return TRN_NOT_A_DATABASE;
}

// Fills a local record and copies it at the end, so the caller's record is unchanged when a text
// does not fit. A disk name with no GBK form gives an empty file name.
bool fillList(const ListRow& row, const std::string& path, _TRN_CODELIST& record) {
  _TRN_CODELIST filled{};
  filled.date = row.date;
  filled.templateId = static_cast<std::uint16_t>(row.templateId);
  const std::string fileName = platform::text::gbkFromDiskName(platform::fs::fileName(path)).value_or("");
  if (!putText(filled.name, row.name) || !putText(filled.author, row.author) || !putText(filled.fileName, fileName))
    return false;
  record = filled;
  return true;
}

// An empty name takes the first list of the database; otherwise the name is compared without
// regard to case.
std::optional<ListRow> findList(std::vector<ListRow> lists, const std::string& name) {
  for (const ListRow& row : lists)
    if (name.empty() || platform::text::equalsNoCase(row.name, name)) return row;
  return std::nullopt;
}

// The gate for calls that change data. On null, status says whether the handle is unknown or was
// opened for showing only.
OpenDatabase* editable(short handle, short& status) {
  OpenDatabase* open = openDatabase(handle);
  status = !open ? TRN_BAD_HANDLE : !open->edit ? TRN_READ_ONLY : TRN_OK;
  return status == TRN_OK ? open : nullptr;
}

// A failed query looks like one without rows, so ok() has to be asked before an empty or zero
// result is believed.
short damaged(OpenDatabase& open) { return open.db.ok() ? TRN_OK : TRN_NOT_A_DATABASE; }

// The database is checked before the row; otherwise a failed read would pass for the end of the
// list. A missing row means no more records when reading on, and not found when searching or
// reading the first.
template <typename Row>
short found(const std::optional<Row>& row, OpenDatabase& open, bool next) {
  if (!open.db.ok()) return TRN_NOT_A_DATABASE;
  if (!row) return next ? TRN_NO_MORE : TRN_NOT_FOUND;
  return TRN_OK;
}

// Converts a stored row for the caller. A text too long for its field counts as a fault of the
// database, not of the call, and leaves the record unchanged.
short toRecord(const LayerRow& row, _TRN_LAYER& record) {
  _TRN_LAYER r{};
  r.id = static_cast<std::uint16_t>(row.id);
  if (!putText(r.name, row.name)) return TRN_NOT_A_DATABASE;
  record = r;
  return TRN_OK;
}

short toRecord(const CodeRow& row, _TRN_THEMCODE& record) {
  _TRN_THEMCODE r{};
  r.id = static_cast<std::uint16_t>(row.id);
  r.layerId = static_cast<std::uint16_t>(row.layerId);
  r.objectType = static_cast<std::uint8_t>(row.objectType);
  // The range test guards the narrowing above: an objectType of 256 would otherwise arrive as 0.
  if (row.objectType > 255 || !putText(r.code, row.code) || !putText(r.name, row.name)) return TRN_NOT_A_DATABASE;
  record = r;
  return TRN_OK;
}

short toRecord(const AttributeRow& row, _TRN_ATTRIB& record) {
  _TRN_ATTRIB r{};
  r.id = static_cast<std::uint16_t>(row.id);
  r.codeId = static_cast<std::uint16_t>(row.codeId);
  r.valueType = static_cast<std::uint8_t>(row.valueType);
  r.flags = static_cast<std::uint8_t>(row.flags);
  r.defaultValue = row.defaultValue;
  if (row.valueType > 255 || row.flags > 255 || !putText(r.name, row.name) || !putText(r.text, row.text))
    return TRN_NOT_A_DATABASE;
  record = r;
  return TRN_OK;
}

// The last step of Find and Read. The cursor moves only once the record has been filled, so after
// a failure a Read for the next record starts from the old place.
template <typename Row, typename Record>
short deliver(const std::optional<Row>& row, OpenDatabase& open, bool next, std::int64_t& cursor, Record& record) {
  if (const short status = found(row, open, next)) return status;
  if (const short status = toRecord(*row, record)) return status;
  cursor = row->seq;
  return TRN_OK;
}

// Returns false both for the first record and for an unknown sequence, so the caller must look at
// status before using the answer.
bool sequenceIsNext(short sequence, short& status) {
  status = sequence == TRN_READ_NEXT || sequence == TRN_READ_FIRST ? TRN_OK : TRN_BAD_RECORD;
  return sequence == TRN_READ_NEXT;
}

// Gives a new row the id after the largest one, so gaps are not filled: with 1, 2 and 7 in use the
// next is 8. The health check comes after the largest id was read, since a failed read would give
// a wrong number. An id of 65536 is refused instead of wrapping to 0, and the record gets its id
// only after the insert.
template <typename Row, typename Record>
short storeNew(OpenDatabase& open, Row& row, int largestId, Record& record) {
  row.id = largestId + 1;
  if (const short bad = damaged(open)) return bad;
  if (row.id > kMaxId) return TRN_IDS_USED_UP;
  if (!open.db.insert(open.list, row)) return TRN_CANNOT_WRITE;
  record.id = static_cast<std::uint16_t>(row.id);
  return TRN_OK;
}

// Shared by the three TRN_Read calls; the member pointer picks the cursor of the record type.
// Reading first asks for rows after 0, reading next for rows after the cursor, which deliver then
// moves on.
template <typename Record, typename Fetch>
short readRecord(short handle, Record* record, short sequence, std::int64_t OpenDatabase::*cursor, Fetch fetch) {
  OpenDatabase* open = openDatabase(handle);
  if (!record) return TRN_MISSING_ARGUMENT;
  if (!open) return TRN_BAD_HANDLE;
  short status = TRN_OK;
  const bool next = sequenceIsNext(sequence, status);
  if (status) return status;
  return deliver(fetch(*open, next ? open->*cursor : 0), *open, next, open->*cursor, *record);
}

}  // namespace

// The pointer belongs to the state and holds until TRN_Close ends the handle. Opening other
// databases does not move it, as the map holds unique_ptrs.
OpenDatabase* openDatabase(short handle) {
  auto it = state().open.find(handle);
  return it == state().open.end() ? nullptr : it->second.get();
}

}  // namespace tarn

using namespace tarn;

short TRN_SetWorkDB(const char* folder) {
  if (!folder) return TRN_MISSING_ARGUMENT;
  // The folder as the disk holds it (platform/fs FileFromText.h: its name in any case).
  const std::string native = platform::fs::pathOfText(folder).native();
  std::error_code error;
  // The files are never opened through a link; the folder may be reached through one.
  const std::filesystem::path real = native.empty() ? std::filesystem::path() : std::filesystem::canonical(native, error);
  if (native.empty() || error || !platform::fs::directoryExists(real.string())) {
    // A folder that fails also drops the earlier one, so later calls report TRN_NO_WORK_FOLDER
    // instead of working in a folder the caller meant to leave. A null argument changes nothing.
    state().workFolder.clear();
    return TRN_NO_WORK_FOLDER;
  }
  state().workFolder = real.string();
  return TRN_OK;
}

// Creates a database file with one list. An existing file is reported as TRN_EXISTS at three
// points: before the work, when the temporary file is made and when it is put in place.
short TRN_Create(_TRN_CODELIST* record) {
  if (!record) return TRN_MISSING_ARGUMENT;
  if (state().workFolder.empty()) return TRN_NO_WORK_FOLDER;
  ListRow row;
  row.date = record->date;
  row.templateId = record->templateId;
  const std::string path = fileOf(*record, false);
  if (path.empty() || !textOf(record->name, row.name) || !textOf(record->author, row.author) || row.name.empty())
    return TRN_BAD_RECORD;
  if (platform::fs::fileExists(path)) return TRN_EXISTS;
  // Made beside its name and put there once its first list is written: a database that cannot
  // be written leaves nothing, and never takes the place of a file that appeared meanwhile.
  platform::fs::ReplacementFile made(path, platform::fs::intoFolder(platform::fs::readsNothing(),
                                                                    platform::fs::ExistingTarget::Keep));
  if (!made.refusal().empty()) return made.refusalCode() == EEXIST ? TRN_EXISTS : TRN_CANNOT_WRITE;
  // Declared after made, so on an early return the database is destroyed before the temporary file
  // it was written to.
  Database db;
  if (const Opened created = db.create(made.name()); created != Opened::Ok) return openedStatus(created);
  if (!db.insertList(row) || !db.commit()) return TRN_CANNOT_WRITE;
  // Closed before the file takes its final name, so what is put in place is finished.
  db.close();
  if (const platform::fs::Result placed = made.commit(); !placed)
    return placed.code == EEXIST ? TRN_EXISTS : TRN_CANNOT_WRITE;
  return TRN_OK;
}

// Opens a database and selects the list named in the record, or the first list when only a file
// name is given. The state is changed only after the checks have passed, so a failed call leaves
// no handle behind.
short TRN_Open(_TRN_CODELIST* record, short* handle, short mode) {
  if (!record || !handle) return TRN_MISSING_ARGUMENT;
  if (mode != TRN_MODE_EDIT && mode != TRN_MODE_SHOW) return TRN_BAD_RECORD;
  if (state().workFolder.empty()) return TRN_NO_WORK_FOLDER;
  std::string name;
  const std::string path = fileOf(*record, false);
  if (path.empty() || !textOf(record->name, name)) return TRN_BAD_RECORD;
  auto open = std::make_unique<OpenDatabase>();
  if (const short status = openedStatus(open->db.open(path, mode == TRN_MODE_EDIT))) return status;
  const std::optional<ListRow> list = findList(open->db.lists(), name);
  if (!open->db.ok()) return TRN_NOT_A_DATABASE;
  if (!list) return TRN_NOT_FOUND;
  open->list = list->list;
  open->edit = mode == TRN_MODE_EDIT;
  // Takes the lowest free number, so handles are reused after TRN_Close: with 1 and 3 open the
  // next is 2. The stop at 32767 keeps the short from overflowing.
  short number = 1;
  while (state().open.count(number)) {
    if (number == 32767) return TRN_CANNOT_WRITE;
    ++number;
  }
  // Compares the major part only, release / 256, and must run before open is moved into the map.
  // TRN_OLDER_RELEASE is not a failure: the handle is valid and has to be closed like any other.
  const bool older = open->db.release() / 256 < kRelease / 256;
  state().open[number] = std::move(open);
  if (mode == TRN_MODE_EDIT) state().lastEdit = number;
  *handle = number;
  return older ? TRN_OLDER_RELEASE : TRN_OK;
}

// Takes the database out of the state before committing. The handle is therefore gone even when
// the commit fails and TRN_CANNOT_WRITE comes back. Databases opened for showing are closed
// without a commit.
short TRN_Close(short handle) {
  auto it = state().open.find(handle);
  if (it == state().open.end()) return TRN_BAD_HANDLE;
  std::unique_ptr<OpenDatabase> open = std::move(it->second);
  state().open.erase(it);
  // No other edit handle takes over: TRN_Update needs a new TRN_Open for editing after this.
  if (state().lastEdit == handle) state().lastEdit = 0;
  const bool written = !open->edit || open->db.commit();
  open->db.close();
  return written ? TRN_OK : TRN_CANNOT_WRITE;
}

short TRN_SetSecurityLevel(short handle, short level) {
  OpenDatabase* open = openDatabase(handle);
  if (!open) return TRN_BAD_HANDLE;
  // A level outside 0 to 2 is refused and the earlier one stays.
  if (level < 0 || level > 2) return TRN_BAD_RECORD;
  open->securityLevel = level;
  return TRN_OK;
}

// Looks for a list without leaving anything open: the database is opened read-only for this call.
// On success the whole record is overwritten with what is stored.
short TRN_Find(_TRN_CODELIST* record, short key, short comparison) {
  if (!record) return TRN_MISSING_ARGUMENT;
  if ((key != TRN_KEY_NAME && key != TRN_KEY_FILE_NAME) || comparison != 1) return TRN_BAD_RECORD;
  if (state().workFolder.empty()) return TRN_NO_WORK_FOLDER;
  std::string name;
  const std::string path = fileOf(*record, key == TRN_KEY_FILE_NAME);
  if (path.empty() || !textOf(record->name, name)) return TRN_BAD_RECORD;
  Database db;
  if (const short status = openedStatus(db.open(path, false))) return status;
  // A search by file name passes an empty name to findList and so takes the first list of that
  // file.
  const std::optional<ListRow> list = findList(db.lists(), key == TRN_KEY_NAME ? name : std::string());
  if (!db.ok()) return TRN_NOT_A_DATABASE;
  if (!list) return TRN_NOT_FOUND;
  return fillList(*list, path, *record) ? TRN_OK : TRN_NOT_A_DATABASE;
}

short TRN_Find(short handle, _TRN_LAYER* record, short key, short comparison) {
  OpenDatabase* open = openDatabase(handle);
  if (!record) return TRN_MISSING_ARGUMENT;
  if (!open) return TRN_BAD_HANDLE;
  std::string name;
  if (key != TRN_KEY_LAYER_NAME || comparison != 1 || !textOf(record->name, name)) return TRN_BAD_RECORD;
  // Searches from 0 and not from the cursor, so the result does not depend on earlier reads. On
  // success the cursor stands on the found layer.
  return deliver(open->db.layerAfter(open->list, 0, &name), *open, false, open->layerCursor, *record);
}

// Finds the first code of a layer or the code with a given text. A following TRN_Read for the next
// code passes no layer on, so a caller walking one layer has to compare layerId itself.
short TRN_Find(short handle, _TRN_THEMCODE* record, short key, short comparison) {
  OpenDatabase* open = openDatabase(handle);
  if (!record) return TRN_MISSING_ARGUMENT;
  if (!open) return TRN_BAD_HANDLE;
  if (comparison != 1) return TRN_BAD_RECORD;
  std::optional<CodeRow> row;
  if (key == TRN_KEY_LAYER_CODES) {
    const int layerId = record->layerId;
    row = open->db.codeAfter(open->list, 0, &layerId, nullptr);
  } else if (key == TRN_KEY_CODE_TEXT) {
    std::string code;
    if (!textOf(record->code, code)) return TRN_BAD_RECORD;
    row = open->db.codeAfter(open->list, 0, nullptr, &code);
  } else {
    return TRN_BAD_RECORD;
  }
  return deliver(row, *open, false, open->codeCursor, *record);
}

short TRN_Find(short handle, TRN_CODE_SHORTCUT* record, short key, short comparison) {
  OpenDatabase* open = openDatabase(handle);
  if (!record) return TRN_MISSING_ARGUMENT;
  if (!open) return TRN_BAD_HANDLE;
  if (key != TRN_KEY_OF_CODE || comparison != 1) return TRN_BAD_RECORD;
  const std::optional<ShortcutRow> row = open->db.shortcutAfter(open->list, 0, record->codeId);
  if (const short status = found(row, *open, false)) return status;
  // Only the shortcut is written; the record already holds the code it was searched by.
  record->shortCut = static_cast<std::uint16_t>(row->shortCut);
  open->shortcutCursor = row->seq;
  return TRN_OK;
}

short TRN_Find(short handle, _TRN_ATTRIB* record, short key, short comparison) {
  OpenDatabase* open = openDatabase(handle);
  if (!record) return TRN_MISSING_ARGUMENT;
  if (!open) return TRN_BAD_HANDLE;
  if (key != TRN_KEY_OF_CODE || comparison != 1) return TRN_BAD_RECORD;
  // Finds the first attribute of the code. As with codes, reading on is not bound to this code, so
  // the caller checks codeId.
  const int codeId = record->codeId;
  return deliver(open->db.attributeAfter(open->list, 0, &codeId, nullptr), *open, false, open->attributeCursor,
                 *record);
}

// The null passed as name turns the search of TRN_Find into a plain walk through the layers of the
// list.
short TRN_Read(short handle, _TRN_LAYER* record, short sequence) {
  return readRecord(handle, record, sequence, &OpenDatabase::layerCursor,
                    [](OpenDatabase& open, std::int64_t after) { return open.db.layerAfter(open.list, after, nullptr); });
}

short TRN_Read(short handle, _TRN_THEMCODE* record, short sequence) {
  return readRecord(handle, record, sequence, &OpenDatabase::codeCursor, [](OpenDatabase& open, std::int64_t after) {
    return open.db.codeAfter(open.list, after, nullptr, nullptr);
  });
}

short TRN_Read(short handle, _TRN_ATTRIB* record, short sequence) {
  return readRecord(handle, record, sequence, &OpenDatabase::attributeCursor,
                    [](OpenDatabase& open, std::int64_t after) {
                      return open.db.attributeAfter(open.list, after, nullptr, nullptr);
                    });
}

// Layer names are unique within a list. The id in the caller's record is ignored on the way in and
// replaced by the one given.
short TRN_Add(short handle, _TRN_LAYER* record) {
  short status = TRN_OK;
  if (!record) return TRN_MISSING_ARGUMENT;
  OpenDatabase* open = editable(handle, status);
  if (!open) return status;
  LayerRow row;
  if (!textOf(record->name, row.name)) return TRN_BAD_RECORD;
  // A failed read also ends up without a row here; storeNew catches that with its own check before
  // it inserts.
  if (open->db.layerAfter(open->list, 0, &row.name)) return TRN_EXISTS;
  return storeNew(*open, row, open->db.maxLayerId(open->list), *record);
}

short TRN_Add(short handle, _TRN_THEMCODE* record) {
  short status = TRN_OK;
  if (!record) return TRN_MISSING_ARGUMENT;
  OpenDatabase* open = editable(handle, status);
  if (!open) return status;
  CodeRow row;
  row.layerId = record->layerId;
  row.objectType = record->objectType;
  if (!textOf(record->code, row.code) || !textOf(record->name, row.name)) return TRN_BAD_RECORD;
  // The code text must be unique in the whole list, not just within its layer.
  if (open->db.codeAfter(open->list, 0, nullptr, &row.code)) return TRN_EXISTS;
  return storeNew(*open, row, open->db.maxCodeId(open->list), *record);
}

short TRN_Add(short handle, TRN_CODE_SHORTCUT* record) {
  short status = TRN_OK;
  if (!record) return TRN_MISSING_ARGUMENT;
  OpenDatabase* open = editable(handle, status);
  if (!open) return status;
  if (open->db.shortcutAfter(open->list, 0, record->codeId)) return TRN_EXISTS;
  // Shortcuts have no id and so bypass storeNew, which is why the health check is made here.
  if (const short bad = damaged(*open)) return bad;
  if (!open->db.insert(open->list, ShortcutRow{0, record->codeId, record->shortCut})) return TRN_CANNOT_WRITE;
  return TRN_OK;
}

short TRN_Add(short handle, _TRN_ATTRIB* record) {
  short status = TRN_OK;
  if (!record) return TRN_MISSING_ARGUMENT;
  OpenDatabase* open = editable(handle, status);
  if (!open) return status;
  AttributeRow row;
  row.codeId = record->codeId;
  row.valueType = record->valueType;
  row.flags = record->flags;
  row.defaultValue = record->defaultValue;
  // An infinite or NaN default value is refused before it can reach the database.
  if (!textOf(record->name, row.name) || !textOf(record->text, row.text) || !std::isfinite(row.defaultValue))
    return TRN_BAD_RECORD;
  // Names are unique per code, and ids are counted per code too, so an attribute id identifies a
  // row only together with its codeId.
  if (open->db.hasAttribute(open->list, row.codeId, row.name)) return TRN_EXISTS;
  return storeNew(*open, row, open->db.maxAttributeId(open->list, row.codeId), *record);
}

// Has no handle parameter and so changes the list most recently opened for editing. With 1 and
// then 2 opened for editing it changes 2. When no such list is open, lastEdit is 0, which is never
// a handle, and the result is TRN_BAD_HANDLE.
short TRN_Update(_TRN_CODELIST* record) {
  if (!record) return TRN_MISSING_ARGUMENT;
  short status = TRN_OK;
  OpenDatabase* open = editable(state().lastEdit, status);
  if (!open) return status;
  ListRow row;
  row.list = open->list;
  row.date = record->date;
  row.templateId = record->templateId;
  if (!textOf(record->name, row.name) || !textOf(record->author, row.author) || row.name.empty() ||
      !std::isfinite(row.date))
    return TRN_BAD_RECORD;
  return open->db.updateList(row) ? TRN_OK : TRN_CANNOT_WRITE;
}

short TRN_Remove(_TRN_CODELIST* record) {
  if (!record) return TRN_MISSING_ARGUMENT;
  if (state().workFolder.empty()) return TRN_NO_WORK_FOLDER;
  const std::string path = fileOf(*record, false);
  if (path.empty()) return TRN_BAD_RECORD;
  {
    // The inner scope ends the Database before removeFile runs.
    Database db;  // only a file of ours is removed
    if (const short status = openedStatus(db.open(path, false))) return status;
  }
  return platform::fs::removeFile(path) ? TRN_OK : TRN_CANNOT_WRITE;
}

// Reports the release stored in the opened database, in contrast to TRN_GetTRNVersion, which
// reports the one this library is built with.
short TRN_GetVersion(short handle, short databaseType, _TRN_RELEASE* release) {
  if (!release) return TRN_MISSING_ARGUMENT;
  OpenDatabase* open = openDatabase(handle);
  if (!open) return TRN_BAD_HANDLE;
  if (databaseType != TRN_DB_CODELIST) return TRN_BAD_RECORD;
  *release = _TRN_RELEASE{};
  // The release is one number, major * 256 + minor: 515 is 2 and 3.
  release->major = static_cast<std::uint8_t>(open->db.release() / 256);
  release->minor = static_cast<std::uint8_t>(open->db.release() % 256);
  return TRN_OK;
}

short TRN_GetTRNVersion(short databaseType, _TRN_RELEASE* release) {
  if (!release) return TRN_MISSING_ARGUMENT;
  if (databaseType != TRN_DB_CODELIST) return TRN_BAD_RECORD;
  *release = _TRN_RELEASE{};
  release->major = kRelease / 256;
  release->minor = kRelease % 256;
  return TRN_OK;
}

// Copies a named list out of the first control database that holds it into a new .crf file. The
// new file takes its name from the control file, not from the list: "survey.ref" gives
// "survey.crf".
short TRN_ExtractCLstFromCtrlDB(_TRN_CODELIST* record) {
  if (!record) return TRN_MISSING_ARGUMENT;
  const std::string folder = state().workFolder;
  std::string name;
  if (folder.empty()) return TRN_NO_WORK_FOLDER;
  if (!textOf(record->name, name) || name.empty()) return TRN_BAD_RECORD;
  std::vector<std::string> controls;
  // A folder that cannot be read leaves the list of files empty and ends in TRN_NOT_FOUND.
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string file = entry->d_name;
      if (platform::text::fileNameLower(platform::fs::extension(file)) == "ref") controls.push_back(file);
    }
    ::closedir(dir);
  }
  // readdir gives no fixed order; sorting makes the choice repeatable when several files hold the
  // list.
  std::sort(controls.begin(), controls.end());
  for (const std::string& control : controls) {
    Database from;
    // A file that is not a usable database is passed over, so one bad file does not hide the list
    // in another.
    if (from.open(folder + "/" + control, false) != Opened::Ok) continue;
    const std::optional<ListRow> list = findList(from.lists(), name);
    if (!list || !from.ok()) continue;
    platform::fs::ReplacementFile target(folder + "/" + platform::fs::withoutExtension(control) + ".crf",
                                         platform::fs::intoFolder({folder + "/" + control}));
    if (!target.refusal().empty()) return TRN_CANNOT_WRITE;
    Database into;
    if (into.create(target.name()) != Opened::Ok) return TRN_CANNOT_WRITE;
    // The copy can fail on either side; the state of the source tells a damaged control database
    // from a failed write.
    if (!into.copyList(from, *list)) return from.ok() ? TRN_CANNOT_WRITE : TRN_NOT_A_DATABASE;
    if (!into.commit()) return TRN_CANNOT_WRITE;
    // As in TRN_Create, the database is closed before its file is put in place.
    into.close();
    return target.commit() ? TRN_OK : TRN_CANNOT_WRITE;
  }
  return TRN_NOT_FOUND;
}

int TRN_TakeSystemError() { return tarn::takeSystemError(); }

// A date that cannot be converted gives TRN_BAD_DATE, kept apart from a missing argument.
short TRN_DTtoMJD(const _IVR_DATIME* dateTime, double* mjd) {
  if (!dateTime || !mjd) return TRN_MISSING_ARGUMENT;
  return dateTimeToMjd(*dateTime, *mjd) ? TRN_OK : TRN_BAD_DATE;
}
