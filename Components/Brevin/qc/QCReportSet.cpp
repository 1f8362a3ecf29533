#include "Components/Brevin/qc/QCReportSet.h"

#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"

#include <cerrno>

void QCReportSet::Begin(const std::vector<std::string>& sources) {
  Clear();
  plan_ = std::make_unique<platform::fs::RunPlan>(platform::fs::OutputKind::IntoFolder);
  for (const std::string& source : sources) plan_->reads(source);
}

CString QCReportSet::Claim(const CString& path, const std::string& owner) {
  if (!plan_) Begin({});
  const platform::fs::RunPlan::Claim claim =
      plan_->claim(platform::fs::pathOfText(path).native(), owner, platform::fs::TakenName::NextFreeForm);
  claims_[owner] = claim;
  if (claim.granted()) return claim.path == platform::fs::pathOfText(path).native() ? path : CString(claim.path);
  if (refusals_.find(claim.note) == std::string::npos) refusals_ += (refusals_.empty() ? "" : "\n") + claim.note;
  return path;
}

void QCReportSet::HeldBefore(const CString& path, const std::string& owner) {
  if (!plan_) Begin({});
  plan_->heldBefore(platform::fs::pathOfText(path).native(), owner);
}

void QCReportSet::Stage(const std::string& owner, const CString& text) {
  const auto claim = claims_.find(owner);
  if (!plan_ || claim == claims_.end() || !claim->second.granted()) return;
  if (const platform::fs::Result staged = plan_->stage(claim->second, text); !staged)
    refusals_ += (refusals_.empty() ? "" : "\n") + staged.error;
}

platform::fs::Result QCReportSet::Commit() {
  if (!plan_) return platform::fs::Result::success();
  platform::fs::Result placed = platform::fs::Result::success();
  if (!refusals_.empty()) {
    plan_->discardStaged(refusals_);
    placed = platform::fs::Result::failure(refusals_, EINVAL);
  } else {
    placed = plan_->commit();
  }
  Clear();
  return placed;
}

void QCReportSet::Clear() {
  if (plan_) plan_->discardStaged("not written");
  plan_.reset();
  claims_.clear();
  refusals_.clear();
}
