// The library's converter front end: banners, the choice of import, error files kept only
// for listed errors, and the name of a code list in an interchange file.

#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/tests/SampleCodelist.h"
#include "codelist/library/model/CLException.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/Path.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(CLConverter, BannerIsCutToSixtyBytesWithoutHalfACharacter) {
  EXPECT_EQ(ConverterBanner("2.12"), "Kdr DLL, Version 2.12");
  EXPECT_EQ(ConverterBanner(""), "Kdr DLL, Version ");
  EXPECT_EQ(ConverterBanner(std::string(50, '9')), "Kdr DLL, Version " + std::string(43, '9'));
  const std::string chinese = ConverterBanner(std::string(42, '1') + clctest::gbk("版本"));  // 17 + 42 = 59 bytes, then a 2-byte character
  EXPECT_EQ(chinese, "Kdr DLL, Version " + std::string(42, '1'));
}

TEST(CLConverter, ExportsCarryTheBannerAndRemoveTheErrorFile) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "树木.crf");
  dir.write("树木.crf.ERR", "old errors");
  CCLConverter converter("9.8.7");
  converter.ExportCodelistToIvra(dir.file("树木.crf"), dir.file("out.ivr"));
  EXPECT_EQ(dir.read("out.ivr").rfind("HEADER 1,\"Kdr DLL, Version 9.8.7\",", 0), 0u);
  EXPECT_FALSE(platform::fs::fileExists(dir.file("树木.crf.ERR")));
  EXPECT_EQ(converter.ReadCodelistNameFromIvra(dir.file("out.ivr")), clctest::gbk("树木"));
}

// A code list named in UTF-8 beside its twin in GBK bytes is read from its own file, by
// every export that reads a code list.
TEST(CLConverter, AListBesideItsTwinInGbkBytesIsReadFromItsOwnFile) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "测量.crf");
  dir.write(clctest::gbk("测量.crf"), "the twin, no code list");
  const std::string own = dir.file("测量.crf");
  EXPECT_EQ(clc::ClcExportCodelistIvra(own.c_str(), dir.file("out.ivr").c_str(), nullptr, clc::ClcCodelist), clc::ClcOk);
  EXPECT_EQ(CCLConverter().ReadCodelistNameFromIvra(dir.file("out.ivr")), clctest::gbk("树木"));
  // The sample's long text default is cut on its way to the instrument, as from a list alone.
  EXPECT_EQ(clc::ClcWriteCodelistTesk(own.c_str(), dir.file("out.tesk").c_str(), nullptr, clc::ClcCodelist),
            clc::ClcValuesCut);
  EXPECT_EQ(dir.read(clctest::gbk("测量.crf")), "the twin, no code list");
}

TEST(CLConverter, ConvertChoosesByTheEndingWithoutRegardToCase) {
  testsupport::TempDir dir;
  dir.write("list.IVR", clctest::golden("sample-codelist.ivr"));
  dir.write("old.Cde", clctest::golden("sample.cde"));
  dir.write("note.txt", clctest::golden("sample-codelist.ivr"));
  CCLConverter converter;
  converter.Convert(dir.file("list.IVR"), dir.file("a.crf"));
  EXPECT_TRUE(clctest::sqliteIntact(dir.file("a.crf")));
  EXPECT_NO_THROW(converter.Convert(dir.file("note.txt"), dir.file("c.crf")));
  EXPECT_FALSE(platform::fs::fileExists(dir.file("c.crf")));
  try {
    converter.Convert(dir.file("old.Cde"), dir.file("b.crf"));
    FAIL() << "a cut value is reported";
  } catch (const CCLConverterException& e) {
    EXPECT_EQ(e.GetID(), 6);
  }
  // A cut value in the older list stops before the database is built.
  EXPECT_FALSE(platform::fs::fileExists(dir.file("old.Cde.ERR")));
  EXPECT_FALSE(platform::fs::fileExists(dir.file("b.crf")));
}

// An import that cannot put its database in place says why, as the file system said it: a
// target this program has open, a folder on a full file system.
TEST(CLConverter, AnImportThatCannotWriteItsDatabaseSaysWhy) {
  testsupport::TempDir dir;
  const std::string source = dir.write("list.ivr", clctest::golden("sample-codelist.ivr"));
  const std::string held = dir.write("held.crf", "old");
  const platform::fs::OpenFile hold(held);
  const testsupport::SmallTmpfs full(dir.file("full"), "size=16k");
  if (!full.mounted()) GTEST_SKIP() << full.why();
  const struct {
    std::string target;
    const char* reason;
  } cases[] = {{held, "it is open in this program"}, {dir.file("full") + "/list.crf", "No space left on device"}};
  for (const auto& c : cases) {
    try {
      CCLConverter().Convert(source, c.target);
      ADD_FAILURE() << c.target << " written";
    } catch (const CCLConverterException& e) {
      EXPECT_NE(e.GetText().find(source), std::string::npos) << e.GetText();
      EXPECT_NE(e.GetText().find(std::string("\n") + "cannot write " + c.target + ": " + c.reason), std::string::npos)
          << e.GetText();
    }
  }
  EXPECT_EQ(dir.read("held.crf"), "old");
}

