// CCLObjectManager: loading code lists from the storage and saving them to it, each public
// operation in a connection of its own (AttachDatabase, Open, the work, Close,
// DetachDatabase). Every failure ends the connection, so no database stays open.
#include "codelist/library/model/CLObjectManager.h"

#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileStamp.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/Path.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/ProgramLanguage.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <optional>

namespace {

constexpr unsigned kCodelistKind = 1;
// The database manager's status for a file that cannot be created or written.
constexpr int kCannotWrite = 3332;

// The string-table texts of the refusal and of the question before a changed file is replaced.
constexpr unsigned IDS_REPLACE_CHANGED_FILE = 61484;
constexpr unsigned IDS_COVER_FILE = 61464;
constexpr unsigned IDS_KDR = 61278;
constexpr const char* kReplaceChangedFileChinese =
    "%1 在代码块打开或上次保存之后已在磁盘上被更改。\n是否替换它并放弃那些更改？";

std::string nativeOf(const std::string& path) { return kdr::nativePathOf(path); }
bool fileExistsAt(const std::string& path) { return kdr::fileExistsAtPath(path); }

std::string filePathOf(const CCodelist& codelist) { return codelist.GetFilePath(); }

// Whether two paths (engine text) name one file.
bool sameFile(const std::string& a, const std::string& b) { return kdr::sameDiskFile(nativeOf(a), nativeOf(b)); }

// Whether the user answers Yes to the question textId about the file at diskPath: may a save
// replace it? Only Yes does; the question is our own, so Enter, the close box and nobody's
// answer keep the file.
bool userLetsReplace(unsigned textId, const std::string& diskPath) {
  TERRAK_QUESTION(kReplaceChangedFile, "Kdr", "IDS_REPLACE_CHANGED_FILE", YesNo, No, Suite);
  TERRAK_QUESTION(kCoverFile, "Kdr", "IDS_COVER_FILE", YesNo, No, Suite);
  platform::prompt::Message message;
  message.question = textId == IDS_REPLACE_CHANGED_FILE ? &kReplaceChangedFile : &kCoverFile;
  // The library's text; the question about a file changed on disk reads in the program's
  // language.
  const std::string text = platform::text::gbkToUtf8(kdr::loadText(textId));
  const char* pattern = textId == IDS_REPLACE_CHANGED_FILE
                            ? platform::strings::InProgramLanguage(text.c_str(), kReplaceChangedFileChinese)
                            : text.c_str();
  message.text = platform::strings::insertArgs(pattern, {platform::text::gbkToUtf8(kdr::shownDiskPath(diskPath))});
  message.caption = platform::text::gbkToUtf8(kdr::loadText(IDS_KDR));
  message.icon = platform::prompt::Icon::Warning;
  return platform::prompt::show(message) == platform::prompt::Answer::Yes;
}

// A replacement that cannot be written (read-only file or folder, locked) is told apart
// from other failures of the database manager.
bool isUnwritable(const CCLDBException& error) {
  return error.GetID() == kCannotWrite || platform::text::equalsNoCase(error.GetExtra2(), "TRN_Remove");
}

}  // namespace

void CCLObjectManager::OpenStorage() {
  try {
    storage_->Open();
  } catch (const CCLDBException& error) {
    TreatException(error);
    EndConnection();
    ThrowCLObjectException(kCodelistKind, 180, {});
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
    EndConnection();
    ThrowCLObjectException(kCodelistKind, 180, {});
  }
}

void CCLObjectManager::LoadAllCodelist(bool withContents) {
  AttachDatabase();
  if (!storage_) return;
  OpenStorage();
  for (unsigned index = 0;; ++index) {
    auto codelist = std::make_unique<CCodelist>(this, std::string(), -1, CCode::Stored, -1.0, std::string(), std::string());
    try {
      LoadCodelistFromDB(index, *codelist, withContents);
    } catch (const CCLObjectException&) {
      ClearCurrentCLObject();
      ClearPreChoosenCLObject();
      EndConnection();
      throw;
    } catch (const CCLTemplateException&) {
      EndConnection();
      throw;
    }
    if (codelist->GetName().empty()) break;
    if (!codelists_.Add(codelist.get(), listOwner_)) {
      EndConnection();
      ThrowCLObjectException(kCodelistKind, 120, codelist->GetName());
    }
    codelist.release();
  }
  ClearCurrentCLObject();
  ClearPreChoosenCLObject();
  EndConnection();
}

