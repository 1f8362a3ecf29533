#pragma once
// The reports of one quality-control conversion, put in place together when the conversion
// ends: each period's report waits until then (a later period may still fail), every report
// that may not be replaced is named before any is touched, and a failure keeps every old
// report as it was. Reports are output into the target folder: a link at a report's name is
// replaced, and a name that is a raw file the conversion reads is refused.

#include "Components/Basics/WinTypes.h"
#include "platform/fs/ReplaceRules.h"
#include "platform/fs/Result.h"

#include <utility>
#include <vector>

class QCReportSet {
 public:
  // The report at path will hold text; a later report of the same name takes its place.
  void Stage(const CString& path, const CString& text);
  void Clear() { reports_.clear(); }
  // Puts every staged report in place, or none: the failure gives one line per report that
  // may not be replaced (each naming its file), or the one failure met while placing them.
  // Nothing is staged afterwards.
  platform::fs::Result Commit(const platform::fs::SourceFiles& sources);

 private:
  std::vector<std::pair<CString, CString>> reports_;
};
