#include "Components/Brevin/rinex/RinexWrite.h"

#include "Components/Brevin/rinex/LibraryMessages.h"
#include "Components/Brevin/rinex/RinexWriteBlocksFile.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/Path.h"
#include "platform/fs/TempFolder.h"
#include "platform/process/NamedLock.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

FileTypeFlag fileTypeFlagOf(int type) {
  static constexpr FileTypeFlag kFlags[] = {FileTypeObservation, FileTypeMeteo, FileTypeNavigation, FileTypeAux};
  return kFlags[type];
}

// The folder of the body files when the caller names none: the user's kept temporary folder,
// so a body kept for a later conversion outlives this process and is found there again; the
// process's own folder only when that one cannot be had; empty, with *why, when neither can.
CString bodyFolderOf(const CString& temporaryFolder, std::string* why) {
  if (!temporaryFolder.empty()) return temporaryFolder;
  std::string folder = platform::fs::keptTempFolder();
  if (folder.empty()) folder = platform::fs::tryProcessTempFolder(why);
  return folder.empty() ? CString() : folder + "/";
}

// The lock a conversion holds on the bodies of its base name in its body folder. It lives
// in the user's run-time folder, named by a hash of the folder's real path and the base
// name, so that it leaves nothing in the body folder and needs no right to write there.
std::string bodyLockPath(const CString& bodyFolder, const CString& baseName) {
  const std::string runtime = platform::process::runtimeFolder();
  if (runtime.empty()) return {};
  std::error_code ignored;
  // One folder gives one key whether it exists yet or not, with or without its last slash.
  std::string key = std::filesystem::weakly_canonical(platform::fs::pathOfText(bodyFolder).native(), ignored).string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  key += '\0' + baseName;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "/rinex-body-%016llx.lock", static_cast<unsigned long long>(hash));
  return runtime + name;
}

}  // namespace

CRinexWrite::CRinexWrite() = default;

CRinexWrite::CRinexWrite(const CRinexWrite& other)
    : comments_(other.comments_),
      fixedComments_(other.fixedComments_),
      newBody_(other.newBody_),
      targetFolder_(other.targetFolder_),
      baseName_(other.baseName_),
      temporaryFolder_(other.temporaryFolder_),
      sources_(other.sources_),
      observationTypes_(other.observationTypes_),
      meteoTypes_(other.meteoTypes_),
      auxTypes_(other.auxTypes_),
      error_(other.error_),
      warning_(other.warning_) {}

CRinexWrite& CRinexWrite::operator=(const CRinexWrite& other) {
  if (this == &other) return *this;
  closeTargets(nullptr, false);
  // The closed files belong to the conversion being replaced; none may take this one's records.
  for (auto& target : targets_) target.reset();
  bodyLock_.reset();
  comments_ = other.comments_;
  fixedComments_ = other.fixedComments_;
  newBody_ = other.newBody_;
  targetFolder_ = other.targetFolder_;
  baseName_ = other.baseName_;
  temporaryFolder_ = other.temporaryFolder_;
  sources_ = other.sources_;
  observationTypes_ = other.observationTypes_;
  meteoTypes_ = other.meteoTypes_;
  auxTypes_ = other.auxTypes_;
  error_ = other.error_;
  warning_ = other.warning_;
  return *this;
}

CRinexWrite::~CRinexWrite() { closeTargets(nullptr, false); }

