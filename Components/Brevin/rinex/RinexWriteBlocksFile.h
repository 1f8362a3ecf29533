#pragma once
// One target file of a conversion in its two parts, joined by a CMultipleFileWrite: file 0
// the header part, file 1 the body part, a companion file in the temporary folder that
// receives the data records and survives for a later conversion that continues it. Closing
// appends the body to the header part.
//
// File 0 is not the target itself but a replacement beside it that takes the target's name
// only when header and body were written whole, together with the other files of the
// conversion (a platform/fs ReplacementSet), so a failed write never leaves a truncated or
// half-written target behind and an old target stays as it was. A link at the target's
// name is replaced, never written through; a target that is a file the conversion reads is
// refused.
//
// Each WriteBody is one whole record. After a failed write (a full disk) the body keeps no
// later record and is cut back to the end of its last whole one, so a later conversion that
// continues it never glues its records to half of one.

#include "Components/Brevin/rinex/RinexWrite.h"

#include "Components/Basics/MultipleFileWrite.h"
#include "platform/fs/AtomicSave.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class CRinexWrite::CBlocksFile {
 public:
  static constexpr unsigned long kHeaderBufferSize = 65536;
  static constexpr unsigned long kBodyBufferSize = 131072;

  // Opens both parts: the header part empty, the body empty when newBody is nonzero and
  // otherwise continued at its end. A part that cannot be opened keeps its role; the file
  // is then failed and every write to that part fails too.
  // listings: the folder listings of the conversion, so its files' names list the target
  // folder once.
  CBlocksFile(const CString& targetName, const CString& bodyName, int newBody, const platform::fs::SourceFiles& sources,
              platform::fs::FolderListings& listings);
  // Joins as Join does; a target not put in place keeps its old content.
  ~CBlocksFile();
  CBlocksFile(const CBlocksFile&) = delete;
  CBlocksFile& operator=(const CBlocksFile&) = delete;

  void WriteHeader(std::string_view bytes);
  void WriteBody(std::string_view bytes);
  // Appends the body to the header part and closes both; true when the replacement beside
  // the target now holds them whole, ready to be put in place (Replacement()). Later calls do
  // nothing and repeat the answer.
  bool Join();
  platform::fs::ReplacementFile& Replacement() { return target_; }
  // Gives the conversion up: the target keeps its old content, and the body goes back to what
  // it held when it was opened (a continued body) or is removed (a new one). Later calls do
  // nothing; Join then answers false.
  void Abandon();
  // Set by the first failure, never reset.
  bool Failed() const { return error_ != 0; }
  const CString& TargetName() const { return targetName_; }
  // The file the target name leads to, which the conversion writes (its native path).
  const std::string& TargetPath() const { return targetPath_; }
  const CString& BodyName() const { return bodyName_; }
  // What the first failure was, naming its file.
  const std::string& FailureDetail() const { return failureDetail_; }

 private:
  enum Part { kHeaderPart = 0, kBodyPart = 1 };

  void openPart(Part part, const CString& name, int createNew);
  bool write(Part part, std::string_view bytes);
  void noteRecordEnd(std::uint64_t recordSize);
  void cutBodyToWholeRecords();
  void flush(Part part);
  const CString& nameOf(Part part) const { return part == kHeaderPart ? targetName_ : bodyName_; }
  // A part's file as the user reads it: its drive path, a GBK folder beside its UTF-8 twin
  // marked; the name as given where it leads to no file.
  std::string shown(Part part) const;
  void fail(std::string detail);

  CString targetName_;
  std::string targetPath_;
  // The conversion's listings; its parts' names are matched there too.
  platform::fs::FolderListings& listings_;
  CString bodyName_;
  // The file the body name leads to (its native path), found once as the target's is.
  std::string bodyPath_;
  platform::fs::ReplacementFile target_;
  CMultipleFileWrite parts_;
  // Index in parts_ of each part, -1 when it could not be opened.
  std::array<long, 2> index_{-1, -1};
  int error_ = 0;
  // Body offsets where records end, oldest first; the oldest is always on disk, later ones
  // may still wait in the buffer. Only the ends within reach of the buffer are kept.
  std::deque<std::uint64_t> recordEnds_;
  std::uint64_t largestRecord_ = 0;
  // The body's size when it was opened; -1 for a body begun anew.
  std::int64_t bodyStart_ = -1;
  bool bodyFailed_ = false;
  bool closed_ = false;
  bool joined_ = false;
  std::string failureDetail_;
};