TEST(CLConverter, AnOlderCodeListWithoutCodesIsRefusedNamingTheFile) {
  const std::string header = "@new_lst_orig\nVersion 2\nInstrument TS-800\nCreated 2026-12-14\nCodes 0\nAttributes 0\n----\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty.cde", ""},
               {"blank.cde", " \r\n\t\r\n"},
               {"header-only.cde", header},
               {"short-header.cde", "@new_lst_orig\nVersion 2\nInstrument TS-800\n"}};
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    const std::string source = dir.write(c.name, c.bytes);
    // The conversion step alone refuses it too, and leaves its target alone.
    dir.write("kept.tesk", "old");
    EXPECT_EQ(clc::ClcConvertFileTesk(source.c_str(), dir.file("kept.tesk").c_str(), nullptr, clc::ClcCodelist),
              clc::ClcFailed)
        << c.name;
    EXPECT_EQ(dir.read("kept.tesk"), "old") << c.name;
    dir.write("kept.crf", "old");
    CCLConverter converter;
    try {
      converter.Convert(source, dir.file("kept.crf"));
      ADD_FAILURE() << c.name << " converted as if it held a code list";
    } catch (const CCLConverterException& e) {
      EXPECT_NE(e.GetText().find(source), std::string::npos) << e.GetText();
    }
    EXPECT_EQ(dir.read("kept.crf"), "old") << c.name;
  }
}

// The listing the user is sent to names the file by its drive path, a folder in GBK bytes
// beside its UTF-8 twin by the twin's mark.
TEST(CLConverter, ListedErrorsKeepTheErrorFileAndNameIt) {
  const struct {
    const char* folder;
    const char* shown;
  } places[] = {{"工程", "T:\\工程\\bad.ivr"}, {"\xB2\xE2\xC1\xBF", "T:\\测量 (GBK)\\bad.ivr"}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.shown);
    testsupport::TempDir dir;
    const platform::fs::ScopedDrive drive('T', dir.path());
    dir.write("测量/twin", "");
    std::string text = clctest::golden("sample-codelist.ivr");
    text.replace(text.find("BLOCK,10,23,24;"), 15, "BLOCK,10,23,25;");
    const std::string source = dir.write(std::string(place.folder) + "/bad.ivr", text);
    const std::string list = dir.write(std::string(place.folder) + "/list.crf", "old");
    CCLConverter converter;
    try {
      converter.ImportIvra(source, list);
      FAIL() << "listed errors are reported";
    } catch (const CCLConverterException& e) {
      EXPECT_EQ(e.GetID(), 4);
      EXPECT_NE(e.GetText().find(source + ".ERR"), std::string::npos) << e.GetText();
    }
    std::string listing;
    ASSERT_TRUE(platform::fs::readFile(source + ".ERR", listing));
    EXPECT_NE(listing.find(std::string(place.shown) + ":2: unknown field 25"), std::string::npos) << listing;
    EXPECT_EQ(dir.read(std::string(place.folder) + "/list.crf"), "old");
    EXPECT_EQ(converter.ReadCodelistNameFromIvra(source), "");
  }
}

TEST(CLConverter, MissingOrNameLessInterchangeFilesGiveNoName) {
  testsupport::TempDir dir;
  CCLConverter converter;
  EXPECT_EQ(converter.ReadCodelistNameFromIvra(dir.file("missing.ivr")), "");
  EXPECT_FALSE(platform::fs::fileExists(dir.file("missing.ivr.ERR")));
  dir.write("points.ivr", clctest::golden("points-metres.ivr"));
  EXPECT_EQ(converter.ReadCodelistNameFromIvra(dir.file("points.ivr")), "");
  std::string text = clctest::golden("sample-codelist.ivr");
  text.replace(text.find("2026-12-14 12:00:00"), 19, "2026-02-30 12:00:00");
  dir.write("date.ivr", text);
  EXPECT_EQ(converter.ReadCodelistNameFromIvra(dir.file("date.ivr")), "");
}

}  // namespace
