#pragma once
// The plan of one run of a command (a batch export, a quality-control conversion, an
// archive, a page cache): the files it reads, the names its outputs take, its outputs staged
// and put in place, and what became of each item. The outputs of one run take their names
// from this one record, so no output of the run replaces another or a file the run read, and
// the run's answer (exit code, HRESULT, closing button) is its outcome (RunOutcome.h).
//
// What the run reads is declared by device and inode: every file it opened itself and every
// file a library opened for it (the databases a job search visited, a geoid model).
//
// An output claims its name before it is written. The claim fails where the name
// - folds to a name another output of the run claimed: the names read the same (case, a name
//   in GBK bytes beside its UTF-8 twin), also when a writer's safe-name mapping made two
//   inputs one name ("X:1" and "X_1" both "X_1"): the writer claims the mapped name and names
//   the input it is made of as the output's owner, and two owners of one name are two outputs;
// - is a file the run reads, under any name (a hard link too), or a link to one;
// - is a link (for output into a folder), a FIFO, a device, a socket or a folder;
// - is a file this or another program of the suite holds open, or a read-only file;
// - reads as a file that stands there under another spelling (another case, a twin in GBK
//   bytes), which the run treats as a name taken: its next free form, or refused.
// A name another output took gets the next free form, "name(2).ext", "name(3).ext", ..., or is
// refused naming both outputs' owners, as the writer says (TakenName); a name that is unsafe
// on the disk is refused with what stands there. Either way the claim's note says which.
//
// Outputs are staged as closed files beside their targets, so a run holds no descriptor per
// output, and commit() puts every staged output in place together or none (ReplacementSet).

#include "platform/fs/AppendFile.h"
#include "platform/fs/ReplaceRules.h"
#include "platform/fs/Result.h"
#include "platform/fs/RunOutcome.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace platform::fs {

class ReplacementFile;

// How an output is met whose name another output of the run took.
enum class TakenName {
  NextFreeForm,  // it takes "name(2).ext", "name(3).ext", ...: the first the run left free
  Refuse,        // it is refused, naming both owners
  // As NextFreeForm, and a name the disk refuses (a link, a FIFO, a held file, a file the run
  // reads) is passed over the same way: for names in a private folder the writer alone
  // chooses (a cache), where what stands at a name is stale and no user's file.
  NextFreeFormPastTheDisk,
};

// How the run's outputs meet a link at their names (ReplaceRules.h).
enum class OutputKind {
  UserDocument,  // a file the user named: a link at it is the user's file kept elsewhere
  IntoFolder,    // output into a folder: a link at an output's name is refused
};

enum class ItemState { Pending, Done, Refused, Failed, Cancelled };

// What an output is made of, as the run tells its outputs apart: the files it comes from, by
// device and inode (a job's database, a format file), and what of them (the job, the options).
// Two outputs whose owners read alike (job "A" of two databases) are two outputs.
class OutputOrigin {
 public:
  OutputOrigin& file(dev_t device, ino_t inode);
  // The file at path (a link followed); a path that names nothing counts by its bytes.
  OutputOrigin& file(const std::string& path);
  OutputOrigin& part(std::string_view what);
  bool operator<(const OutputOrigin& other) const;
  bool operator==(const OutputOrigin& other) const;

 private:
  std::vector<std::pair<dev_t, ino_t>> files_;
  std::vector<std::string> parts_;
};

class RunPlan {
 public:
  explicit RunPlan(OutputKind kind);
  ~RunPlan();
  RunPlan(const RunPlan&) = delete;
  RunPlan& operator=(const RunPlan&) = delete;

  // How the run's notes show a path to its user, where it shows it otherwise than every
  // message does: by default its drive path, a GBK folder beside its UTF-8 twin marked
  // (shownPathMarked).
  void showPathsAs(std::function<std::string(const std::string& path)> shown);

  // --- What the run reads. name is how messages call the file (its path as the user gave it).
  // A path that names nothing is left out; a link is followed.
  void reads(std::string_view path, std::string_view name = {});
  void reads(dev_t device, ino_t inode, std::string_view name);
  const SourceFiles& sources() const { return sources_; }
  // The rules of a replacement or an append that writes one of the run's outputs.
  ReplaceRules rules() const;
  AppendRules appendRules() const;

