#pragma once
// The error file of an interchange analysis and the first pass that checks a whole file.

#include <cstddef>
#include <string>

namespace clc::detail {

// The error file of the analyses of one interchange file. The interchange library lists
// into a private temporary file (removed when this goes), whose listing is then put at the
// caller's error file, when one is given, through the replacement: so a caller's error file
// that cannot be written fails with the file system's reason, and two runs at once on one
// source never meet in each other's half-written listing.
class AnalysisErrorFile {
 public:
  AnalysisErrorFile(const char* given, const char* source);
  ~AnalysisErrorFile();
  AnalysisErrorFile(const AnalysisErrorFile&) = delete;
  AnalysisErrorFile& operator=(const AnalysisErrorFile&) = delete;
  // False, with the reason noted, when no private listing could be made.
  bool usable() const { return !listing_.empty(); }
  // Where IVR_Analyse lists.
  const char* path() const { return listing_.c_str(); }
  // Puts the listing at the caller's error file; false, with the reason noted, when that fails.
  bool publish() const;
  // Why an analysis that ended with status failed: the first error it listed (a source
  // that cannot be read, a line of it), or what the status means.
  std::string failure(short status) const;

 private:
  std::string given_;
  std::string source_;
  std::string listing_;
};

// The check of the whole file (every error listed), its listing put at the caller's error
// file: ClcOk, ClcIvraErrors or ClcFailed (the reason noted); ClcStopped, nothing listed,
// when the stop check ended it.
int checkIvraFile(const char* ivrPath, const AnalysisErrorFile& errors);

// Fixed-layout fields of analysed records.
std::string recordText(const unsigned char* record, std::size_t offset, std::size_t width);
template <typename T>
T recordValue(const unsigned char* record, std::size_t offset);

}  // namespace clc::detail
