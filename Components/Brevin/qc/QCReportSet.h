#pragma once
// The reports of one quality-control conversion, one run of platform/fs's plan: the conversion
// reads its raw files; each period's report claims its name when it is written (two periods
// that start in one minute share a name: the later one takes its next free form,
// "QC_QG01_20210101_0300(2).log") and waits, as a closed file beside it, for the conversion's
// end, where all reports are put in place together. A report whose name may not be replaced
// (a raw file the conversion reads, a link, a FIFO, a file another program holds) is named
// before any is touched, and a failure keeps every old report as it was. No descriptor is
// held per report, so a conversion of more periods than a process may open files works.

#include "Components/Basics/WinTypes.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/Result.h"
#include "platform/fs/RunPlan.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QCReportSet {
 public:
  QCReportSet() = default;
  // A copy of a converter starts with no report of its own.
  QCReportSet(const QCReportSet&) {}
  QCReportSet& operator=(const QCReportSet&) {
    Clear();
    return *this;
  }

  // Starts the reports of one conversion, which reads the raw files sources (native paths).
  void Begin(const std::vector<std::string>& sources);
  // The name the report of owner (its period, as the report names it) is written to: path,
  // or its next free form when another period of the conversion took it; path itself when it
  // is refused (the refusal is named by Commit).
  CString Claim(const CString& path, const std::string& owner);
  // The report of owner that an earlier call of the series wrote at path: no other period of
  // this conversion takes its name, and owner's report, continued, is written there again.
  void HeldBefore(const CString& path, const std::string& owner);
  // The report of owner, at the path Claim gave, will hold text.
  void Stage(const std::string& owner, const CString& text);
  // Puts every staged report in place, or none: the failure gives one line per report that
  // may not be replaced or could not be written (each naming its file), or the one failure
  // met while placing them. Nothing is staged afterwards.
  platform::fs::Result Commit();
  void Clear();

 private:
  void Refuse(const std::string& note);

  std::unique_ptr<platform::fs::RunPlan> plan_;
  // The target folder is listed once per conversion, not once per report.
  platform::fs::FolderListings listings_;
  std::map<std::string, platform::fs::RunPlan::Claim> claims_;
  std::string refusals_;
};