  // --- The outputs.
  struct Claim {
    std::size_t item = 0;
    // Where the output goes (the name asked or its next free form); empty when refused.
    std::string path;
    // What the run says of the claim: the form the output took instead of the name asked and
    // why, or why it is refused; empty when the name asked was granted.
    std::string note;
    // The errno of a refusal (EEXIST for a name the run took, EINVAL, EBUSY, EISDIR).
    int code = 0;
    bool granted() const { return !path.empty(); }
  };
  // path: the native path the writer would write, a full one (an empty or relative path is
  // refused: it names no place the run can answer for); origin: what the output is made of;
  // owner: the same as the user knows it (a job and its format, a report's period, a
  // picture), for notes. Claiming again for the same origin gives the same claim; once its
  // output was put in place, the output is made again: its item pending again at the same
  // name, or, where the disk refuses that name now, claimed anew. A name whose output failed or
  // was cancelled or refused stays its origin's for the run: another origin takes its next
  // free form, or is refused, as though that output had been made.
  Claim claim(std::string_view path, const OutputOrigin& origin, std::string_view owner, TakenName taken);
  // An output known by its owner's text alone (a name that is the output's own, a period).
  Claim claim(std::string_view path, std::string_view owner, TakenName taken);
  // A name an earlier call of the same series gave owner's output (the reports of an append
  // mode's earlier calls): no other output of this run takes it, and owner's own claim (its
  // output continued) gets it again. No item of this run.
  void heldBefore(std::string_view path, std::string_view owner);
  // A writer's failure about a claim's output (naming its staging name or its path, as the
  // writer or its library says it), with the output's path as the run shows it.
  std::string shownFailure(const Claim& claim, std::string error) const;

  // Writes bytes as the claim's output into a closed file beside its target (again for the
  // same claim: the bytes replace those staged before). A failure (a full disk) fails the item.
  Result stage(const Claim& claim, std::string_view bytes);
  // For a writer that makes the output by its name itself (a library): the hidden name beside
  // the claim's target it writes and closes before commit(). Empty for a refused claim.
  std::string stagingName(const Claim& claim);
  // Puts every staged output in place together, or none; their items are done, or failed
  // with the reason. Nothing is staged afterwards.
  Result commit();
  // Removes every staged output; their items fail with reason.
  void discardStaged(const std::string& reason);

  // --- What became of each item.
  // An item of its own (a conversion that fails before it claims a name); its index.
  std::size_t item(std::string name);
  void done(std::size_t item);
  void failed(std::size_t item, std::string reason);
  // The user stopped the run: staged outputs go, items not ended are cancelled.
  void cancel();

  struct Item {
    std::string owner;
    ItemState state = ItemState::Pending;
    std::string reason;
  };
  const std::vector<Item>& items() const { return items_; }
  RunOutcome outcome() const;
  // One line per claim that took another form or was refused and per item not done,
  // each naming its file and owner.
  std::vector<std::string> notes() const;

 private:
  // The item of a name an earlier call of the series took (heldBefore).
  static constexpr std::size_t kEarlierCall = static_cast<std::size_t>(-1);
  struct Taken {
    OutputOrigin origin;
    std::string owner;
    std::string path;
    std::size_t item;
  };
  std::string keyOf(const std::string& path) const;
  std::string shown(const std::string& path) const;
  Result diskRefusal(const std::string& path) const;
  // Where nothing stands at path: an entry of its folder whose name reads as path's (another
  // case, a twin in GBK bytes), which a user and Windows take for the same name; else empty.
  std::string sameNameOnDisk(const std::string& path) const;
  Result replacementRefusal(const std::string& path) const;
  Claim refuse(std::size_t item, std::string note, int code);
  void end(std::size_t item, ItemState state, std::string reason);

  OutputKind kind_;
  std::function<std::string(const std::string&)> shown_;
  SourceFiles sources_ = readsNothing();
  std::map<std::pair<dev_t, ino_t>, std::string> sourceNames_;
  // By the key of each name taken.
  std::map<std::string, Taken> taken_;
  // By origin and the key of the name it asked for.
  std::map<std::pair<OutputOrigin, std::string>, Claim> claims_;
  // By the key of a name: the number of its next form to try.
  std::map<std::string, int> nextForm_;
  // Each folder's real path, looked up once.
  mutable std::map<std::string, std::string> folders_;
  // Each output folder's names by their keys, listed once a run: one listing per folder
  // whatever the number of its outputs.
  mutable std::map<std::string, std::map<std::string, std::string>> namesByKey_;
  std::vector<Item> items_;
  std::vector<std::string> claimNotes_;
  std::vector<std::pair<std::size_t, std::unique_ptr<ReplacementFile>>> staged_;
};

}  // namespace platform::fs
