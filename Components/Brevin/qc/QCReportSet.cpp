/*
 * Collects the reports of one conversion under a run plan: an owner claims a name, its text is
 * staged against that claim, and Commit places the whole set or discards it. Refusals gathered on
 * the way decide the outcome, so one refused name holds back the reports that were granted too.
 * Commit ends by dropping the plan, and the next Claim or HeldBefore opens a fresh one.
 */
#include "Components/Brevin/qc/QCReportSet.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/Path.h"

#include <cerrno>

void QCReportSet::Begin(const std::vector<std::string>& sources) {
  Clear();
  listings_ = platform::fs::FolderListings();
  plan_ = std::make_unique<platform::fs::RunPlan>(platform::fs::OutputKind::IntoFolder);
  for (const std::string& source : sources) plan_->reads(source);
}

CString QCReportSet::Claim(const CString& path, const std::string& owner) {
  if (!plan_) Begin({});
  // The owner's former claim goes first, so after an early refusal below Stage finds no entry and
  // passes over that owner.
  claims_.erase(owner);
  const std::string native = platform::fs::pathOfText(path, listings_).native();
  if (native.empty()) {
    Refuse(platform::fs::shownPath(std::string(path)) + ": it names no file a report can be written to");
    return path;
  }
  const platform::fs::RunPlan::Claim claim = plan_->claim(native, owner, platform::fs::TakenName::NextFreeForm);
  claims_[owner] = claim;
  // The report is named by the file it is written to, byte for byte (a name that differs
  // from the text only in case, the next free form of a GBK name).
  if (claim.granted()) return claim.path;
  Refuse(claim.note.empty() ? "cannot write " + platform::fs::shownPathMarked(native) : claim.note);
  return path;
}

void QCReportSet::Refuse(const std::string& note) {
  // The test is by substring: a note already contained in the kept text is not added a second
  // time.
  if (refusals_.find(note) == std::string::npos) refusals_ += (refusals_.empty() ? "" : "\n") + note;
}

void QCReportSet::HeldBefore(const CString& path, const std::string& owner) {
  if (!plan_) Begin({});
  plan_->heldBefore(platform::fs::pathOfText(path, listings_).native(), owner);
}

void QCReportSet::Stage(const std::string& owner, const CString& text) {
  const auto claim = claims_.find(owner);
  if (!plan_ || claim == claims_.end() || !claim->second.granted()) return;
  if (const platform::fs::Result staged = plan_->stage(claim->second, text); !staged) Refuse(staged.error);
}

platform::fs::Result QCReportSet::Commit() {
  if (!plan_) return platform::fs::Result::success();
  platform::fs::Result placed = platform::fs::Result::success();
  // Any refusal skips plan_->commit() altogether, even when other claims were granted and staged.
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
