#pragma once
// The comments of one conversion: one per target file type and one common to all (-1).
// The container only points at the comments; their owner keeps them alive.

#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/rinex/RinexComment.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <map>

class IRinexCommentContainer {
 public:
  virtual ~IRinexCommentContainer() = default;
  // S_FALSE with a null output when a null comment was set for the type.
  virtual HRESULT get_CommentByType(TargetFileType type, IRinexComment** comment) = 0;
  virtual HRESULT SetComment(TargetFileType type, IRinexComment* comment) = 0;
};

class CRinexCommentContainer : public IRinexCommentContainer {
 public:
  CRinexCommentContainer() = default;
  CRinexCommentContainer(const CRinexCommentContainer&) = default;
  CRinexCommentContainer& operator=(const CRinexCommentContainer&) = default;
  ~CRinexCommentContainer() override = default;

  HRESULT get_CommentByType(TargetFileType type, IRinexComment** comment) override;
  HRESULT SetComment(TargetFileType type, IRinexComment* comment) override;

 private:
  std::map<TargetFileType, IRinexComment*> comments_;
};
