#pragma once
// The error file of an interchange analysis and the first pass that checks a whole file.

#include <cstddef>
#include <string>

namespace clc::detail {

// The caller's error file, or a private temporary one removed when this goes.
class AnalysisErrorFile {
 public:
  explicit AnalysisErrorFile(const char* given);
  ~AnalysisErrorFile();
  AnalysisErrorFile(const AnalysisErrorFile&) = delete;
  AnalysisErrorFile& operator=(const AnalysisErrorFile&) = delete;
  bool usable() const { return !path_.empty(); }
  // The path in the form IVR_Analyse takes.
  const char* path() const { return path_.c_str(); }

 private:
  std::string path_;
  bool temporary_ = false;
};

// The check of the whole file (every error listed): ClcOk, ClcIvraErrors or ClcFailed.
int checkIvraFile(const char* ivrPath, const AnalysisErrorFile& errors);

// Fixed-layout fields of analysed records.
std::string recordText(const unsigned char* record, std::size_t offset, std::size_t width);
template <typename T>
T recordValue(const unsigned char* record, std::size_t offset);

}  // namespace clc::detail
