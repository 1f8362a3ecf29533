// Text back to the file it names, and the texts a file may be named by: against a folder of
// the names a Chinese Windows machine leaves on a disk, each with contents of its own.

#include "platform/fs/FileFromText.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = platform::fs;
namespace stdfs = std::filesystem;

const std::string kUtf8 = "测量";                      // UTF-8
const std::string kGbk = "\xB2\xE2\xC1\xBF";           // 测量 in GBK bytes
const std::string kData = "\xCA\xFD\xBE\xDD";          // 数据 in GBK bytes, a folder
const std::string kEndsIn5C = "\xB2\xE2\x81\x5C";      // 测乗 in GBK bytes: its last byte is 0x5C
const std::string kNoText = "\xFF\x80";                 // bytes that are no GBK text

class Zoo : public ::testing::Test {
 protected:
  void SetUp() override {
    put(kUtf8 + ".txt", "UTF-8 twin");
    put(kGbk + ".txt", "GBK twin");
    put(kData + "/f.txt", "in a GBK folder");
    put(kEndsIn5C + "/g.txt", "in a folder ending in 0x5C");
    put("vx/a\\b.x", "backslash name");
    put("vx/a/b.x", "b in folder a");
    put("vy/a\\b.x", "backslash name alone");
    put("vz/a/b.x", "b in folder a alone");
    put("case/a.txt", "lower");
    put("case/A.txt", "upper");
    put("one/a.txt", "only lower");
    put(kNoText + ".txt", "no text");
    put("a📍.txt", "PIN");
    put("a🔥.txt", "FIRE");
  }