void CCLObjectManager::LoadCodelistFromDB(std::string& name, CCodelist& codelist, bool withContents) {
  const int index = storage_ ? storage_->IndexOfCodelist(name) : -1;
  LoadCodelistFromDB(static_cast<unsigned>(index), codelist, withContents);
}

void CCLObjectManager::LoadCodelistFromDB(unsigned index, CCodelist& codelist, bool withContents) {
  try {
    storage_->ReadCodelist(index, codelist);
  } catch (const CCLDBException& error) {
    TreatException(error);
    ThrowCLObjectException(kCodelistKind, 160, {});
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
    ThrowCLObjectException(kCodelistKind, 160, {});
  }
  if (codelist.GetName().empty()) return;
  if (codelists_.Count() == 0 && defVals_.GetCurrTemplateID() == CKDRDefaultValues::NO_TEMPLATE) {
    defVals_.ReadTemplate(codelist.GetTemplateID());
    environment_.layerViewEnabled = defVals_.m_LayerOn.GetValue() != 0 ? 1 : 0;
  }
  if (withContents) {
    LoadLayerFromDB(codelist);
    AdaptCodelistToTemplate(&codelist);
  }
}

void CCLObjectManager::LoadLayerFromDB(CCodelist& codelist) {
  codelist.RemoveAllLayers();
  for (int i = 0;; ++i) {
    auto layer = std::make_unique<CLayer>(this);
    try {
      storage_->ReadLayer(i, codelist, *layer);
    } catch (const CCLDBException& error) {
      TreatException(error);
      ThrowCLObjectException(2, 160, {});
    }
    if (layer->GetName().empty()) break;
    CLayer* added = layer.get();
    if (!codelist.AddLayer(added)) ThrowCLObjectException(2, 120, added->GetName());
    layer.release();
    LoadCodeFromDB(codelist, *added);
  }
  // Codes stored without a layer (layer id 0) go into the layer "Default".
  if (CLayer* existing = codelist.FindLayer(kdr::STR_DEFAULT_LAYER)) {
    const int id = existing->GetID();
    existing->SetID(0);
    try {
      LoadCodeFromDB(codelist, *existing);
    } catch (...) {
      existing->SetID(id);
      throw;
    }
    existing->SetID(id);
    return;
  }
  auto layer = std::make_unique<CLayer>(this, kdr::STR_DEFAULT_LAYER, 0);
  LoadCodeFromDB(codelist, *layer);
  if (layer->GetCodeCount() == 0) return;
  if (!codelist.AddLayer(layer.get())) ThrowCLObjectException(2, 120, layer->GetName());
  layer.release();
}

void CCLObjectManager::LoadCodeFromDB(CCodelist& codelist, CLayer& layer) {
  for (int i = 0;; ++i) {
    auto code = std::make_unique<CCode>(this);
    try {
      storage_->ReadCode(i, codelist, layer, *code);
    } catch (const CCLDBException& error) {
      TreatException(error);
      ThrowCLObjectException(3, 160, {});
    }
    if (code->GetCodeText().empty()) break;
    CCode* added = code.get();
    if (!layer.AddCode(added)) ThrowCLObjectException(3, 120, added->GetCodeText());
    code.release();
    LoadAttributeFromDB(codelist, *added);
    added->SetState(CCode::Stored);
  }
}

void CCLObjectManager::LoadAttributeFromDB(CCodelist& codelist, CCode& code) {
  for (int i = 0;; ++i) {
    auto attribute = std::make_unique<CAttribute>(this);
    try {
      storage_->ReadAttribute(i, codelist, code, *attribute);
    } catch (const CCLDBException& error) {
      TreatException(error);
      ThrowCLObjectException(4, 160, {});
    }
    if (attribute->GetName().empty()) break;
    if (!code.AddAttribute(attribute.get())) ThrowCLObjectException(4, 120, attribute->GetName());
    attribute.release();
  }
}

std::string CCLObjectManager::LoadCodelistNameInFile(const std::string& path, CCodelist* codelist) {
  std::string name;
  try {
    name = storage_->ReadCodelistFile(path, codelist);
  } catch (const CCLDBException& error) {
    TreatException(error);
    ThrowCLObjectException(kCodelistKind, 160, path);
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
    ThrowCLObjectException(kCodelistKind, 160, path);
  }
  if (codelist == nullptr || codelist->GetName().empty()) return {};
  if (codelists_.Count() == 0 && defVals_.GetCurrTemplateID() == CKDRDefaultValues::NO_TEMPLATE) {
    defVals_.ReadTemplate(codelist->GetTemplateID());
    environment_.layerViewEnabled = defVals_.m_LayerOn.GetValue() != 0 ? 1 : 0;
  }
  LoadLayerFromDB(*codelist);
  AdaptCodelistToTemplate(codelist);
  return name;
}

