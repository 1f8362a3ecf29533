#pragma once
// Whether folders too big to read on the window's thread have something to display: the
// folders are read in turn by one worker thread (a folder asked for again while waiting is
// read once; asked for again while being read, it is read again after) and each answer is handed to the owner on the owner's thread,
// never after the owner is gone. The answers are kept per folder and whether files count, so
// an owner asked again before a new answer comes shows the last one.

#include "Nvx/Dll/NvxResource.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QObject;

class NVX_API CNvxFolderChecksOnWorker {
 public:
  using Answer = std::function<void(const std::string& native, bool bNonFoldersToo, bool bHasSomething)>;
  CNvxFolderChecksOnWorker(QObject* owner, Answer answer);
  ~CNvxFolderChecksOnWorker();
  CNvxFolderChecksOnWorker(const CNvxFolderChecksOnWorker&) = delete;
  CNvxFolderChecksOnWorker& operator=(const CNvxFolderChecksOnWorker&) = delete;

  // Has the worker read the folder, unless it is waiting already for the same question.
  void Start(const std::string& native, bool bNonFoldersToo);
  // The last answer for the folder asked with bNonFoldersToo, if any came: an answer about
  // folders only says nothing about files, and the other way round.
  std::optional<bool> LastAnswer(const std::string& native, bool bNonFoldersToo) const;

 private:
  struct Shared;
  // A folder, and whether non-folders count.
  using Question = std::pair<std::string, bool>;
  void Answered(const Question& question, bool bHasSomething);

  QObject* m_pOwner;
  Answer m_answer;
  std::shared_ptr<Shared> m_shared;
  std::map<Question, bool> m_answers;
};
