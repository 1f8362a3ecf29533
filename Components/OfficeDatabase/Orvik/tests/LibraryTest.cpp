// The database libraries by number: loaded once, from the library folder, by full path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "maker/stores/StoreInterfaces.h"
#include "OrvikFixture.h"

namespace {

using namespace orvik;
namespace fs = std::filesystem;

void placeLibrary(const std::string& folder, const char* file) {
  fs::copy_file(std::string(TERRAK_BINARY_DIR) + "/suite/" + file, folder + "/" + file,
                fs::copy_options::overwrite_existing);
}

// One test: the tables are the process's, and a library is tried once per process.
TEST(OrvikLibraries, LoadedOnceByNumberFromTheLibraryFolder) {
  testsupport::TempDir folder;
  IDatabaseTask::SetLibraryFolder(folder.path());
  placeLibrary(folder.path(), "libProjStore7.so");

  for (int n : {0, 10, -1}) EXPECT_EQ(IDatabaseTask::QueryInterface(n), nullptr) << n;

  auto* project = static_cast<IProjDb*>(IDatabaseTask::QueryInterface(1));
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->LibraryIndex(), 1);
  EXPECT_EQ(project->ImplInfo().nLibraryIndex, 1);
  EXPECT_EQ(IDatabaseTask::QueryInterface(1), project);
  const CRuntimeClass* runtime = IDatabaseTask::QueryRuntimeClass(1, "CProjDb");
  ASSERT_NE(runtime, nullptr);
  EXPECT_STREQ(runtime->m_lpszClassName, "CProjDb");
  EXPECT_EQ(IDatabaseTask::QueryRuntimeClass(1, "CNothing"), nullptr);
  EXPECT_EQ(IDatabaseTask::QueryRuntimeClass(1, nullptr), nullptr);

  // Missing now: stays missing after it appears.
  EXPECT_EQ(IDatabaseTask::QueryInterface(2), nullptr);
  placeLibrary(folder.path(), "libSatStore7.so");
  EXPECT_EQ(IDatabaseTask::QueryInterface(2), nullptr);
  EXPECT_EQ(IDatabaseTask::QueryRuntimeClass(2, "CSatAvDb"), nullptr);

  // An empty class name loads nothing, so the library is still there to load later.
  EXPECT_EQ(IDatabaseTask::QueryRuntimeClass(4, ""), nullptr);
  placeLibrary(folder.path(), "libCsetStore7.so");
  auto* set = static_cast<ICoordSetDb*>(IDatabaseTask::QueryInterface(4));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->LibraryIndex(), 4);
}

}  // namespace