void CCLObjectManager::ConvertRefToVendb(std::string& folder, std::string& name) {
  storage_->ExtractFromControlDB(folder, name);
}

bool CCLObjectManager::LoadSelectedCodelist(std::string path) {
  if (path.empty()) return false;
  try {
    AttachDatabase();
    OpenStorage();
    if (!fileExistsAt(path)) ThrowCLObjectException(kCodelistKind, 210, path);
    const std::string fileName = kdr::fileNameOfPath(path);
    const std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos) ThrowCLObjectException(kCodelistKind, 310, path);
    const std::string extension = fileName.substr(dot + 1);
    const bool controlDb = platform::text::equalsNoCase(extension, kdr::EXT_CONTROL_DB);
    if (!controlDb && !platform::text::equalsNoCase(extension, kdr::EXT_CODELIST))
      ThrowCLObjectException(kCodelistKind, 310, path);
    // A file the database manager cannot read is named in the message.
    std::string dbName;
    try {
      dbName = storage_->ReadCodelistFile(path, nullptr);
      if (controlDb) {
        std::string folder = kdr::folderOfPath(path);
        ConvertRefToVendb(folder, dbName);
      }
    } catch (const CCLDBException& error) {
      TreatException(error);
      ThrowCLObjectException(kCodelistKind, 160, path);
    }
    if (controlDb) {
      path = path.substr(0, path.find_last_of('.') + 1) + kdr::EXT_CODELIST;
      if (!fileExistsAt(path)) ThrowCLObjectException(kCodelistKind, 210, path);
    }
    auto codelist = std::make_unique<CCodelist>(this, std::string(), -1, CCode::Stored, -1.0, std::string(), std::string());
    try {
      LoadCodelistNameInFile(path, codelist.get());
    } catch (const CCLObjectException& error) {
      ClearCurrentCLObject();
      ClearPreChoosenCLObject();
      if (error.GetID() == 160) ThrowCLObjectException(kCodelistKind, 160, path);
      throw;
    } catch (const CCLTemplateException& error) {
      ClearCurrentCLObject();
      ClearPreChoosenCLObject();
      EndConnection();
      error.ReportError();
      return false;
    }
    if (codelist->GetName().empty()) {
      ClearCurrentCLObject();
      ClearPreChoosenCLObject();
      ThrowCLObjectException(kCodelistKind, 160, path);
    }
    // The list keeps the name its file stores (it keeps that file too, so the name need not
    // make one); a name with a character no file name can hold is refused.
    if (platform::text::gbkFindFirstOf(codelist->GetName(), kdr::STR_INVALID_NAME_CHARS) != std::string::npos ||
        codelist->GetName().empty())
      ThrowCLObjectException(kCodelistKind, 101, kdr::shownFilePath(path));
    if (GetCodelistIndex(codelist->GetName()) != kNotFound) {
      ClearCurrentCLObject();
      ClearPreChoosenCLObject();
      ThrowCLObjectException(kCodelistKind, 100, kdr::shownFilePath(path));
    }
    if (!codelists_.Add(codelist.get(), listOwner_)) ThrowCLObjectException(kCodelistKind, 120, codelist->GetName());
    codelist.release();
    EndConnection();
    return true;
  } catch (const CCLObjectException& error) {
    EndConnection();
    error.ReportError();
    return false;
  }
}

bool CCLObjectManager::LoadSelectedCodelistAsNew(std::string path) {
  const unsigned before = codelists_.Count();
  if (!LoadSelectedCodelist(path) || codelists_.Count() != before + 1) return false;
  CCodelist* loaded = codelists_.Get(before);
  loaded->SetState(CCode::New);
  loaded->SetLocation({});
  loaded->SetUnchangedCopy(true);
  loaded->SetConvertedFile(path);
  return true;
}

