/*
 * Feeds parameter lists through ParseParam and compares the modes, format name and file name that
 * result, then runs CheckTarget on real files. The first test touches no disk. The fixture tests
 * work in a temporary folder that is both the current directory and drive D, so a bare name and a
 * full Linux path into it come out in the same "D:\" form. What a target needs on disk is made
 * before the check.
 */
#include "data-exchange/application/startup/CommandLine.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The parameters as the framework hands them: without their leading "/" or "-", flagged.
CVEXACommandLineInfo parse(const std::vector<std::pair<std::string, bool>>& params) {
  CVEXACommandLineInfo info;
  // Only the final parameter gets last as true. An empty list makes no call, so the object keeps
  // its defaults.
  for (std::size_t i = 0; i < params.size(); ++i)
    info.ParseParam(params[i].first.c_str(), params[i].second, i + 1 == params.size());
  return info;
}

TEST(VexaCommandLine, SwitchesInAnyCaseAndForm) {
  struct Case {
    std::vector<std::pair<std::string, bool>> params;
    // formatMode follows the later switch: "FORMAT:Road" and then "tesk" gives 1, yet the name
    // "Road" stays. kinds is a set of bits: "pnts" twice is still 1, and "meas" with "cdelst"
    // brings it to 11.
    int mode, formatMode, kinds;
    const char* formatName;
    const char* fileName;
  } cases[] = {
      {{}, 1, 0, 0, "", ""},
      {{{"impdlg", true}}, 2, 0, 0, "", ""},
      {{{"IMPDLG", true}}, 2, 0, 0, "", ""},
      {{{"ExpDlg", true}}, 3, 0, 0, "", ""},
      // Without "/" the switch still counts and, as the first plain parameter, names the file.
      {{{"impdlg", false}}, 2, 0, 0, "", "impdlg"},
      {{{"pnts", true}, {"MEAS", true}, {"cdelst", false}}, 1, 0, 11, "", "cdelst"},
      {{{"pnts", true}, {"pnts", true}}, 1, 0, 1, "", ""},
      {{{"tesk", true}}, 1, 1, 0, "", ""},
      {{{"format:a:b", true}}, 1, 2, 0, "a:b", ""},
      {{{"FORMAT:Road", true}, {"tesk", true}}, 1, 1, 0, "Road", ""},
      {{{"expdlg", true}, {"a.tesk", false}, {"b.tesk", false}}, 3, 0, 0, "", "a.tesk"},
  };
  for (const Case& c : cases) {
    const CVEXACommandLineInfo info = parse(c.params);
    SCOPED_TRACE(c.params.empty() ? std::string("(none)") : c.params.front().first);
    EXPECT_EQ(info.GetMode(), c.mode);
    EXPECT_EQ(info.GetFormatMode(), c.formatMode);
    EXPECT_EQ(info.GetDataKinds(), c.kinds);
    EXPECT_STREQ(info.GetFormatName(), c.formatName);
    EXPECT_EQ(info.FileName(), c.fileName);
  }
}

class VexaTarget : public ::testing::Test {
 protected:
  // previous_ is read in the initializer list, before the body changes the directory.
  VexaTarget() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  // Leaves the folder before dir_ is destroyed, so the process does not stay in a directory that
  // is going away.
  ~VexaTarget() override { std::filesystem::current_path(previous_); }

  // Parses and checks in one step. fileName gets the name as CheckTarget left it, for a refused
  // target too.
  bool check(const std::vector<std::pair<std::string, bool>>& params, std::string* fileName = nullptr) {
    CVEXACommandLineInfo info = parse(params);
    const bool ok = info.CheckTarget();
    if (fileName != nullptr) *fileName = info.FileName();
    return ok;
  }

  testsupport::TempDir dir_;
  // Must be declared after dir_, whose path it takes; it is also destroyed first, so the drive
  // never outlives its folder object.
  platform::fs::ScopedDrive d_{'D', dir_.path()};
  std::filesystem::path previous_;
};

