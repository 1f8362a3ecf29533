#include "format/export/LomraJobList.h"
#include "format/export/LomraMain.h"
#include "format/export/tests/LomraProject.h"
#include "format/export/tests/LomraTestConsole.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/SmallTmpfs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using gx::fixtures::JobSpec;

TEST(LomraJobList, ListsTheConvertibleJobsOfAFolder) {
  LomraProject project;
  JobSpec first;
  first.name = "North \"A\"; road";
  first.created = 61388.25;  // 14.12.2026
  first.creator = "Li";
  first.description = "first line\nsecond line\n";
  gx::fixtures::CoordSysSpec cs;
  cs.geoidName = "G";
  cs.geoidFile = "china.gdm";
  cs.rgcsName = "R";
  cs.rgcsFile = "grid.rgm";
  first.coordSystems = {cs};
  project.addJob("job1", first);
  JobSpec second;
  second.name = platform::text::utf8ToGbk("南区");
  second.description = "\n";
  project.addJob("job2", second);
  JobSpec other;
  other.name = "Code list";
  other.kind = 3;
  project.addJob("job3", other);

  LomraTestConsole t;
  ASSERT_EQ(lomra::LomraMain({"/p", "T:\\JDQ", "/l", "T:\\DATA\\JobList.txt"}, t.console), 0);
  EXPECT_EQ(t.text(), "0:  Conversion OK");
  EXPECT_EQ(project.read("DATA/JobList.txt"),
            "\"North \"\"A\"\"; road\";\"14/12/2026\";\"Li\";\"first line second line\";\"china.gdm\";"
            "\"grid.rgm\";\"job1\";\r\n\"" +
                platform::text::utf8ToGbk("南区") + "\";\"\";\"\";\"\";\"\";\"\";\"job2\";\r\n");
  const auto fields = lomra::LomraJobListFields(
      "\"North \"\"A\"\"; road\";\"14/12/2026\";\"Li\";\"\";\"china.gdm\";\"grid.rgm\";\"job1\";");
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[0], "North \"A\"; road");
  EXPECT_EQ(fields[4], "china.gdm");
  EXPECT_EQ(fields[6], "job1");
}

TEST(LomraJobList, AnEmptyFolderGives16AndAnEmptyFile) {
  LomraProject project;
  project.dir.write("DATA/JobList.txt", "old content\r\n");
  LomraTestConsole t;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:\\JDQ", "/l", "T:\\DATA\\JobList.txt"}, t.console), 16);
  EXPECT_EQ(t.text(), "Error 16: No Jobs found");
  EXPECT_EQ(project.read("DATA/JobList.txt"), "");
}

// The old list is the file being replaced, not a source: a list kept in the database folder
// is refreshed run after run. A refusal says why, naming the file as the user gave it.
TEST(LomraJobList, AListKeptInTheDatabaseFolderIsRefreshedEveryRun) {
  LomraProject project;
  const std::vector<std::string> arguments{"/p", "T:\\JDQ", "/l", "T:\\JDQ\\JobList.txt"};
  for (const std::string run : {"first", "second"}) {
    LomraTestConsole t;
    EXPECT_EQ(lomra::LomraMain(arguments, t.console), 16) << run;
    EXPECT_EQ(t.text(), "Error 16: No Jobs found") << run;
  }
  JobSpec job;
  job.name = "North";
  project.addJob("job1", job);
  LomraTestConsole t;
  EXPECT_EQ(lomra::LomraMain(arguments, t.console), 0) << t.text();
  EXPECT_EQ(project.read("JDQ/JobList.txt"), "\"North\";\"\";\"\";\"\";\"\";\"\";\"job1\";\r\n");

  project.dir.write("JDQ/folder.txt/.keep", "");
  LomraTestConsole refused;
  EXPECT_EQ(lomra::LomraMain({"/p", "T:\\JDQ", "/l", "T:\\JDQ\\folder.txt"}, refused.console), 3);
  EXPECT_NE(refused.text().find("T:\\JDQ\\folder.txt"), std::string::npos) << refused.text();
  EXPECT_NE(refused.text().find("Error 3"), std::string::npos) << refused.text();
}

