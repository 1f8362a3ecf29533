#include "platform/fs/RunPlan.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/Path.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/ShownName.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace platform::fs {
namespace {

// More forms than any run makes of one name: a run that finds none free refuses the output.
constexpr int kMaxForms = 9999;

// The name's n-th form: "a.txt" → "a(2).txt"; a name without extension (or a dot file) gets
// the number at its end.
std::string formOf(const std::string& path, int n) {
  const std::string name = nativeFileName(path);
  const std::string folder = path.substr(0, path.size() - name.size());
  const std::size_t dot = name.rfind('.');
  const std::size_t cut = dot == std::string::npos || dot == 0 ? name.size() : dot;
  return folder + name.substr(0, cut) + "(" + std::to_string(n) + ")" + name.substr(cut);
}

}  // namespace

OutputOrigin& OutputOrigin::file(dev_t device, ino_t inode) {
  files_.emplace_back(device, inode);
  return *this;
}

OutputOrigin& OutputOrigin::file(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return file(st.st_dev, st.st_ino);
  return part(path);
}

OutputOrigin& OutputOrigin::part(std::string_view what) {
  parts_.emplace_back(what);
  return *this;
}

bool OutputOrigin::operator<(const OutputOrigin& other) const {
  return std::tie(files_, parts_) < std::tie(other.files_, other.parts_);
}

bool OutputOrigin::operator==(const OutputOrigin& other) const {
  return files_ == other.files_ && parts_ == other.parts_;
}

RunPlan::RunPlan(OutputKind kind) : kind_(kind) {}

void RunPlan::showPathsAs(std::function<std::string(const std::string& path)> shown) { shown_ = std::move(shown); }

std::string RunPlan::shown(const std::string& path) const {
  if (shown_) {
    std::string text = shown_(path);
    if (!text.empty()) return text;
  }
  return shownPathMarked(path);
}

RunPlan::~RunPlan() = default;

void RunPlan::reads(std::string_view path, std::string_view name) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return;
  reads(st.st_dev, st.st_ino, name.empty() ? path : name);
}

void RunPlan::reads(dev_t device, ino_t inode, std::string_view name) {
  sources_.add(device, inode);
  sourceNames_.emplace(std::make_pair(device, inode), std::string(name));
}

ReplaceRules RunPlan::rules() const {
  return kind_ == OutputKind::UserDocument ? userDocument(sources_) : intoFolder(sources_);
}

AppendRules RunPlan::appendRules() const { return appendingTo(sources_); }

std::string RunPlan::keyOf(const std::string& path) const {
  const std::string name = nativeFileName(path);
  std::string folder = directoryOf(path);
  if (folder.empty()) folder = ".";
  // One folder by every spelling (a link to it, "a/../a"): its real path where it exists.
  auto known = folders_.find(folder);
  if (known == folders_.end()) {
    char real[PATH_MAX];
    known = folders_.emplace(folder, ::realpath(folder.c_str(), real) != nullptr ? std::string(real) : folder).first;
  }
  return known->second + "/" + text::fileNameKey(name);
}

std::string RunPlan::sameNameOnDisk(const std::string& path) const {
  struct stat at {};
  if (::lstat(path.c_str(), &at) == 0) return {};
  const std::string name = nativeFileName(path);
  const std::string folder = path.substr(0, path.size() - name.size());
  auto listed = namesByKey_.find(folder);
  if (listed == namesByKey_.end()) {
    std::map<std::string, std::string> names;
    if (const std::optional<std::vector<FolderEntry>> entries = listFolder(folder.empty() ? "." : folder, Links::Kept))
      for (const FolderEntry& entry : *entries) names.emplace(text::fileNameKey(entry.name), entry.name);
    listed = namesByKey_.emplace(folder, std::move(names)).first;
  }
  const auto same = listed->second.find(text::fileNameKey(name));
  return same == listed->second.end() ? std::string() : folder + same->second;
}

// What on the disk refuses path as an output of this run, naming it; success where none.
Result RunPlan::diskRefusal(const std::string& path) const {
  struct stat at {};
  if (::lstat(path.c_str(), &at) != 0) return Result::success();
  const std::string subject = "cannot write " + shown(path) + ": ";
  struct stat named = at;
  if (S_ISLNK(at.st_mode)) {
    if (kind_ == OutputKind::IntoFolder) {
      const std::string leadsTo = linkTarget(path);
      const std::string to = leadsTo.empty() ? "nothing" : shown(leadsTo);
      return Result::failure(subject + "it is a link to " + to, EINVAL);
    }
    if (::stat(path.c_str(), &named) != 0) return replacementRefusal(path);
  }
  const auto read = sourceNames_.find({named.st_dev, named.st_ino});
  if (read != sourceNames_.end()) {
    const std::string what = S_ISLNK(at.st_mode) ? "it is a link to " : "it is ";
    return Result::failure(subject + what + shown(read->second) + ", a file this run reads", EINVAL);
  }
  return replacementRefusal(path);
}

