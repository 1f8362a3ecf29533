#include "Components/Brevin/qc/QCReportSet.h"

#include "platform/fs/AtomicSave.h"

#include <cerrno>
#include <memory>

void QCReportSet::Stage(const CString& path, const CString& text) {
  for (auto& [stagedPath, stagedText] : reports_) {
    if (stagedPath != path) continue;
    stagedText = text;
    return;
  }
  reports_.emplace_back(path, text);
}

platform::fs::Result QCReportSet::Commit(const platform::fs::SourceFiles& sources) {
  std::vector<std::pair<CString, CString>> reports;
  reports.swap(reports_);
  const platform::fs::ReplaceRules rules = platform::fs::intoFolder(sources);
  std::string refusals;
  for (const auto& [path, text] : reports) {
    const platform::fs::Result refused = platform::fs::checkReplacement(path, rules);
    if (refused) continue;
    if (!refusals.empty()) refusals += "\n";
    refusals += refused.error;
  }
  if (!refusals.empty()) return platform::fs::Result::failure(refusals, EINVAL);

  std::vector<std::unique_ptr<platform::fs::AtomicFile>> files;
  platform::fs::ReplacementSet set;
  for (const auto& [path, text] : reports) {
    files.push_back(std::make_unique<platform::fs::AtomicFile>(path, rules));
    platform::fs::AtomicFile& file = *files.back();
    if (const platform::fs::Result written = file.write(text); !written)
      set.add(written);
    else
      set.add(file);
  }
  return set.commit();
}