TEST(LomraJobList, MissingFoldersGive7And9) {
  LomraProject project;
  EXPECT_EQ(lomra::LomraWriteJobList("T:\\none", "T:\\DATA\\JobList.txt"), 7);
  EXPECT_EQ(lomra::LomraWriteJobList("T:\\JDQ", "T:\\none\\JobList.txt"), 9);
  project.dir.write("DATA/folder.txt/.keep", "");
  EXPECT_EQ(lomra::LomraWriteJobList("T:\\JDQ", "T:\\DATA\\folder.txt"), 3);
}

TEST(LomraJobList, AListThatCannotBeWrittenWholeKeepsTheOldOne) {
  LomraProject project;
  JobSpec job;
  job.name = platform::text::utf8ToGbk("南区");
  job.description = std::string(3 * 4096, 'd');  // more than the pages the old list frees
  project.addJob("job1", job);
  testsupport::SmallTmpfs tmpfs(project.dir.file("FULL"), "size=16k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  project.dir.write("FULL/JobList.txt", "old list\r\n");
  // The rest of the file system taken by a file of the test's own.
  FILE* filler = std::fopen(project.dir.file("FULL/filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  const std::string block(1024, 'x');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);

  EXPECT_EQ(lomra::LomraWriteJobList("T:\\JDQ", "T:\\FULL\\JobList.txt"), 1) << "conversion failed";
  EXPECT_EQ(project.read("FULL/JobList.txt"), "old list\r\n");
}

// The job databases are read while the list is written: a list named as one of their files is
// refused and the database kept.
TEST(LomraJobList, AListNamedAsADatabaseFileKeepsTheDatabase) {
  LomraProject project;
  JobSpec job;
  job.name = "North";
  project.addJob("job1", job);
  std::string database;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(project.dir.file("JDQ")))
    if (entry.is_regular_file()) database = entry.path().lexically_relative(project.dir.path()).string();
  ASSERT_FALSE(database.empty());
  const std::string before = project.read(database);
  std::string windowsName = "T:\\" + database;
  std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
  EXPECT_EQ(lomra::LomraWriteJobList("T:\\JDQ", windowsName), 3) << "file generation failed: " << windowsName;
  EXPECT_EQ(project.read(database), before);
}

// The list is the program's own file, as in the batch: a symbolic link at its name, onto a
// file outside the project or inside it, is refused naming the list, and the linked file and
// the link stay as they were.
TEST(LomraJobList, AListNamedByASymbolicLinkIsRefusedAndTheLinkedFileKept) {
  testsupport::TempDir outside;
  for (const bool inProject : {false, true}) {
    SCOPED_TRACE(inProject ? "a file of the project" : "a file outside the project");
    LomraProject project;
    JobSpec job;
    job.name = "North";
    project.addJob("job1", job);
    const testsupport::TempDir& holder = inProject ? project.dir : outside;
    const std::string linked = holder.write("notes.txt", "the user's file\r\n");
    ASSERT_EQ(::symlink(linked.c_str(), project.dir.file("DATA/JobList.txt").c_str()), 0);
    std::string failure;
    EXPECT_EQ(lomra::LomraWriteJobList("T:\\JDQ", "T:\\DATA\\JobList.txt", &failure), 3);
    EXPECT_NE(failure.find("T:\\DATA\\JobList.txt"), std::string::npos) << failure;
    EXPECT_EQ(failure.find(project.dir.path()), std::string::npos) << failure;
    EXPECT_EQ(holder.read("notes.txt"), "the user's file\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(project.dir.file("DATA/JobList.txt")));
  }
}

}  // namespace