// The replacement's own refusal of path, the path as the run shows it.
Result RunPlan::replacementRefusal(const std::string& path) const {
  Result refused = checkReplacement(path, rules());
  if (!refused) refused.error = reasonShowing(std::move(refused.error), path, shown(path));
  return refused;
}

RunPlan::Claim RunPlan::refuse(std::size_t item, std::string note, int code) {
  Claim refused;
  refused.item = item;
  refused.note = note;
  refused.code = code;
  claimNotes_.push_back(note);
  end(item, ItemState::Refused, std::move(note));
  return refused;
}

RunPlan::Claim RunPlan::claim(std::string_view path, std::string_view owner, TakenName taken) {
  return claim(path, OutputOrigin().part(owner), owner, taken);
}

RunPlan::Claim RunPlan::claim(std::string_view pathView, const OutputOrigin& origin, std::string_view ownerView,
                              TakenName taken) {
  const std::string path(pathView);
  const std::string owner(ownerView);
  // A relative path is the working folder's, which is no place of the run's.
  if (path.empty() || path.front() != '/')
    return refuse(item(owner), "cannot write " + text::shownName(path) + " for \"" + owner + "\": " +
                                   (path.empty() ? "no path is given" : "it is no full path"),
                  EINVAL);
  const std::string key = keyOf(path);
  if (const auto again = claims_.find({origin, key}); again != claims_.end()) {
    const Claim made = again->second;
    if (!made.granted() || items_[made.item].state != ItemState::Done) return made;
    // Put in place before and asked for again (a page shown again): the output is made again,
    // at its name while the disk takes it there still, else as a new claim.
    if (diskRefusal(made.path)) {
      items_[made.item] = {owner, ItemState::Pending, {}};
      return made;
    }
    taken_.erase(keyOf(made.path));
    claims_.erase(again);
  }
  auto remember = [&](Claim made) {
    claims_[{origin, key}] = made;
    return made;
  };
  // A name stays its origin's for the whole run, whatever became of its output: another
  // origin takes the form it would have taken had that output been made, so a run made again
  // gives each origin the name it had.
  const auto other = taken_.find(key);
  if (other != taken_.end() && other->second.origin == origin && other->second.item != kEarlierCall) {
    // The form this owner was given before, asked for by that name.
    Claim again;
    again.item = other->second.item;
    again.path = other->second.path;
    return remember(again);
  }
  const std::size_t index = item(owner);
  std::string byWhom;
  int code = EEXIST;
  const std::string sameName = other == taken_.end() ? sameNameOnDisk(path) : std::string();
  if (!sameName.empty()) {
    // Another file whose name reads the same stands there: writing beside it would leave two
    // names a user and Windows read as one.
    byWhom = shown(sameName) + " stands there, a name that reads the same";
  } else if (other == taken_.end() || other->second.origin == origin) {
    // A free name, or the name an earlier call gave this owner's output, continued now.
    const Result refused = diskRefusal(path);
    if (refused || taken != TakenName::NextFreeFormPastTheDisk) taken_[key] = {origin, owner, path, index};
    if (refused) {
      Claim granted;
      granted.item = index;
      granted.path = path;
      return remember(granted);
    }
    if (taken != TakenName::NextFreeFormPastTheDisk) return remember(refuse(index, refused.error, refused.code));
    byWhom = refused.error;
    code = refused.code;
  } else if (other->second.item == kEarlierCall) {
    byWhom = "\"" + other->second.owner + "\" was written to " + shown(other->second.path) + " by an earlier call";
  } else if (const ItemState state = items_[other->second.item].state;
             state == ItemState::Pending || state == ItemState::Done) {
    byWhom = "\"" + other->second.owner + "\" writes " + shown(other->second.path) + " in this run";
  } else {
    byWhom = shown(other->second.path) + " stays the name of \"" + other->second.owner + "\", whose output was not made";
  }
  if (taken == TakenName::Refuse) {
    return remember(refuse(index, "cannot write " + shown(path) + " for \"" + owner + "\": " + byWhom, code));
  }
  int& next = nextForm_.try_emplace(key, 2).first->second;
  for (; next <= kMaxForms; ++next) {
    const std::string form = formOf(path, next);
    const std::string formKey = keyOf(form);
    if (taken_.count(formKey) != 0) continue;
    if (!diskRefusal(form) || !sameNameOnDisk(form).empty()) continue;
    taken_[formKey] = {origin, owner, form, index};
    ++next;
    Claim granted;
    granted.item = index;
    granted.path = form;
    granted.note = "\"" + owner + "\" is written to " + shown(form) + ": " + byWhom;
    claimNotes_.push_back(granted.note);
    return remember(granted);
  }
  return remember(refuse(index, "cannot write " + shown(path) + " for \"" + owner + "\": " + byWhom +
                                    ", and no other form of its name is free",
                         code));
}