void CCLObjectManager::SaveAllChangedCodelist() {
  AttachDatabase();
  if (!storage_) return;
  OpenStorage();
  try {
    SynchronizeAllCodelistWithDB();
  } catch (const CCLDBException& error) {
    TreatException(error);
    EndConnection();
    ThrowCLObjectException(kCodelistKind, 180, {});
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
    EndConnection();
    ThrowCLObjectException(kCodelistKind, 180, {});
  }
  // New code lists are saved when they get a folder.
  const std::vector<CCodelist*> lists = codelists_.Items();
  for (CCodelist* codelist : lists) {
    if (!IsValid(codelist) || codelist->GetStateValue() != CCode::Changed) continue;
    try {
      SaveCodelistToDB(*codelist, filePathOf(*codelist), std::nullopt);
    } catch (const CCLObjectException&) {
      EndConnection();
      throw;
    }
  }
  EndConnection();
}

void CCLObjectManager::SaveCurrentCodelist() {
  CCodelist* codelist = currentCodelist_;
  if (!IsValid(codelist) || codelist->GetStateValue() == CCode::Stored) return;
  SaveCodelist(*codelist, filePathOf(*codelist), std::nullopt);
  ReportSaved(codelist->GetDiskFile());
}

void CCLObjectManager::SaveCurrentCodelistAs(std::string name, std::string file, std::string diskFile) {
  CCodelist* codelist = currentCodelist_;
  if (!IsValid(codelist)) ThrowCLObjectException(kCodelistKind, 150, {});
  RefuseInvalidName(kCodelistKind, name);
  const unsigned index = GetCodelistIndex(name);
  if (index != kNotFound && GetCodelistObject(index) != codelist) ThrowCLObjectException(kCodelistKind, 140, name);
  // All or nothing: a refused or failed save leaves name, folder, file, title and whether the
  // list is an unchanged copy (an import, with nothing to save) as they were.
  const std::string oldName = codelist->GetName();
  const std::string oldLocation = codelist->GetLocation();
  const std::string oldFile = codelist->GetFile();
  const std::string oldDiskFile = codelist->GetDiskFile();
  const std::optional<platform::fs::FileStamp> oldStamp = codelist->GetFileStamp();
  const int oldState = codelist->GetStateValue();
  const bool oldNameChanged = codelist->IsNameChanged();
  const bool oldUnchangedCopy = codelist->IsUnchangedCopy();
  try {
    codelist->SetName(name);
    codelist->SetLocation(kdr::folderOfPath(file));
    MarkChanged(codelist);
    SaveCodelist(*codelist, file, diskFile);
  } catch (...) {
    if (IsValid(codelist)) {
      codelist->SetName(oldName);
      codelist->SetLocation(oldLocation);
      codelist->SetFile(oldFile, oldDiskFile, oldStamp);
      codelist->SetState(oldState);
      codelist->SetNameChanged(oldNameChanged ? 1 : 0);
      codelist->SetUnchangedCopy(oldUnchangedCopy);
    }
    throw;
  }
  SetDocumentTitle(name);
  ReportSaved(codelist->GetDiskFile());
}

void CCLObjectManager::ReportSaved(const std::string& diskFile) {
  if (CKDRExplorerViewPort* view = initExplorerView_.GetCKDRExplorerView()) view->AddToRecentFileList(diskFile);
}

void CCLObjectManager::SaveCodelist(CCodelist& codelist, const std::string& path,
                                    const std::optional<std::string>& chosen) {
  AttachDatabase();
  if (!storage_) return;
  OpenStorage();
  try {
    SynchronizeCodelistWithDB(codelist);
  } catch (const CCLDBException& error) {
    TreatException(error);
    EndConnection();
    if (isUnwritable(error)) ThrowCLObjectException(0, 320, path, error.GetReason());
    ThrowCLObjectException(kCodelistKind, 180, {});
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
    EndConnection();
    ThrowCLObjectException(kCodelistKind, 180, {});
  }
  try {
    SaveCodelistToDB(codelist, path, chosen);
  } catch (const CCLObjectException&) {
    EndConnection();
    throw;
  }
  EndConnection();
}

bool CCLObjectManager::IsFileInUse(const std::string& diskPath, const CCodelist* except) const {
  for (const CCodelist* open : codelists_.Items())
    if (open != except && kdr::sameDiskFile(open->DiskPathOf(open->GetFile()), diskPath)) return true;
  const CKDRExplorerViewPort* view = initExplorerView_.GetCKDRExplorerView();
  return view != nullptr && view->IsFileOpen(diskPath);
}

void CCLObjectManager::RefuseFileInUse(const std::string& diskPath, const CCodelist* except) const {
  // Said as platform/fs says it of a file open here, so the program shows it in its language.
  if (IsFileInUse(diskPath, except))
    ThrowCLObjectException(kCodelistKind, 300, {}, "cannot replace " + diskPath + ": it is open in this program");
}

