// Save and Save As of the point file: the arrangement of the save-as dialog by the
// remembered extension, the kind of the chosen filter, the Tesk-8 range check, and the
// folder and extension remembered in Mirel.INI.
#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "PointFileFixtures.h"
#include "TeskFixtures.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::makePoint;
using testing_points::ScriptedHost;

constexpr const char* kTesk8Filter = "Tesk-8 Files (*.tesk)|*.tesk";
constexpr const char* kTesk16Filter = "Tesk-16 Files (*.tesk)|*.tesk";
constexpr const char* kAsciiFilter = "ASCII Files (*.txt)|*.txt";

// Labels and patterns alternate, separated by one bar, and two bars close the list. The order of
// the arguments is the order of the filter numbers, which start at 1.
std::string filterOf(const char* a, const char* b, const char* c) {
  return std::string(a) + "|" + b + "|" + c + "||";
}

std::string profileValue(const char* key) {
  return platform::profile::getString(kMirelProfile, kSectionLastUsedData, key, "<none>");
}

// Gives each test a point file with one point well inside the Tesk-8 range. host_ is declared
// before file_, which keeps its address, so the host is built first and destroyed last.
class SaveFixture : public testing::Test {
 protected:
  SaveFixture() : file_(&host_) {
    file_.m_points = {makePoint("P1", kStatePositionHeight, 1000.125, 2000.5, 12.25)};
  }
  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  testsupport::TempDir dir_;
  ScriptedHost host_;
  CMirelPointFile file_;
};

struct ArrangementCase {
  const char* name;
  const char* remembered;  // nullptr: no key
  int mode;
  std::string filter;
  const char* defaultExtension;
  // kinds[0] is the kind saved for filter index 1. The fourth entry belongs to index 4, which no
  // filter has, and is Tesk-8 in every row.
  int kinds[4];  // filters 1, 2, 3 and an index beyond them
};

// The remembered kind moves to the front and the other two keep their order. With "tesk16" filter
// 1 is Tesk-16 and filter 2 Tesk-8; "ivr" has a mode of its own but the usual filters, since Ivra
// is not offered. "TXT" is not taken for "txt": it falls back to mode 1, though the default
// extension still repeats it as "*.TXT".
std::vector<ArrangementCase> arrangementCases() {
  return {
      {"NothingRemembered", nullptr, 1, filterOf(kTesk8Filter, kTesk16Filter, kAsciiFilter), "*.*",
       {kKindTesk8, kKindTesk16, kKindUserAscii, kKindTesk8}},
      {"Tesk8", "tesk8", 1, filterOf(kTesk8Filter, kTesk16Filter, kAsciiFilter), "*.tesk8",
       {kKindTesk8, kKindTesk16, kKindUserAscii, kKindTesk8}},
      {"Tesk16", "tesk16", 2, filterOf(kTesk16Filter, kTesk8Filter, kAsciiFilter), "*.tesk16",
       {kKindTesk16, kKindTesk8, kKindUserAscii, kKindTesk8}},
      {"Ivra", "ivr", 3, filterOf(kTesk8Filter, kTesk16Filter, kAsciiFilter), "*.ivr",
       {kKindTesk8, kKindTesk16, kKindUserAscii, kKindTesk8}},
      {"Ascii", "txt", 4, filterOf(kAsciiFilter, kTesk8Filter, kTesk16Filter), "*.txt",
       {kKindUserAscii, kKindTesk8, kKindTesk16, kKindTesk8}},
      {"CaseCounts", "TXT", 1, filterOf(kTesk8Filter, kTesk16Filter, kAsciiFilter), "*.TXT",
       {kKindTesk8, kKindTesk16, kKindUserAscii, kKindTesk8}},
  };
}

// SaveFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SaveAsArrangement : public SaveFixture, public testing::WithParamInterface<ArrangementCase> {};

