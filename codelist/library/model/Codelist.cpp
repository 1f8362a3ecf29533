/*
 * Manages a code list's identity, change state and file record, and searches its layers and codes.
 * The file path comes from the recorded file when there is one, otherwise from location and name.
 * Changing the location drops that record, while renaming sets it aside so that a return to the
 * old name can restore it. Look-ups go through the layers in order and return the first match, or
 * null.
 */
#include "codelist/library/model/Codelist.h"

#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/TextRules.h"
#include "maker/uxk002/TimeEx.h"
#include "platform/text/Gbk.h"

double nowAsMjd() { return CTimeEx::GetCurrentTime().Mjd(); }

CCodelist::CCodelist(CCLObjectManager* manager) : CCLObject(manager), date_(nowAsMjd()) {}

// A date of -1.0 means the present moment.
CCodelist::CCodelist(CCLObjectManager* manager, const std::string& name, int id, int state, double date,
                     const std::string& author, const std::string& location)
    : CCLObject(manager, name, id),
      state_(state),
      date_(date == -1.0 ? nowAsMjd() : date),
      author_(author),
      location_(location),
      templateID_(manager != nullptr ? manager->GetDefVals().GetCurrTemplateID() : 0) {}

void CCodelist::SetName(const std::string& name) {
  const std::string& current = GetName();
  // The flag is raised just for a real rename: a first name, a change of case alone, or a list
  // still New doesn't count.
  if (!current.empty() && !platform::text::equalsNoCase(current, name) && state_ != CCode::New) nameChanged_ = 1;
  CCLObject::SetName(name);
}

bool CCodelist::IsShortCutUnique(const std::string& key) const {
  // Many codes may have no short cut, so an empty key never clashes.
  if (key.empty()) return true;
  const std::string prepared = kdr::normalizeShortCut(key);
  for (CLayer* layer : layers_.Items())
    for (CCode* code : layer->Codes())
      if (kdr::normalizeShortCut(code->GetShortCut()) == prepared) return false;
  return true;
}

CCodelist* CCodelist::Clone() const {
  // The copy starts as New with the present date and without author or location, so it doesn't
  // point at the original's file.
  auto* copy = new CCodelist(GetManager(), GetName(), GetID(), CCode::New, -1.0, {}, {});
  for (CLayer* layer : layers_.Items()) {
    CLayer* child = layer->Clone();
    if (child == nullptr || !copy->AddLayer(child)) {
      delete child;
      delete copy;
      return nullptr;
    }
  }
  return copy;
}

void CCodelist::SetLocation(const std::string& location) {
  if (location == location_) return;
  location_ = location;
  file_.clear();
  diskFile_.clear();
  fileStamp_.reset();
}

std::string CCodelist::GetFilePath() const {
  return file_.empty() ? kdr::codelistFilePath(location_, GetName()) : file_;
}

std::string CCodelist::DiskPathOf(const std::string& path) const {
  // The recorded disk path holds for the recorded file alone; another path is worked out afresh.
  return !diskFile_.empty() && path == file_ ? diskFile_ : kdr::nativePathOf(path);
}

void CCodelist::SetFile(const std::string& file, const std::string& diskFile,
                        const std::optional<platform::fs::FileStamp>& stamp) {
  file_ = file;
  diskFile_ = diskFile;
  fileStamp_ = stamp;
}

void CCodelist::Rename(const std::string& name) {
  // Renaming "A" to "B" parks A's file record in leftFile_ and clears the current one. Going on to
  // "C" keeps it parked, and a return to "a" at the same location brings it back. A change of case
  // alone leaves the file record in place.
  if (!platform::text::equalsNoCase(GetName(), name)) {
    if (!file_.empty()) {
      leftFile_ = LeftFile{GetName(), location_, file_, diskFile_, fileStamp_};
      SetFile({}, {}, std::nullopt);
    } else if (leftFile_ && platform::text::equalsNoCase(leftFile_->name, name) && leftFile_->location == location_) {
      SetFile(leftFile_->file, leftFile_->diskFile, leftFile_->stamp);
      leftFile_.reset();
    }
  }
  // This comes last because the comparisons above need the old name.
  SetName(name);
}

void CCodelist::SetChanged() {
  // A New list stays New, as it has yet to be stored for the first time.
  if (state_ != CCode::New && state_ != CCode::Changed) state_ = CCode::Changed;
  unchangedCopy_ = false;
}

void CCodelist::SetState(int state) {
  state_ = state;
  // Once stored, the new name is the settled one, so the rename flag starts over.
  if (state == CCode::Stored) {
    nameChanged_ = 0;
    unchangedCopy_ = false;
  }
}

CLayer* CCodelist::FindLayerOfCode(const std::string& codeText) const {
  for (CLayer* layer : layers_.Items())
    if (layer->FindCode(codeText) != nullptr) return layer;
  return nullptr;
}

CLayer* CCodelist::FindLayer(const std::string& name) const {
  for (CLayer* layer : layers_.Items())
    if (platform::text::equalsNoCase(layer->GetName(), name)) return layer;
  return nullptr;
}

CCode* CCodelist::FindCode(const std::string& codeText) const {
  for (CLayer* layer : layers_.Items())
    if (CCode* code = layer->FindCode(codeText)) return code;
  return nullptr;
}