HRESULT CRinexWrite::Start(const CString& temporaryFolder, const CString& targetFolder, const CString& baseName,
                           int newBody, IRinexCommentContainer* comments, IRinexCommentContainer* fixedComments) {
  if (targetFolder.empty() || baseName.empty()) return E_INVALIDARG;
  // A conversion that was never ended must not receive the records of this one.
  Cleanup();
  // Each conversion reports only its own failures.
  error_.clear();
  warning_.clear();
  targetFolder_ = targetFolder;
  baseName_ = baseName;
  comments_ = comments;
  fixedComments_ = fixedComments;
  newBody_ = newBody;
  std::string why;
  temporaryFolder_ = bodyFolderOf(temporaryFolder, &why);
  if (temporaryFolder_.empty()) {
    error_ = rinex::libraryMessage(rinex::kMessageWriteFailed) + " (no temporary folder for the bodies of " + baseName +
             (why.empty() ? CString() : ": " + why) + ")";
    Cleanup();
    return E_FAIL;
  }
  const std::string lockPath = bodyLockPath(temporaryFolder_, baseName);
  // The lock is held for a whole conversion: another one of the same name waits for it to
  // end, or for its Cancel.
  constexpr std::chrono::minutes kOtherConversionBound{10};
  if (!lockPath.empty())
    bodyLock_ = std::make_unique<platform::fs::FileLock>(lockPath, 0600, kOtherConversionBound, cancelled_);
  if (!bodyLock_ || !bodyLock_->locked()) {
    error_ = rinex::libraryMessage(rinex::kMessageWriteFailed) + " (cannot lock the bodies of " + baseName +
             (bodyLock_ ? ": " + bodyLock_->error() : CString()) + ")";
    Cleanup();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CRinexWrite::End(IConvertedFiles* producedFiles, int deleteBody) {
  const CString failure = closeTargets(producedFiles, deleteBody != 0);
  if (!failure.empty()) {
    if (!error_.empty()) error_ += ' ';
    error_ += failure;
  }
  Cleanup();
  return S_OK;
}

void CRinexWrite::Abandon() {
  for (auto& target : targets_)
    if (target) target->Abandon();
  const CString failure = GetFileError();
  if (!failure.empty()) {
    if (!error_.empty()) error_ += ' ';
    error_ += failure;
  }
  Cleanup();
}

HRESULT CRinexWrite::IsExistingFile(const CString& temporaryFolder, const CString& targetFolder,
                                    const CString& baseName, TargetFileType type, int* exists) {
  if (!exists) return E_POINTER;
  *exists = 0;
  CString targetName;
  CString bodyName;
  if (!GetFileName(targetFolder, baseName, type, false, targetName) ||
      !GetFileName(bodyFolderOf(temporaryFolder, nullptr), baseName, type, true, bodyName))
    return E_INVALIDARG;
  if (!platform::fs::fileExists(platform::fs::pathOfText(targetName).native()) ||
      !platform::fs::fileExists(platform::fs::pathOfText(bodyName).native()))
    return E_FAIL;
  *exists = 1;
  return S_OK;
}

HRESULT CRinexWrite::get_Error(CString& error) {
  error = error_;
  return S_OK;
}

HRESULT CRinexWrite::get_Warning(CString& warning) {
  warning = warning_;
  return S_OK;
}

CRinexWrite::CBlocksFile* CRinexWrite::CreateTargetObs(TargetFileType type) {
  if (type < 0 || type >= kTargetTypes) return nullptr;
  if (targets_[type]) return targets_[type].get();
  CString targetName;
  CString bodyName;
  if (temporaryFolder_.empty() || !GetFileName(targetFolder_, baseName_, type, false, targetName) ||
      !GetFileName(temporaryFolder_, baseName_, type, true, bodyName))
    return nullptr;
  targets_[type] = std::make_unique<CBlocksFile>(targetName, bodyName, newBody_, sources_, listings_);
  return targets_[type].get();
}

bool CRinexWrite::GetFileName(const CString& folder, const CString& baseName, TargetFileType type, bool body,
                              CString& name) {
  if (folder.empty() || baseName.empty() || type < 0 || type >= kTargetTypes) return false;
  name = folder + baseName + GetFileTypeChar(type);
  if (body) name += ".rtp";
  return true;
}

char CRinexWrite::GetFileTypeChar(TargetFileType type) {
  static constexpr char kLetters[] = {'o', 'm', 'n', 'a'};
  return kLetters[type];
}

CString CRinexWrite::GetFileError() const {
  for (const auto& target : targets_) {
    if (target && target->Failed())
      return rinex::libraryMessage(rinex::kMessageWriteFailed) + " (" + target->FailureDetail() + ")";
  }
  return {};
}

CString CRinexWrite::closeTargets(IConvertedFiles* producedFiles, bool deleteBody) {
  // The files of one conversion take their places together, or none does: a target that
  // could not be written keeps the old set as it was, and nothing of it is reported. The
  // bodies stay: they may be the only copy of the records, those of the earlier runs of a
  // continued conversion included, whose state file is already gone.
  platform::fs::ReplacementSet set;
  bool whole = true;
  for (const auto& target : targets_) {
    if (!target) continue;
    if (target->Join())
      set.add(target->Replacement());
    else
      whole = false;
  }
  CString failure = GetFileError();
  if (whole) {
    const platform::fs::Result placed = set.commit();
    if (!placed) {
      // The set names the files it could not place by their paths: the user reads drive paths.
      std::string why = placed.error;
      for (const auto& target : targets_)
        if (target) why = platform::fs::reasonShowing(std::move(why), target->TargetPath());
      failure = rinex::libraryMessage(rinex::kMessageWriteFailed) + " (" + why + ")";
    }
    whole = static_cast<bool>(placed);
  }
  for (int type = 0; type < kTargetTypes; ++type) {
    const CBlocksFile* target = targets_[type].get();
    if (!target || !whole) continue;
    if (producedFiles && deleteBody) platform::fs::removeFile(platform::fs::pathOfText(target->BodyName()).native());
    if (producedFiles) producedFiles->put_FileData(-1, target->TargetPath(), fileTypeFlagOf(type), 0, 0, 0, 0);
  }
  for (auto& target : targets_) target.reset();
  return failure;
}

void CRinexWrite::Cleanup() {
  comments_ = nullptr;
  fixedComments_ = nullptr;
  newBody_ = 0;
  targetFolder_.clear();
  baseName_.clear();
  temporaryFolder_.clear();
  listings_ = platform::fs::FolderListings();
  closeTargets(nullptr, false);
  bodyLock_.reset();
  observationTypes_.clear();
  meteoTypes_.clear();
  auxTypes_.clear();
}

const std::vector<ObservationType>& CRinexWrite::GetObservationTypes(IGPSSite* site) {
  if (!observationTypes_.empty() || !site) return observationTypes_;
  std::int32_t count = 0;
  if (site->get_ObservTypeCount(&count) != S_OK) return observationTypes_;
  for (std::int32_t index = 0; index < count; ++index) {
    ObservationType type{};
    // The uncoded type has no RINEX name; listing it would make the file unreadable.
    if (site->get_ObservType(index, &type) == S_OK && type >= ObsC1 && type <= ObsIE) observationTypes_.push_back(type);
  }
  return observationTypes_;
}

const std::vector<std::int32_t>& CRinexWrite::GetTypes(TargetFileType type, IExtSensor* sensor) {
  std::vector<std::int32_t>& types = type == TargetAux ? auxTypes_ : meteoTypes_;
  if (!types.empty() || !sensor) return types;
  // Tilt sensors have codes for three types only.
  const std::int32_t limit = type == TargetAux ? 3 : kSensorTypeCount;
  std::int32_t count = 0;
  if (sensor->get_TypeCount(&count) != S_OK) return types;
  for (std::int32_t index = 0; index < count; ++index) {
    std::int32_t sensorType = -1;
    if (sensor->get_Type(index, &sensorType) == S_OK && sensorType >= 0 && sensorType < limit)
      types.push_back(sensorType);
  }
  return types;
}

char CRinexWrite::GetSatelliteSystem(IGPSSite* site) {
  static constexpr char kLetters[] = {'G', 'R', 'S', 'T', 'M'};
  SatelliteSystemType system{};
  if (!site || site->get_SatelliteSystem(&system) != S_OK || system < SystemGps || system > SystemMixed) return '\0';
  return kLetters[system];
}