TEST_P(SaveAsArrangement, FiltersAndKinds) {
  const ArrangementCase& c = GetParam();
  const std::string folder = dir_.path();
  for (int index = 1; index <= 4; ++index) {
    // Written again on every turn, because the save at the end of the last turn remembered its own
    // extension and would change the arrangement.
    if (c.remembered) platform::profile::writeString(kMirelProfile, kSectionLastUsedData, "LastUsedExtension", c.remembered);
    const std::string path = dir_.file("out" + std::to_string(index) + ".dat");
    host_.choice = SaveAsChoice{path, index};
    // A new point file on each turn, so the kind and name checked below come from this save and
    // not from an earlier index.
    CMirelPointFile file(&host_);
    file.m_points = file_.m_points;
    ASSERT_EQ(file.SaveAs(), 1) << index;
    const SaveAsRequest& request = host_.requests.back();
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.filter, c.filter);
    EXPECT_EQ(request.defaultExtension, c.defaultExtension);
    EXPECT_EQ(request.title, "(A)Save as");
    EXPECT_EQ(file.m_nKind, c.kinds[index - 1]) << index;
    EXPECT_EQ(file.m_szFileName, path);
    // The scripted host only notes the path of an ASCII export and writes nothing, so this kind is
    // checked by the note and the Tesk kinds by the file on disk.
    if (c.kinds[index - 1] == kKindUserAscii)
      EXPECT_EQ(host_.asciiExports.back(), path);
    else
      EXPECT_TRUE(std::filesystem::exists(path)) << index;
    // The row without a remembered extension needs the key gone again after each save, or index 2
    // would start from what index 1 left.
    if (c.remembered == nullptr) platform::profile::deleteKey(kMirelProfile, kSectionLastUsedData, "LastUsedExtension");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SaveAsArrangement, testing::ValuesIn(arrangementCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog starts on the type of the document's own kind, wherever the arrangement of the
// last kind saved puts it: a Tesk or ASCII list's, an opened user-ASCII file's (kind "none")
// the ASCII one; an Ivra file (which Save As does not write) and a new list start on the first.
struct OwnTypeCase {
  const char* name;
  const char* remembered;
  int kind;
  // Tells an opened user-ASCII file from a new list: both have kKindNone, and only the first has a
  // file name.
  bool hasFile;
  int filterIndex;
};

class SaveAsOwnType : public SaveFixture, public testing::WithParamInterface<OwnTypeCase> {};

TEST_P(SaveAsOwnType, TheDialogStartsOnTheDocumentsOwnType) {
  const OwnTypeCase& c = GetParam();
  platform::profile::writeString(kMirelProfile, kSectionLastUsedData, "LastUsedExtension", c.remembered);
  if (c.hasFile) file_.m_szFileName = dir_.write("own.dat", "");
  file_.m_nKind = static_cast<std::uint8_t>(c.kind);
  // The host has no choice set, which acts as a cancelled dialog. It still records the request,
  // and the request is what is looked at.
  ASSERT_FALSE(file_.ChooseSaveAsTarget());
  ASSERT_EQ(host_.requests.size(), 1u);
  EXPECT_EQ(host_.requests.back().filterIndex, c.filterIndex);
}

// After "txt" the order is ASCII, Tesk-8, Tesk-16, so a Tesk-16 file starts on filter 3. After
// "tesk16" it is Tesk-16, Tesk-8, ASCII, so a Tesk-8 file starts on 2 and an opened user-ASCII
// file on 3.
INSTANTIATE_TEST_SUITE_P(Table, SaveAsOwnType,
                         testing::Values(OwnTypeCase{"Tesk16AfterAscii", "txt", kKindTesk16, true, 3},
                                         OwnTypeCase{"Tesk8AfterTesk16", "tesk16", kKindTesk8, true, 2},
                                         OwnTypeCase{"AsciiAfterTesk8", "tesk8", kKindUserAscii, true, 3},
                                         OwnTypeCase{"OpenedUserAsciiAfterTesk16", "tesk16", kKindNone, true, 3},
                                         OwnTypeCase{"IvraAfterAscii", "txt", kKindIvra, true, 1},
                                         OwnTypeCase{"NewListAfterTesk16", "tesk16", kKindNone, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ScopeCase {
  const char* name;
  double y, x, h;
  bool written;
  const char* rememberedExtension;  // the range check refuses before anything is remembered
};

class Tesk8Scope : public SaveFixture, public testing::WithParamInterface<ScopeCase> {};

TEST_P(Tesk8Scope, RefusedBeforeAnythingIsWritten) {
  const ScopeCase& c = GetParam();
  // The old name and kind are set so that a refusal can be seen to leave both alone.
  file_.m_szFileName = dir_.write("old.tesk", "");
  file_.m_nKind = kKindTesk16;
  file_.m_points.push_back(makePoint("BIG", kStatePositionHeight, c.y, c.x, c.h));
  const std::string path = dir_.file("new.tesk");
  // Nothing is remembered yet, so filter 1 is Tesk-8.
  host_.choice = SaveAsChoice{path, 1};

  EXPECT_EQ(file_.SaveAs(), c.written ? 1 : 0);
  EXPECT_EQ(std::filesystem::exists(path), c.written);
  EXPECT_EQ(file_.m_szFileName, c.written ? path : dir_.file("old.tesk"));
  EXPECT_EQ(file_.m_nKind, c.written ? kKindTesk8 : kKindTesk16);
  EXPECT_EQ(prompt_.shownIds(), c.written ? std::vector<unsigned>{} : std::vector<unsigned>{61566});
  // The row of -100000 shows two stages: it is refused with the same message as the others and
  // leaves no file, but "tesk8" has already been remembered, so the refusal comes after that step.
  EXPECT_EQ(profileValue("LastUsedExtension"), c.rememberedExtension);
}

// 99999.999 is the largest value tried that is written, and 100000.000 is refused in y, x or h
// alike.
INSTANTIATE_TEST_SUITE_P(Table, Tesk8Scope,
                         testing::Values(ScopeCase{"XAbove", 1, 100000.000, 1, false, "<none>"},
                                         ScopeCase{"YAbove", 100000.000, 1, 1, false, "<none>"},
                                         ScopeCase{"HAbove", 1, 1, 100000.000, false, "<none>"},
                                         ScopeCase{"XAtTheLimit", 1, 99999.999, 1, true, "tesk8"},
                                         ScopeCase{"NegativeRefusedByTheWriter", 1, -100000.000, 1, false, "tesk8"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFixture, BothKeysLandInTheProfile) {
  const std::string path = dir_.file("pts.tesk");
  // With nothing remembered filter 2 is Tesk-16, hence "tesk16" below although the file name ends
  // in .tesk.
  host_.choice = SaveAsChoice{path, 2};
  ASSERT_EQ(file_.SaveAs(), 1);
  EXPECT_EQ(profileValue("LastUsedDirectory"), dir_.path());
  EXPECT_EQ(profileValue("LastUsedExtension"), "tesk16");
  EXPECT_TRUE(std::filesystem::exists(platform::profile::windowsFolder() + "/Mirel.INI"));

  // The next dialog starts in that folder with Tesk-16 first.
  host_.choice.reset();
  // A cancelled dialog gives 0 and keeps the file name of the save before it.
  EXPECT_EQ(file_.SaveAs(), 0);
  EXPECT_EQ(host_.requests.back().initialFolder, dir_.path());
  EXPECT_EQ(host_.requests.back().mode, 2);
  EXPECT_EQ(file_.m_szFileName, path);
}

// Paths are the disk's bytes: only '/' separates, so a name holding '\' (or 乗's 0x5C) is one
// part.
TEST(LastUsedFolder, CutAtTheLastSlash) {
  // The result has no closing slash, and a path without any '/' gives an empty folder.
  EXPECT_EQ(FolderOfPath("/home/u/测量/pts.tesk"), "/home/u/测量");
  EXPECT_EQ(FolderOfPath("/home/u/a\\b.tesk"), "/home/u");
  EXPECT_EQ(FolderOfPath("/home/u/c\\d/pts.tesk"), "/home/u/c\\d");
  EXPECT_EQ(FolderOfPath("pts.tesk"), "");
  // GBK names ending in 乗 (0x81 0x5C), which are no UTF-8.
  EXPECT_EQ(FolderOfPath("/d/\xB1\xED\x81\x5C/\x81\x5C.tesk"), "/d/\xB1\xED\x81\x5C");
}

// The folder of the last save comes back as the disk holds it, whatever its name: the next
// Save As starts there, also after a file named "a\b.tesk" beside a folder a.
TEST_F(SaveFixture, TheFolderOfTheLastSaveComesBackByItsBytes) {
  // The names cover UTF-8, GBK bytes, a backslash, bytes valid in neither reading as UTF-8 text,
  // and a character of four UTF-8 bytes, so a conversion of the stored folder that loses bytes
  // would fail a turn.
  for (const std::string name : {"测量", "\xB2\xE2\xC1\xBF", "c\\d", "\xFF\x80", "a\xF0\x9F\x93\x8D"}) {
    const std::string folder = dir_.file(name);
    // The subfolder a really exists, so cutting "a\b.tesk" at the backslash would give a plausible
    // but wrong folder.
    ASSERT_TRUE(std::filesystem::create_directories(folder + "/a")) << name;
    host_.choice = SaveAsChoice{folder + "/a\\b.tesk", 2};
    ASSERT_EQ(file_.SaveAs(), 1) << name;
    // A second point file has no memory of the save, so its starting folder must come from the
    // profile.
    CMirelPointFile fresh(&host_);
    host_.choice.reset();
    EXPECT_EQ(fresh.SaveAs(), 0);
    EXPECT_EQ(host_.requests.back().initialFolder, folder) << name;
  }
}

TEST_F(SaveFixture, SaveWritesTheKindItHasAndNothingForKindFive) {
  EXPECT_EQ(file_.Save(), 0);  // no name
  file_.m_szFileName = dir_.file("a.txt");
  file_.m_nKind = kKindNone;
  EXPECT_EQ(file_.Save(), 0);
  EXPECT_FALSE(std::filesystem::exists(file_.m_szFileName));
  // Save with kKindNone returns 0 and writes no file, yet the folder of the name is remembered;
  // the extension is not.
  EXPECT_EQ(profileValue("LastUsedDirectory"), dir_.path());
  EXPECT_EQ(profileValue("LastUsedExtension"), "<none>");

  file_.m_szFileName = dir_.file("a.ivr");
  file_.m_nKind = kKindIvra;
  EXPECT_EQ(file_.Save(), 1);
  EXPECT_EQ(profileValue("LastUsedExtension"), "ivr");
  // rfind with position 0 can match only at the start, so this asks whether the file begins with
  // the header.
  EXPECT_EQ(dir_.read("a.ivr").rfind("HEADER 0,", 0), 0u);

  // The remembered extension follows the kind and not the name: a.tesk is remembered as "tesk8".
  file_.m_nKind = kKindTesk8;
  file_.m_szFileName = dir_.file("a.tesk");
  EXPECT_EQ(file_.Save(), 1);
  EXPECT_EQ(profileValue("LastUsedExtension"), "tesk8");
  EXPECT_TRUE(prompt_.shownIds().empty());
}

TEST_F(SaveFixture, CancelledOrHostlessSaveAsChangesNothing) {
  file_.m_szFileName = "old.tesk";
  EXPECT_EQ(file_.SaveAs(), 0);
  // A point file built without a host has no dialog to run, and SaveAs gives 0 as for a cancelled
  // one.
  CMirelPointFile alone;
  EXPECT_EQ(alone.SaveAs(), 0);
  EXPECT_EQ(file_.m_szFileName, "old.tesk");
  EXPECT_EQ(profileValue("LastUsedDirectory"), "<none>");
}

}  // namespace
}  // namespace mirel