void CCLObjectManager::SaveCodelistToDB(CCodelist& codelist, const std::string& path,
                                        const std::optional<std::string>& chosen) {
  // A list saves only to its own file or to one the user chose; its own file is replaced
  // only when nobody changed it since, or the user says so; another file that exists (a
  // renamed list's new name) only when the user says so; a file the program shows in
  // another list or window is never written.
  // The target is found by its disk path: a chosen file by its entry's bytes, the list's own
  // file by the bytes it was read from or written to, whatever file its text would name now
  // (a GBK twin's text is the text of the list's own file too).
  const bool confirmed = chosen.has_value();
  const std::string target = chosen ? *chosen : codelist.DiskPathOf(path);
  const bool ownFile = kdr::sameDiskFile(codelist.DiskPathOf(codelist.GetFile()), target);
  if (!ownFile) RefuseFileInUse(target, &codelist);
  const bool asked = ownFile ? platform::fs::changedSince(target, codelist.GetFileStamp())
                             : !confirmed && !target.empty() && platform::fs::fileExists(target);
  if (asked && !userLetsReplace(ownFile ? IDS_REPLACE_CHANGED_FILE : IDS_COVER_FILE, target))
    ThrowCLObjectException(kCodelistKind, 300, {});
  // What the list was before: the old file, its entry and the list stay as they were
  // when the save fails.
  const int state = codelist.GetStateValue();
  const int id = codelist.GetID();
  const double date = codelist.GetDate();
  const bool nameChanged = codelist.IsNameChanged();
  const std::string file = codelist.GetFile();
  const std::string diskFile = codelist.GetDiskFile();
  const std::optional<platform::fs::FileStamp> stamp = codelist.GetFileStamp();
  // The stored list is superseded: its own file is written again, or (the name kept) it
  // moves to another folder.
  std::unique_ptr<CCodelist> replaced;
  if (state == CCode::Changed && (ownFile || !nameChanged))
    replaced = std::make_unique<CCodelist>(this, codelist.GetName(), id, state, date, codelist.GetAuthor(),
                                           codelist.GetLocation());
  auto restore = [&] {
    codelist.SetState(state);
    codelist.SetID(id);
    codelist.SetDate(date);
    codelist.SetNameChanged(nameChanged ? 1 : 0);
    codelist.SetFile(file, diskFile, stamp);
  };
  auto failWith = [&](unsigned kind, unsigned errorId, const std::string& name, const std::string& reason = {}) {
    restore();
    ThrowCLObjectException(kind, errorId, name, reason);
  };
  // The storage writes the list's file; its own file, which the program holds open, is the
  // one open file it may replace.
  std::optional<platform::fs::SavingOpenFile> saving;
  if (ownFile) saving.emplace(target);
  codelist.SetFile(path, target, std::nullopt);
  try {
    storage_->CreateCodelist(codelist);
    SaveLayerToDB(codelist);
    storage_->CommitCodelist(codelist, replaced.get());
  } catch (const CCLDBException& error) {
    TreatException(error);
    if (isUnwritable(error)) failWith(0, 320, path, error.GetReason());
    failWith(kCodelistKind, 170, codelist.GetName());
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
    failWith(kCodelistKind, 170, codelist.GetName());
  } catch (const CCLObjectException&) {
    restore();
    throw;
  }
  codelist.SetFile(path, target, platform::fs::fileStamp(target));
}

void CCLObjectManager::SaveLayerToDB(CCodelist& codelist) {
  for (unsigned i = 0; i < codelist.GetLayerCount(); ++i) {
    CLayer* layer = codelist.GetLayer(i);
    if (layer == nullptr) ThrowCLObjectException(2, 190, {});
    try {
      storage_->AddLayer(codelist, *layer);
    } catch (const CCLDBException& error) {
      TreatException(error);
      ThrowCLObjectException(2, 170, layer->GetName());
    }
    SaveCodeToDB(codelist, *layer);
  }
}

void CCLObjectManager::SaveCodeToDB(CCodelist& codelist, CLayer& layer) {
  for (unsigned i = 0; i < layer.GetCodeCount(); ++i) {
    CCode* code = layer.GetCode(i);
    if (code == nullptr) ThrowCLObjectException(3, 190, {});
    try {
      storage_->AddCode(codelist, layer, *code);
    } catch (const CCLDBException& error) {
      TreatException(error);
      ThrowCLObjectException(3, 170, code->GetCodeText());
    }
    SaveAttributeToDB(codelist, *code);
  }
}