  void put(const std::string& name, const std::string& bytes) {
    const stdfs::path path = stdfs::path(dir_.path()) / name;
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string at(const std::string& name) const { return (stdfs::path(dir_.path()) / name).string(); }

  testsupport::TempDir dir_;
  fs::ScopedDrive drive_{'T', dir_.path()};
};

TEST_F(Zoo, ATextLeadsToTheEntryItNamesOrIsRefusedWithItsReason) {
  const struct {
    std::string text;
    std::string file;     // the bytes below the folder; empty: refused
    std::string refusal;  // a piece of the reason
  } cases[] = {
      // The UTF-8 spelling is its own bytes; the GBK twin is named by its mark.
      {"T:\\" + kUtf8 + ".txt", kUtf8 + ".txt", ""},
      {"T:\\" + kUtf8 + ".txt (GBK)", kGbk + ".txt", ""},
      {"T:/" + kUtf8 + ".txt", kUtf8 + ".txt", ""},
      // A folder held only in GBK bytes reads as its characters.
      {"T:\\数据\\f.txt", kData + "/f.txt", ""},
      {"T:\\数据", kData, ""},
      {"T:\\测乗\\g.txt", kEndsIn5C + "/g.txt", ""},
      // A '\' separates, and the name holding it is tried too.
      {"T:\\vx\\a\\b.x", "", "either of two files"},
      {"T:\\vy\\a\\b.x", "vy/a\\b.x", ""},
      {"T:\\vz\\a\\b.x", "vz/a/b.x", ""},
      {"T:\\vz\\a/b.x", "vz/a/b.x", ""},
      // Case: the very name, else the one name that folds alike, else refused.
      {"T:\\case\\A.txt", "case/A.txt", ""},
      {"T:\\case\\A.TXT", "", "either of two files"},
      {"T:\\one\\A.TXT", "one/a.txt", ""},
      // Bytes that are no text are their own name.
      {"T:\\" + kNoText + ".txt", kNoText + ".txt", ""},
      {"T:\\a📍.txt", "a📍.txt", ""},
      // Nothing there.
      {"T:\\数据\\missing.txt", "", "T:\\数据\\missing.txt: No such file or directory"},
      {"T:\\nothing\\f.txt", "", "T:\\nothing\\f.txt: No such file or directory"},
      {"Q:\\x", "", "no drive holds it"},
      {"", "", "no file is named"},
      {"T:\\..\\..\\" + kUtf8 + ".txt", kUtf8 + ".txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::FileFromText found = fs::fileFromText(c.text, "/");
    if (c.file.empty()) {
      EXPECT_FALSE(found);
      EXPECT_NE(found.refusal.find(c.refusal), std::string::npos) << found.refusal;
    } else {
      ASSERT_TRUE(found) << found.refusal;
      EXPECT_EQ(found.file->path(), stdfs::path(at(c.file)));
    }
  }
}

// A text that could name two files in a GBK folder beside its UTF-8 twin names them by the
// twin's mark: the folder the user reads is the one that holds them.
TEST_F(Zoo, TwoFilesInAGbkFolderBesideItsTwinAreNamedByTheTwinsMark) {
  put(kUtf8 + "/keep.txt", "in the UTF-8 folder");
  put(kGbk + "/AB.txt", "upper");
  put(kGbk + "/Ab.txt", "mixed");
  for (const std::string& text : {"T:\\" + kUtf8 + " (GBK)\\ab.txt", "T:\\" + kUtf8 + " (GBK)\\ab.txt\\new.txt"}) {
    SCOPED_TRACE(text);
    const fs::FileFromText found = fs::fileFromText(text, "/", fs::LastPart::MayBeNew);
    EXPECT_FALSE(found);
    EXPECT_EQ(found.refusal.rfind("T:\\" + kUtf8 + " (GBK)\\A", 0), 0u) << found.refusal;
    EXPECT_NE(found.refusal.find("either of two files"), std::string::npos) << found.refusal;
  }
}

// Many texts at once lead where each leads alone, the names of one folder at the cost of
// that folder once: the twins, a backslash name beside a folder of that name, case, new
// names, refusals, and a folder holding a backslash name above the names.
TEST_F(Zoo, ManyTextsAtOnceLeadWhereEachLeadsAlone) {
  put("many/x.txt", "x");
  put("many/y.txt", "y");
  put("many/sub/z.txt", "z");
  put("vx/a/c.x", "c in folder a, beside a\\b.x");
  const std::vector<std::string> texts = {
      "T:\\" + kUtf8 + ".txt", "T:\\" + kUtf8 + ".txt (GBK)", "T:\\数据\\f.txt", "T:\\vx\\a\\b.x",
      "T:\\vx\\a\\c.x", "T:\\vy\\a\\b.x", "T:\\vz\\a/b.x", "T:\\case\\A.TXT", "T:\\one\\A.TXT",
      "T:\\many\\x.txt", "T:\\many\\y.txt", "T:\\many\\new.txt", "T:\\many\\sub\\z.txt", "T:\\many\\.",
      "T:\\many\\..\\one\\a.txt", "T:\\nothing\\f.txt", "Q:\\x", "", "T:\\" + kNoText + ".txt", "T:\\a📍.txt",
      "relative\\name.txt", "T:\\many\\"};
  const std::vector<stdfs::path> many = fs::pathsOfTexts(texts);
  ASSERT_EQ(many.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(many[i], fs::pathOfText(texts[i])) << texts[i];

  std::vector<std::string> names;
  for (int n = 0; n < 500; ++n) {
    put("big/p" + std::to_string(n) + ".tesk", "p");
    names.push_back("T:\\big\\p" + std::to_string(n) + ".tesk");
  }
  const std::size_t before = fs::wholeTextResolves();
  const std::vector<stdfs::path> big = fs::pathsOfTexts(names);
  EXPECT_LE(fs::wholeTextResolves() - before, 1u) << "the folder once, no name whole";
  EXPECT_EQ(big.back(), stdfs::path(at("big/p499.tesk")));
}

// One text's resolve looks only at the names that may read as the text, a run's at every name
// of the folder, kept: both lead where the text reads, also where the text is in GBK bytes
// (as a name from a Chinese Windows machine) and the disk holds the name in UTF-8 alone.
TEST_F(Zoo, ATextLeadsToOneFileWhetherItsFolderIsKeptOrNot) {
  put("lone/" + kUtf8 + ".txt", "UTF-8 alone");
  put("lone/Ab.txt", "Ab");
  const struct {
    std::string text;
    std::string file;
  } cases[] = {
      {"T:\\lone\\" + kGbk + ".txt", "lone/" + kUtf8 + ".txt"},
      {"T:\\lone\\" + kGbk + ".TXT", "lone/" + kUtf8 + ".txt"},
      {"T:\\lone\\" + kUtf8 + ".TXT", "lone/" + kUtf8 + ".txt"},
      {"T:\\lone\\AB.TXT", "lone/Ab.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::FolderListings kept;
    EXPECT_EQ(fs::pathOfText(c.text, kept), stdfs::path(at(c.file)));
    EXPECT_EQ(fs::pathOfText(c.text), stdfs::path(at(c.file)));
  }
}

TEST_F(Zoo, ARelativeTextIsBelowItsBaseAndANewNameIsTakenByItsBytes) {
  const struct {
    std::string text;
    fs::LastPart last;
    std::string file;
  } cases[] = {
      {"数据\\f.txt", fs::LastPart::Existing, kData + "/f.txt"},
      {"数据\\new.txt", fs::LastPart::MayBeNew, kData + "/new.txt"},
      {"vz\\a\\new.x", fs::LastPart::MayBeNew, "vz/a/new.x"},
      {"数据\\new.txt", fs::LastPart::Existing, ""},
      {"nothing\\new.txt", fs::LastPart::MayBeNew, "nothing/new.txt"},
      {"nothing\\new.txt", fs::LastPart::Existing, ""},
      {"数据\\f.txt\\new.txt", fs::LastPart::MayBeNew, ""},
      {"vx\\a\\new.x", fs::LastPart::MayBeNew, "vx/a/new.x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const fs::FileFromText found = fs::fileFromText(c.text, dir_.path(), c.last);
    if (c.file.empty()) {
      EXPECT_FALSE(found);
      EXPECT_FALSE(found.refusal.empty());
    } else {
      ASSERT_TRUE(found) << found.refusal;
      EXPECT_EQ(found.file->path(), stdfs::path(at(c.file)));
    }
  }
}

// pathOfText, run from the folder "case": a relative text is the full path below the working
// folder, and one that climbs out of it leads from the real working folder to its sibling.
TEST_F(Zoo, ATextThatClimbsOutOfTheWorkingFolderLeadsToItsSibling) {
  const std::string root = stdfs::canonical(dir_.path()).string();
  const struct {
    std::string text;
    std::string path;  // "" for none
  } cases[] = {
      {"a.txt", root + "/case/a.txt"},
      {"./a.txt", root + "/case/a.txt"},
      {"sub/../a.txt", root + "/case/a.txt"},
      {"new.txt", root + "/case/new.txt"},
      {".", root + "/case"},
      {"new/", root + "/case/new"},
      {"../one/a.txt", root + "/one/a.txt"},
      {"..\\one\\a.txt", root + "/one/a.txt"},
      {"../ONE/A.TXT", root + "/one/a.txt"},
      {"../w/new.txt", root + "/w/new.txt"},
      {"../vz/a/../a/b.x", root + "/vz/a/b.x"},
      {"sub/../../one", root + "/one"},
      {"..", root},
      {"../case/A.TXT", ""},
      {"", ""},
  };
  const stdfs::path previous = stdfs::current_path();
  stdfs::current_path(at("case"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fs::pathOfText(c.text), stdfs::path(c.path));
  }
  stdfs::current_path(previous);
}

TEST_F(Zoo, GbkTextLeadsToTheNameOfItsOwnBytesElseAsItsCharactersDo) {
  // 测量.txt in GBK is the GBK twin's own name.
  EXPECT_EQ(fs::fileFromGbkText("T:\\" + kGbk + ".txt", "/").file->path(), stdfs::path(at(kGbk + ".txt")));
  EXPECT_EQ(fs::fileFromGbkText("T:\\" + kData + "\\f.txt", "/").file->path(), stdfs::path(at(kData + "/f.txt")));
  // "测乗" in GBK ends in 0x5C: no separator.
  EXPECT_EQ(fs::fileFromGbkText("T:\\" + kEndsIn5C + "\\g.txt", "/").file->path(),
            stdfs::path(at(kEndsIn5C + "/g.txt")));
  const fs::FileFromText noText = fs::fileFromGbkText("T:\\\x81", "/");
  EXPECT_FALSE(noText);
  EXPECT_NE(noText.refusal.find("no GBK text"), std::string::npos) << noText.refusal;
}

// A file's text is given only where it leads back to that file; else the reason names it.
TEST_F(Zoo, AFileIsNamedByATextOnlyWhereTheTextLeadsBackToIt) {
  const struct {
    std::string file;
    std::string driveText;  // empty: refused
    std::string gbkText;    // empty: refused
    std::string refusal;    // a piece of the GBK refusal
  } cases[] = {
      // Beside each other, the UTF-8 twin has a drive text and the GBK twin a GBK text.
      {kUtf8 + ".txt", "T:\\" + kUtf8 + ".txt", "", "T:\\测量.txt cannot be used: its name, written in GBK, would name another file, T:\\测量.txt (GBK)"},
      {kGbk + ".txt", "", "T:\\" + kGbk + ".txt", ""},
      {kData + "/f.txt", "T:\\数据\\f.txt", "T:\\" + kData + "\\f.txt", ""},
      {kEndsIn5C + "/g.txt", "T:\\测乗\\g.txt", "T:\\" + kEndsIn5C + "\\g.txt", ""},
      {"vy/a\\b.x", "", "", " cannot be used: its name holds a backslash"},
      {"a📍.txt", "T:\\a📍.txt", "", " cannot be used: its name holds characters the GBK character set cannot write"},
      // Shown as U+FFFD, which leads back while no other name reads so.
      {kNoText + ".txt", "T:\\\xEF\xBF\xBD\xEF\xBF\xBD.txt", "", " cannot be used: its name holds characters the GBK character set cannot write"},
      {"new.txt", "T:\\new.txt", "T:\\new.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::TextOfFile drive = fs::drivePathText(at(c.file));
    EXPECT_EQ(drive.text.value_or(""), c.driveText) << drive.refusal;
    const fs::TextOfFile gbk = fs::gbkDrivePath(at(c.file));
    EXPECT_EQ(gbk.text.value_or(""), c.gbkText) << gbk.refusal;
    if (!gbk) EXPECT_NE(gbk.refusal.find(c.refusal), std::string::npos) << gbk.refusal;
  }
}

TEST_F(Zoo, AListedEntryIsActedOnOnlyWhileItsNameLeadsToIt) {
  const std::optional<fs::FolderEntry> entry = fs::folderEntryOf(dir_.path(), kGbk + ".txt", fs::Links::Kept);
  ASSERT_TRUE(entry);
  const fs::DiskFile listed = fs::DiskFile::listed(dir_.path(), *entry);
  EXPECT_EQ(listed.shown(), "T:\\测量.txt");
  EXPECT_TRUE(listed.stillListed());
  // Another file renamed over the name.
  ASSERT_EQ(::rename(at("one/a.txt").c_str(), at(kGbk + ".txt").c_str()), 0);
  const fs::Result replaced = listed.stillListed();
  EXPECT_FALSE(replaced);
  EXPECT_EQ(replaced.error, "T:\\测量.txt: it was replaced by another file since it was listed");
  ASSERT_EQ(::unlink(at(kGbk + ".txt").c_str()), 0);
  EXPECT_EQ(listed.stillListed().error, "T:\\测量.txt: No such file or directory");
}

TEST_F(Zoo, AListingGivesEachEntryTheIdentityItsNameHas) {
  const std::optional<std::vector<fs::FolderEntry>> entries = fs::listFolder(dir_.path(), fs::Links::Followed);
  ASSERT_TRUE(entries);
  for (const fs::FolderEntry& entry : *entries) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(fs::DiskFile::listed(dir_.path(), entry).identity(), fs::identityOf(at(entry.name)));
  }
}

}  // namespace
