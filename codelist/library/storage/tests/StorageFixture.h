#pragma once
// The code-list storage on real files: the model's test set-up (registry, shared folder
// with the shipped template, scripted prompt) plus a private run-time folder for the
// office database's locks, a fixed clock, the code-list database storage installed for an
// application "Kdr", and a folder with a Chinese name for the code-list files.

#include "codelist/library/model/tests/ModelFixture.h"
#include "platform/process/Clock.h"

#include <memory>
#include <string>

namespace kdrtest {

std::string readBytes(const std::string& nativePath);
// The golden file testdata/codelist/<name>; a listing that differs is left in the artifact
// folder under that name for review.
std::string golden(const std::string& name, const std::string& actual);

class StorageTest : public ModelTest {
 public:
  StorageTest();

  // The code-list folder as engine text, and a file in it (native and engine text).
  std::string folderText() const { return gbk(folder_.path() + "/代码表"); }
  std::string nativeFile(const std::string& name) const { return folder_.path() + "/代码表/" + name; }
  std::string fileText(const std::string& name) const { return gbk(nativeFile(name)); }
  // The project database file and one value an SQL query gives there ("a;b;" for rows).
  std::string projectFile() const;
  std::string projectQuery(const char* sql) const;
  // A manager with the shipped template 2000 chosen.
  std::unique_ptr<CCLObjectManager> newManager();
  // Saves the current code list of m into the code-list folder.
  void saveCurrentInFolder(CCLObjectManager& m);
  // The listing tools/tarn-dump prints for a file of the code-list folder.
  std::string dump(const std::string& name) const;

  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir folder_;
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scopedClock_{clock_};
  ScopedTimeZone zone_{"UTC"};
};

}  // namespace kdrtest
