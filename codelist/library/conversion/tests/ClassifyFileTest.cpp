/*
 * Writes small files under chosen names and checks the kind and content flags that ClcClassifyFile
 * reports for them. The tables pair a name and its bytes with the expected answer, so they show
 * that the extension and the content must agree. An unrecognised or unreadable file is still a
 * successful call, with an unknown kind and no flags; only a missing argument gives another
 * result.
 */
#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/tests/SampleCodelist.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace clc;

// One file to write and the answer expected for it. The kind tells the format and the flags what
// it holds; they are separate, as a known kind can come with flags of 0.
struct ClassifyCase {
  const char* name;
  std::string bytes;
  int kind;
  int flags;
};

// Each word is 7 characters of index and sign, 8 of value and a blank, 16 in all.
const std::string kTesk8Code = "41....+    BAUM 42....+       3 \r\n";
// The 16-character form starts the line with an asterisk and has values twice as wide.
const std::string kTesk16Point = "*11....+0000000000000017 81...0+0000000000001000 \r\n";

// Several rows sit just beyond a limit. "41....+" stops before its value, and "@new_lst_ori" is
// one letter short of the mark. In the format files the mark "@t:FRT" is 6 bytes: after 240 blanks
// it ends at byte 246 and is found, after 246 it ends at 252 and is not. text.txt has the bytes of
// codes.tesk, so its extension alone makes it unknown.
TEST(ClassifyFile, KindAndContentFromExtensionAndFirstBytes) {
  const ClassifyCase cases[] = {
      {"codes.tesk", kTesk8Code, ClcKindTesk8, ClcCodelist},
      {"points.tesk", "11....+      17 81...0+    1000 \r\n", ClcKindTesk8, ClcPoints},
      {"POINTS.TESK", kTesk16Point, ClcKindTesk16, ClcPoints},
      {"codes16.tesk", "*41....+            BAUM \r\n", ClcKindTesk16, ClcCodelist},
      {"other.tesk", "21....+    1000 \r\n", ClcKindUnknown, 0},
      {"short.tesk", "41....+", ClcKindUnknown, 0},
      {"empty.tesk", "", ClcKindUnknown, 0},
      {"old.cde", "@new_lst_orig\n1\n2\n", ClcKindCde, ClcCodelist},
      {"Old.CDE", "@new_lst_ori", ClcKindUnknown, 0},
      {"plain.frt", "@frt_orig\r\n@t:FRT\r\n", ClcKindFormat, ClcFormat},
      {"newer.frt", std::string(240, ' ') + "@t:FRT", ClcKindFormat, ClcFormat | ClcNewerFormat},
      {"late.frt", std::string(246, ' ') + "@t:FRT", ClcKindUnknown, 0},
      {"text.txt", kTesk8Code, ClcKindUnknown, 0},
  };
  testsupport::TempDir dir;
  for (const ClassifyCase& c : cases) {
    const std::string path = dir.write(c.name, c.bytes);
    // Neither start value is a valid expectation here, so a call that left an output unwritten
    // would fail the test, even for unknown files.
    int kind = -1;
    int flags = -1;
    EXPECT_EQ(ClcClassifyFile(path.c_str(), &kind, &flags), ClcOk) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(flags, c.flags) << c.name;
  }
}

// Right content under the wrong extension is unknown in both directions, as text.crf and
// database.ivr show, and so is a database cut to 1000 bytes. header.ivr has a header but no data,
// so its kind is known while its flags stay 0.
TEST(ClassifyFile, DatabasesAndInterchangeFilesByWhatTheyHold) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "列表.crf");
  const std::string database = dir.read("列表.crf");
  const std::string codes = clctest::golden("sample-codelist.ivr");
  const std::string points = clctest::golden("points-metres.ivr");
  const ClassifyCase cases[] = {
      {"列表.crf", database, ClcKindCodelistDatabase, ClcCodelist},
      {"UPPER.CRF", database, ClcKindCodelistDatabase, ClcCodelist},
      // Names the database manager cannot be given (GBK cannot hold them): read all the same.
      {"d\xF0\x9F\x93\x8D.crf", database, ClcKindCodelistDatabase, ClcCodelist},
      {"\xFF\x80.crf", database, ClcKindCodelistDatabase, ClcCodelist},
      {"\xFF\x80 text.crf", codes, ClcKindUnknown, 0},
      {"cut.crf", database.substr(0, 1000), ClcKindUnknown, 0},
      {"text.crf", codes, ClcKindUnknown, 0},
      {"codes.ivr", codes, ClcKindIvra, ClcCodelist},
      {"points.IVR", points, ClcKindIvra, ClcPoints},
      {"header.ivr", "HEADER,1,\"p\",\",\",\";\",3;\r\n", ClcKindIvra, 0},
      {"noheader.ivr", codes.substr(codes.find("BLOCK")), ClcKindUnknown, 0},
      {"database.ivr", database, ClcKindUnknown, 0},
  };
  for (const ClassifyCase& c : cases) {
    // The sample database already stands under its own name; the other rows are written from their
    // bytes. Building a std::string makes this a comparison of text and not of pointers.
    const std::string path = c.name == std::string("列表.crf") ? dir.file(c.name) : dir.write(c.name, c.bytes);
    int kind = -1;
    int flags = -1;
    EXPECT_EQ(ClcClassifyFile(path.c_str(), &kind, &flags), ClcOk) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(flags, c.flags) << c.name;
  }
}

TEST(ClassifyFile, DrivePathsAndChinesePaths) {
  testsupport::TempDir dir;
  dir.write("数据/代码.tesk", kTesk8Code);
  // The drive letter stands for the temporary folder while this object lives, so the call below
  // must come within its scope.
  platform::fs::ScopedDrive drive('D', dir.path());
  int kind = 0;
  int flags = 0;
  EXPECT_EQ(ClcClassifyFile("D:\\数据\\代码.tesk", &kind, &flags), ClcOk);
  EXPECT_EQ(kind, ClcKindTesk8);
  EXPECT_EQ(flags, ClcCodelist);
}

TEST(ClassifyFile, WhatCannotBeReadIsNotRecognised) {
  testsupport::TempDir dir;
  // Opening a pipe for reading normally waits for a writer, so this case also shows that
  // classification does not hang on one.
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.tesk"));
  const std::string folder = dir.file("folder.frt");
  // Writing a file inside creates folder.frt as a directory, whose name alone looks like a format
  // file.
  dir.write("folder.frt/inside", "x");
  for (const std::string& path : {fifo, folder, dir.file("missing.cde")}) {
    int kind = 0;
    // Starts at a value other than 0, so the check below proves that the flags were reset.
    int flags = 7;
    EXPECT_EQ(ClcClassifyFile(path.c_str(), &kind, &flags), ClcOk) << path;
    EXPECT_EQ(kind, ClcKindUnknown) << path;
    EXPECT_EQ(flags, 0) << path;
  }
  int kind = 0;
  int flags = 0;
  EXPECT_EQ(ClcClassifyFile(nullptr, &kind, &flags), ClcMissingArgument);
}

}  // namespace
