/*
 * Maps each target file type to a comment pointer it does not own, refusing types outside the
 * enumeration.
 */
#include "Components/Brevin/rinex/RinexCommentContainer.h"

namespace {

bool isCommentType(TargetFileType type) { return type >= TargetCommon && type <= TargetAux; }

}  // namespace

HRESULT CRinexCommentContainer::get_CommentByType(TargetFileType type, IRinexComment** comment) {
  if (!comment) return E_POINTER;
  *comment = nullptr;
  if (!isCommentType(type)) return E_INVALIDARG;
  const auto found = comments_.find(type);
  // A type never set gives E_FAIL, unlike one set to null, which gives S_FALSE.
  if (found == comments_.end()) return E_FAIL;
  *comment = found->second;
  return found->second ? S_OK : S_FALSE;
}

HRESULT CRinexCommentContainer::SetComment(TargetFileType type, IRinexComment* comment) {
  if (!isCommentType(type)) return E_INVALIDARG;
  // Setting a type again replaces its pointer; the former comment is not deleted.
  comments_[type] = comment;
  return S_OK;
}