void CCLObjectManager::SaveAttributeToDB(CCodelist& codelist, CCode& code) {
  for (unsigned i = 0; i < code.GetAttributeCount(); ++i) {
    CAttribute* attribute = code.GetAttribute(i);
    if (attribute == nullptr) ThrowCLObjectException(4, 190, {});
    try {
      storage_->AddAttribute(codelist, code, *attribute);
    } catch (const CCLDBException& error) {
      TreatException(error);
      ThrowCLObjectException(4, 170, attribute->GetName());
    }
  }
}

bool CCLObjectManager::LivesInOpenCodelist(const CCodelist& record) const {
  for (const CCodelist* open : codelists_.Items()) {
    if (open->GetStateValue() == CCode::New || open->GetLocation().empty()) continue;
    if (sameFile(filePathOf(*open), filePathOf(record))) return true;
  }
  return false;
}

void CCLObjectManager::SynchronizeAllCodelistWithDB() {
  while (deletedCodelists_.Count() > 0) {
    std::unique_ptr<CCodelist> record(deletedCodelists_.Get(0));
    deletedCodelists_.Remove(record.get());
    try {
      if (!LivesInOpenCodelist(*record)) storage_->RemoveCodelist(*record);
    } catch (...) {
      ClearCurrentCLObject();
      ClearPreChoosenCLObject();
      throw;
    }
  }
}

void CCLObjectManager::SynchronizeCodelistWithDB(CCodelist& codelist) {
  // Names compare without regard to case: a new ROADS replaces the deleted Roads.
  CCodelist* found = nullptr;
  for (CCodelist* record : deletedCodelists_.Items())
    if (platform::text::equalsNoCase(record->GetName(), codelist.GetName())) {
      found = record;
      break;
    }
  if (found == nullptr) return;
  if (!LivesInOpenCodelist(*found)) storage_->RemoveCodelist(*found);
  deletedCodelists_.Remove(found);
  delete found;
  ClearCurrentCLObject();
  ClearPreChoosenCLObject();
}

void CCLObjectManager::SaveCurrentCodelistToIvra() {
  if (!IsValid(currentCodelist_)) return;
  CCodelist* codelist = currentCodelist_;
  // A list whose data is on no disk has nothing to convert.
  const std::string source = GetCurrentCodelistDataFile();
  if (source.empty()) ThrowCLObjectException(kCodelistKind, 300, {}, "the code list has no file yet: save it first");
  // An export never overwrites a code-list file the program has open, the list's own included,
  // nor a file another program of the suite holds open or that may not be replaced otherwise.
  const std::string native = nativeOf(environment_.saveIvraPath);
  RefuseFileInUse(native, nullptr);
  if (const platform::fs::Result refused = platform::fs::checkReplacement(native, platform::fs::userDocument(platform::fs::readsNothing()));
      !refused) {
    // Told in engine text: the file by its drive path.
    std::string text = refused.error;
    if (const std::size_t at = text.find(native); at != std::string::npos)
      text.replace(at, native.size(), kdr::shownFilePath(environment_.saveIvraPath));
    ThrowCLObjectException(kCodelistKind, 300, text);
  }
  AttachDatabase();
  if (!storage_) return;
  OpenStorage();
  try {
    storage_->ExportToIvra(*codelist, environment_.saveIvraPath, source);
  } catch (const CCLDBException& error) {
    TreatException(error);
    EndConnection();
    ThrowCLObjectException(kCodelistKind, 180, {});
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
    EndConnection();
    ThrowCLObjectException(kCodelistKind, 180, {});
  }
  EndConnection();
}

void CCLObjectManager::GetAllCodelistNamesAndLocations(StringArray& names, StringArray& locations) {
  if (codelists_.Count() == 0) return;
  AttachDatabase();
  if (!storage_) return;
  OpenStorage();
  try {
    for (const CCodelist* codelist : codelists_.Items()) {
      const std::string location = storage_->GetCodelistPath(codelist->GetName());
      if (codelist->GetName().empty() || location.empty()) continue;
      names.push_back(codelist->GetName());
      locations.push_back(location);
    }
  } catch (const orvik::CDatabaseTaskException& error) {
    TreatException(error);
  } catch (const CCLDBException& error) {
    // An unreadable file ends the listing as a missing project database does.
    TreatException(error);
  }
  EndConnection();
}