TEST_F(VexaTarget, UsageCases) {
  dir_.write("there.tesk", "11+0001\r\n");
  std::filesystem::create_directory(dir_.file("数据"));
  // A folder a program of code page 936 made: its name's bytes are GBK ("测试"), no UTF-8.
  const std::string gbk = "\xB2\xE2\xCA\xD4";
  std::filesystem::create_directory(dir_.file(gbk));
  dir_.write(gbk + "/job.tesk", "11+0001\r\n");
  // With no parameters the check passes, but a file or a data switch without a dialog mode is
  // refused. Export needs an existing target ("missing.tesk" fails), while import takes a new name
  // if its folder exists ("new.tesk" passes, "gone/job.tesk" fails). A folder comes back with an
  // ending backslash. A format name of 251 bytes fits kFormatNameSize with its zero; one of 252
  // does not.
  struct Case {
    std::vector<std::pair<std::string, bool>> params;
    bool ok;
    const char* fileName;
  } cases[] = {
      {{}, true, ""},
      {{{"job.tesk", false}}, false, nullptr},
      {{{"pnts", true}}, false, nullptr},
      {{{"expdlg", true}, {"missing.tesk", false}}, false, nullptr},
      {{{"expdlg", true}, {"there.tesk", false}}, true, "D:\\there.tesk"},
      {{{"expdlg", true}, {"D:\\数据", false}}, true, "D:\\数据\\"},
      {{{"impdlg", true}, {"D:\\数据\\", false}}, true, "D:\\数据\\"},
      {{{"impdlg", true}, {"new.tesk", false}}, true, "D:\\new.tesk"},
      {{{"impdlg", true}, {dir_.file("数据/作业.tesk"), false}}, true, "D:\\数据\\作业.tesk"},
      {{{"impdlg", true}, {dir_.file("数据"), false}}, true, "D:\\数据\\"},
      {{{"impdlg", true}, {dir_.file("gone/job.tesk"), false}}, false, nullptr},
      {{{"impdlg", true}, {dir_.file(gbk) + "/", false}}, true, "D:\\\xB2\xE2\xCA\xD4\\"},
      {{{"impdlg", true}, {dir_.file(gbk + "/new.mdt"), false}}, true, "D:\\\xB2\xE2\xCA\xD4\\new.mdt"},
      {{{"expdlg", true}, {dir_.file(gbk + "/job.tesk"), false}}, true, "D:\\\xB2\xE2\xCA\xD4\\job.tesk"},
      {{{"impdlg", true}}, true, "D:\\"},
      {{{"impdlg", true}, {"format:" + std::string(251, 'x'), true}}, true, "D:\\"},
      {{{"impdlg", true}, {"format:" + std::string(252, 'x'), true}}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.empty() ? std::string("(none)") : c.params.back().first);
    std::string name;
    EXPECT_EQ(check(c.params, &name), c.ok);
    // Refused rows hold a null fileName, which must not reach the string comparison.
    if (c.ok) {
      EXPECT_EQ(name, c.fileName);
    }
  }
}

TEST_F(VexaTarget, ImportCheckKeepsAnExistingTarget) {
  dir_.write("job.tesk", "11+0001\r\n");
  EXPECT_TRUE(check({{"impdlg", true}, {dir_.file("job.tesk"), false}}));
  EXPECT_EQ(dir_.read("job.tesk"), "11+0001\r\n");
  // Nothing of the check is left behind.
  int entries = 0;
  // The one entry expected is job.tesk itself, so whatever the check may create while trying the
  // target has to be gone again.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(VexaTarget, RefusesTargetsThatAreNoRegularFile) {
  // Opening a pipe can block until its other end is opened, so the check has to refuse it by its
  // file type and not by trying it.
  ASSERT_EQ(::mkfifo(dir_.file("pipe.tesk").c_str(), 0600), 0);
  EXPECT_FALSE(check({{"impdlg", true}, {dir_.file("pipe.tesk"), false}}));
  EXPECT_FALSE(check({{"expdlg", true}, {dir_.file("pipe.tesk"), false}}));
  // The ending does not make it a file: a folder named like a job is refused, though UsageCases
  // accepts a folder without the ending.
  std::filesystem::create_directory(dir_.file("folder.tesk"));
  EXPECT_FALSE(check({{"expdlg", true}, {"folder.tesk", false}}));
}

}  // namespace