void RunPlan::heldBefore(std::string_view path, std::string_view owner) {
  const std::string native(path);
  taken_.try_emplace(keyOf(native), Taken{OutputOrigin().part(owner), std::string(owner), native, kEarlierCall});
}

std::string RunPlan::shownFailure(const Claim& claim, std::string error) const {
  if (!claim.granted()) return error;
  const std::string shownPath = shown(claim.path);
  std::vector<std::string> names{claim.path};
  for (const auto& [item, file] : staged_)
    if (item == claim.item) names.insert(names.begin(), file->name());
  for (const std::string& name : names) error = reasonShowing(std::move(error), name, shownPath);
  return error;
}

std::string RunPlan::stagingName(const Claim& claim) {
  if (!claim.granted() || claim.item >= items_.size()) return {};
  for (auto& [item, file] : staged_) {
    if (item != claim.item) continue;
    ::unlink(file->name().c_str());
    return file->name();
  }
  staged_.emplace_back(claim.item, std::make_unique<ReplacementFile>(claim.path, rules()));
  return staged_.back().second->name();
}

Result RunPlan::stage(const Claim& claim, std::string_view bytes) {
  if (!claim.granted()) return Result::failure(claim.note, claim.code);
  const std::string name = stagingName(claim);
  int why = 0;
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = errno;
  } else {
    if (!writeExactly(fd, bytes.data(), bytes.size())) why = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && why == 0) why = errno;
  }
  if (why == 0) return Result::success();
  ::unlink(name.c_str());
  Result failure = Result::failure("cannot write " + shown(claim.path) + ": " + std::strerror(why), why);
  failed(claim.item, failure.error);
  return failure;
}

Result RunPlan::commit() {
  std::vector<std::pair<std::size_t, std::unique_ptr<ReplacementFile>>> staged;
  staged.swap(staged_);
  ReplacementSet set;
  for (auto& [item, file] : staged) {
    if (items_[item].state == ItemState::Pending)
      set.add(*file);
    else
      file->discard();
  }
  const Result placed = set.commit();
  for (auto& [item, file] : staged) {
    if (items_[item].state != ItemState::Pending) continue;
    if (placed)
      done(item);
    else
      failed(item, placed.error);
  }
  return placed;
}

void RunPlan::discardStaged(const std::string& reason) {
  for (auto& [item, file] : staged_) {
    file->discard();
    failed(item, reason);
  }
  staged_.clear();
}

std::size_t RunPlan::item(std::string name) {
  items_.push_back({std::move(name), ItemState::Pending, {}});
  return items_.size() - 1;
}

void RunPlan::end(std::size_t item, ItemState state, std::string reason) {
  if (item >= items_.size() || items_[item].state != ItemState::Pending) return;
  items_[item].state = state;
  items_[item].reason = std::move(reason);
}

void RunPlan::done(std::size_t item) { end(item, ItemState::Done, {}); }

void RunPlan::failed(std::size_t item, std::string reason) { end(item, ItemState::Failed, std::move(reason)); }

void RunPlan::cancel() {
  for (auto& [item, file] : staged_) file->discard();
  staged_.clear();
  for (std::size_t i = 0; i < items_.size(); ++i) end(i, ItemState::Cancelled, "cancelled");
}

RunOutcome RunPlan::outcome() const {
  OutcomeTally tally;
  for (const Item& item : items_) {
    if (item.state == ItemState::Done)
      tally.done();
    else if (item.state == ItemState::Cancelled)
      tally.cancelled();
    else
      tally.failed();
  }
  return tally.outcome();
}

std::vector<std::string> RunPlan::notes() const {
  std::vector<std::string> lines = claimNotes_;
  for (const Item& item : items_) {
    if (item.state != ItemState::Failed || item.reason.empty()) continue;
    lines.push_back("\"" + item.owner + "\": " + item.reason);
  }
  return lines;
}

}  // namespace platform::fs
