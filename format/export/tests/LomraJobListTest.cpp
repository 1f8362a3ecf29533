#include "format/export/LomraJobList.h"
#include "format/export/LomraMain.h"
#include "format/export/tests/LomraProject.h"
#include "format/export/tests/LomraTestConsole.h"
#include "platform/text/Codepage.h"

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

TEST(LomraJobList, MissingFoldersGive7And9) {
  LomraProject project;
  EXPECT_EQ(lomra::LomraWriteJobList("T:\\none", "T:\\DATA\\JobList.txt"), 7);
  EXPECT_EQ(lomra::LomraWriteJobList("T:\\JDQ", "T:\\none\\JobList.txt"), 9);
  project.dir.write("DATA/folder.txt/.keep", "");
  EXPECT_EQ(lomra::LomraWriteJobList("T:\\JDQ", "T:\\DATA\\folder.txt"), 3);
}

}  // namespace
