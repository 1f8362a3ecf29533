#pragma once
// The CR LF copy (".rto") of a RINEX file whose lines end otherwise. The copy lives in the
// process's private temporary folder, in a folder named after the source's path, size and
// modification time, so a copy is reused only for the very file it was made from, and at most
// once made per process.

#include <string>
#include <string_view>

namespace RinexRaw {

// True when the text's lines end with CR LF: the first LF and the first CR are both present,
// the LF has a CR beside it and the CR an LF.
bool hasCrLfLineEnds(std::string_view firstBlock);

// Converts `text` to CR LF line ends. The separator is LF when `text` has one, else CR; CR LF
// pairs stay one line end. Every byte is kept, and text after the last line end becomes a
// whole line.
class CrLfConverter {
 public:
  explicit CrLfConverter(bool lineFeedSeparates) : lineFeedSeparates_(lineFeedSeparates) {}
  void convert(std::string_view piece, std::string& out);
  void finish(std::string& out);

 private:
  bool lineFeedSeparates_;
  bool pendingCr_ = false;
  bool atLineStart_ = true;
};

// The copy's path for `source` (its name with ".rto"; "TmpRnx.rto" for a path without a name),
// made when missing. Empty with *error set when the source cannot be read as a regular file or
// the copy (or the temporary folder) cannot be written.
std::string lineEndCopy(const std::string& source, std::string* error);

}  // namespace RinexRaw
