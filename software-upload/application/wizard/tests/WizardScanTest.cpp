// The install wizard's directory scan: which file becomes which component, which page keeps
// which kinds, folding and linking, and the scan of a real folder.

#include "software-upload/application/wizard/WizardScan.h"
#include "software-upload/application/wizard/tests/MadeComponent.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace fenlo::wizard {
namespace {

using test::made;
using upload::CUploadComponent;

// Checks how the install wizard turns the files of a folder into a component list.
// ClassifyUploadFile maps header fields to a component or drops the file, PageKeepsKind decides
// whether the page wants that kind, AddScannedComponent lists or folds it, and LinkComponents then
// joins related files into one file list separated by '>'. Linking looks across the whole list, so
// it has to come after the last add. ScanDirectory runs all this on real folders, for which the
// later tests write small upload files. The table below feeds the classification step alone.
struct ClassifyCase {
  const char* label;
  int type;
  const char* name;
  int major, minor;
  std::uint32_t identifier;
  bool suffix;
  // -1: the file is dropped.
  int kind;
  const char* description;
  int heldMajor, heldMinor;
  const char* text;
};

// For type 0 the name decides: "System 1" and "System 7" are parts of kind 1, "System 8" is kind
// 8, and "System 9" is a plain object. Type 100 named SYSTEM in any case goes by its identifier
// instead, 7 giving kind 1 and 4000 kind 8. The name suffix overrides small and large for types 5
// and 6. The version held differs from the one read in one kept row: Krexa 1.09 becomes 2.20,
// while 1.10 stays.
const ClassifyCase kClassifyCases[] = {
    {"system part 1", 0, "System 1", 1, 2, 0, false, 1, "ENGLISH", 1, 2, "System 1"},
    {"system part 7", 0, "System 7", 1, 2, 0, false, 1, "ENGLISH", 1, 2, "System 7"},
    {"system 8", 0, "System 8", 1, 2, 0, false, 8, "ENGLISH", 1, 2, "System 8"},
    {"other system object", 0, "System 9", 1, 2, 0, false, 9, "ENGLISH", 1, 2, "System 9"},
    {"wide SYSTEM any case", 100, "system", 1, 2, 7, false, 1, "ENGLISH", 1, 2, "system"},
    {"wide SYSTEM 4000", 100, "SYSTEM", 1, 2, 4000, false, 8, "ENGLISH", 1, 2, "SYSTEM"},
    {"wide object", 100, "KEYS", 1, 2, 0, false, 9, "ENGLISH", 1, 2, "KEYS"},
    {"character set", 1, "CS", 1, 2, 0, false, 2, "ENGLISH", 1, 2, ""},
    {"wide character set", 101, "CSX01", 1, 2, 0, false, 2, "CSX01", 1, 2, ""},
    {"interpreter", 2, "BasicInterpreter", 2, 5, 0, false, 7, "BasicInterpreter", 2, 5, ""},
    {"C application", 102, "ROADS", 2, 5, 0, false, 4, "ROADS", 2, 5, ""},
    {"basic application", 3, "AREA", 1, 20, 0, false, 3, "AREA", 1, 20, ""},
    {"EDM firmware", 4, "Firmware_EDM", 3, 1, 0, false, 5, "Firmware_EDM", 3, 1, ""},
    {"Krexa 1.09 is Krex 2.20", 4, "Firmware_Krexa", 1, 9, 0, false, 6, "Firmware_Krex", 2, 20, ""},
    {"Krexa 1.10 keeps its version", 4, "Firmware_Krexa", 1, 10, 0, false, 6, "Firmware_Krex", 1, 10, ""},
    {"other type 4 dropped", 4, "Firmware_X", 1, 9, 0, false, -1, "", 0, 0, ""},
    {"SQR firmware", 111, "SQRFWA", 1, 1, 0, false, 14, "SQRFWA", 1, 1, ""},
    {"large image", 5, "IMG", 1, 1, 0, false, 0, "large", 1, 1, ""},
    {"small image", 6, "IMG", 1, 1, 0, false, 0, "small", 1, 1, ""},
    {"calliper image 5", 5, "IMG", 1, 1, 0, true, 0, "calliper", 1, 1, ""},
    {"calliper image 6", 6, "IMG", 1, 1, 0, true, 0, "calliper", 1, 1, ""},
    {"OstraF image", 104, "IMG", 1, 1, 0, false, 0, "Ostra F", 1, 1, ""},
    {"RemvoF image", 108, "IMG", 1, 1, 0, false, 0, "Remvo F", 1, 1, ""},
    {"configuration", 107, "SURVEY", 1, 1, 0, false, 10, "SURVEY", 1, 1, ""},
    {"parameter file stores no text", 109, "PARAMS", 1, 1, 0, false, 13, "Paramters", 1, 1, ""},
    {"text file takes its name as text", 110, "TEXTS", 1, 1, 0, false, 12, "TEXTS", 1, 1, "TEXTS"},
    {"unknown type dropped", 220, "PKG", 1, 1, 0, false, -1, "", 0, 0, ""},
};

TEST(WizardScanTest, ClassifiesEachObjectType) {
  for (const ClassifyCase& c : kClassifyCases) {
    SCOPED_TRACE(c.label);
    HeaderFields h;
    h.objectType = c.type;
    h.name = c.name;
    // The info text is the same for each row, so a description of ENGLISH shows that it came from
    // the info field and not from the name.
    h.info = "ENGLISH";
    h.major = c.major;
    h.minor = c.minor;
    h.identifier = c.identifier;
    h.nameSuffix = c.suffix;
    const auto component = ClassifyUploadFile(h, "F.BIN");
    if (c.kind < 0) {
      EXPECT_FALSE(component.has_value());
      // A dropped file has no component, so the checks below must not run for it.
      continue;
    }
    // This has to be an ASSERT: the lines below reach into the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(component.has_value());
    EXPECT_TRUE(component->valid);
    EXPECT_EQ(component->kind, c.kind);
    EXPECT_EQ(component->description, c.description);
    EXPECT_EQ(component->majorVersion, c.heldMajor);
    EXPECT_EQ(component->minorVersion, c.heldMinor);
    EXPECT_EQ(component->text, c.text);
    EXPECT_EQ(component->fileList, "F.BIN");
  }
}

TEST(WizardScanTest, PagesKeepTheirKinds) {
  struct Keep {
    int page;
    bool applications;
    const char* kinds;  // the kinds 0..14 kept, as a string of 0/1
  };
  // Position in the string is the kind, so the language page's "011000001000000" keeps kinds 1, 2
  // and 8. The last row pairs the EDM page with the applications flag and expects the applications
  // set: the flag takes precedence over the page.
  const Keep cases[] = {
      {kSystemFirmwarePage, false, "100000000000000"}, {kLanguagePage, false, "011000001000000"},
      {kApplicationsPage, true, "000110010100100"},    {kEdmPage, false, "000001000000000"},
      {kKrexPage, false, "000000100000000"},           {kConfigurationPage, false, "010000000110010"},
      {kSqrPage, false, "000000000000001"},            {kEdmPage, true, "000110010100100"},
  };
  for (const Keep& c : cases) {
    // The loop must end at 14, the last index of the 15-character strings.
    for (int kind = 0; kind <= 14; ++kind) {
      EXPECT_EQ(PageKeepsKind(c.page, c.applications, kind), c.kinds[kind] == '1')
          << "page " << c.page << " applications " << c.applications << " kind " << kind;
    }
  }
}

TEST(WizardScanTest, LanguagePartsFoldAndTakeTheirSystem8) {
  ComponentList list;
  // Seven parts with the same kind, language and version fold into one entry, their files joined
  // in the order they were added.
  for (int i = 1; i <= 7; ++i) {
    const std::string file = "SYS" + std::to_string(i) + ".BIN";
    AddScannedComponent(list, made(1, file.c_str(), "ENGLISH", 1, 2, "System"), kLanguagePage, false);
  }
  // The System 8 part has version 3.00 against the parts' 1.02 and is linked all the same; here
  // the language ties them together.
  AddScannedComponent(list, made(8, "SYS8.BIN", "ENGLISH", 3, 0, "System 8"), kLanguagePage, false);
  LinkComponents(list, "");
  // Two entries remain: linking appends SYS8.BIN to the folded part but does not take the System 8
  // entry off the list.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].fileList, "SYS1.BIN>SYS2.BIN>SYS3.BIN>SYS4.BIN>SYS5.BIN>SYS6.BIN>SYS7.BIN>SYS8.BIN");
}

TEST(WizardScanTest, SystemImagesNeverFold) {
  ComponentList list;
  AddScannedComponent(list, made(0, "A.BIN", "large", 1, 1), kSystemFirmwarePage, false);
  // Description and version equal the first image's, which would fold language parts. Images have
  // to stay separate, so that each can be chosen.
  AddScannedComponent(list, made(0, "B.BIN", "large", 1, 1), kSystemFirmwarePage, false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].fileList, "B.BIN");
}

TEST(WizardScanTest, InvalidAndFilteredComponentsAreNotListed) {
  ComponentList list;
  // Kind 5 belongs on the EDM page, so it is the version 101.0 that keeps this one out. The next
  // component has an ordinary version and fails on its kind.
  AddScannedComponent(list, made(5, "E.BIN", "EDM", 101, 0), kEdmPage, false);
  AddScannedComponent(list, made(6, "K.BIN", "KREX", 1, 0), kEdmPage, false);
  EXPECT_TRUE(list.empty());
}

TEST(WizardScanTest, LinksTextFileAndConfigurationObjects) {
  ComponentList list;
  CUploadComponent app;
  app.AssignWithBuild(4, "ROADS.APP", "ROADS", 2, 5, 3, "");
  CUploadComponent text;
  text.AssignWithBuild(12, "ROADS.TXT", "ROADS", 2, 5, 3, "");
  // It differs from the linked text file in its build alone, 4 against 3, which shows that the
  // build counts as well as name and version.
  CUploadComponent otherBuild;
  otherBuild.AssignWithBuild(12, "ROADS4.TXT", "ROADS", 2, 5, 4, "");
  list = {app, text, otherBuild};
  LinkComponents(list, "");
  EXPECT_EQ(list[0].fileList, "ROADS.APP>ROADS.TXT");

  // "SYS.BIN OLD" is linked as SYS.BIN: the file name is cut at the blank.
  ComponentList config = {made(10, "CFG.CFG", "SURVEY", 1, 1), made(1, "SYS.BIN OLD", "", 1, 1, "System 1"),
                          made(9, "OBJ.BIN", "", 1, 1, "KEYS"), made(9, "EN.BIN", "ENGLISH", 1, 1, "KEYS")};
  // The descriptions are emptied by hand, so the outcome does not rest on what Assign stores for
  // an empty one. EN.BIN keeps ENGLISH and is not linked.
  config[1].description.clear();
  config[2].description.clear();
  LinkComponents(config, "");
  EXPECT_EQ(config[0].fileList, "CFG.CFG>SYS.BIN>OBJ.BIN");
}

// An OstraF text file (type 110, application header) with version 2.10.3.
std::string textFile(const std::string& name) {
  std::string body;
  // Numbers are written low byte first whatever the host's byte order, so the files are the same
  // on each machine.
  auto put16 = [&](int v) {
    body += static_cast<char>(v & 0xff);
    body += static_cast<char>((v >> 8) & 0xff);
  };
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) body += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  const std::string payload = "0A1B2C3D 4E5F\r\n";
  put16(2);
  put16(10);
  put16(3);
  std::string padded = name;
  // The name field is always 20 bytes; a shorter name is filled with zeros and a longer one would
  // be cut, which keeps the fields after it in place.
  padded.resize(20, '\0');
  body += padded;
  put32(0);
  put32(static_cast<std::uint32_t>(payload.size()));
  put32(0x33333333);
  put32(0x44444444);
  std::string file;
  // The length counts its own two bytes, the two type bytes and the body, but not the payload: 4 +
  // 42 = 46. It can be worked out only once the body is complete.
  const int length = 4 + static_cast<int>(body.size());
  file += static_cast<char>(length & 0xff);
  file += static_cast<char>((length >> 8) & 0xff);
  file += static_cast<char>(110);
  file += '\0';
  return file + body + payload;
}

TEST(WizardScanTest, ScansAFolderOfOneFamily) {
  testsupport::TempDir dir;
  dir.write("ROADS.TXT", textFile("ROADS"));
  // A valid upload file, but its name holds the '>' that separates names in a file list, where it
  // would read as two files. The scan has to leave it out.
  dir.write("A>B.TXT", textFile("ROADS"));
  dir.write("NOTES.BIN", "no upload file");
  // The content is valid, so its absence from the result shows that subfolders are not entered.
  dir.write("sub/INNER.TXT", textFile("INNER"));

  ComponentList list;
  ScanDirectory(kApplicationsPage, dir.path() + "/", list, "", true, 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].kind, 12);
  EXPECT_EQ(list[0].fileList, "ROADS.TXT");

  // The folder is given without the trailing slash this time. The list still holds ROADS.TXT from
  // the first scan, so an empty result also shows that a scan starts by clearing it.
  ScanDirectory(kApplicationsPage, dir.path(), list, "", true, 0);
  EXPECT_TRUE(list.empty()) << "another family's files are not listed";

  // A Chinese folder, one whose GBK name ends in 乗 (0x81 0x5C, no separator) and one that is no
  // UTF-8 are scanned by their bytes.
  for (const std::string folder : {"测站", "\xB1\xED\x81\x5C", "bad\xff"}) {
    dir.write(folder + "/ROADS.TXT", textFile("ROADS"));
    ScanDirectory(kApplicationsPage, dir.file(folder), list, "", true, 1);
    // The list is not reset between rounds; a scan that added to it would hold two entries in the
    // second round.
    ASSERT_EQ(list.size(), 1u) << folder;
    EXPECT_EQ(list[0].fileList, "ROADS.TXT");
  }

  // The entry is of a kind the EDM page keeps, so only clearing by the failed scan can remove it.
  list.push_back(made(5, "E.BIN", "EDM", 1, 1));
  ScanDirectory(kEdmPage, dir.path() + "/missing", list, "", false, 1);
  EXPECT_TRUE(list.empty()) << "a folder that cannot be listed empties the list";
}

// Files beside the folder named like its own files ("a\ROADS.TXT" beside the folder a holding
// ROADS.TXT) are no files of the folder: the scan of its drive path, as the directory page
// hands it over, lists the folder's own files alike with and without them.
TEST(WizardScanTest, LooksAlikeBesideTheFolderChangeNothing) {
  struct Case {
    const char* label;
    std::vector<std::string> besides;
  };
  const Case cases[] = {
      {"none", {}},
      {"one file's look-alike", {"a\\ROADS.TXT"}},
      {"every file's look-alike", {"a\\ROADS.TXT", "a\\AREA.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testsupport::TempDir dir;
    dir.write("a/ROADS.TXT", textFile("ROADS"));
    dir.write("a/AREA.TXT", textFile("AREA"));
    // The look-alikes hold no valid header. If one were read in place of the folder's own file,
    // that file would vanish from the list.
    for (const std::string& beside : c.besides) dir.write(beside, "no upload file");
    ComponentList list;
    ScanDirectory(kApplicationsPage, platform::fs::nativeToDrive(dir.file("a")), list, "", true, 1);
    std::vector<std::string> files;
    for (const CUploadComponent& listed : list) files.push_back(listed.fileList);
    // Directory order differs between file systems, so the names are sorted before they are
    // compared.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"AREA.TXT", "ROADS.TXT"}));
  }
}

// The scan tells each file before it reads it; a stop lists nothing.
TEST(WizardScanTest, TellsEachFileAndStopsWhenAsked) {
  testsupport::TempDir dir;
  dir.write("ROADS.TXT", textFile("ROADS"));
  dir.write("AREA.TXT", textFile("AREA"));
  dir.write("NOTES.BIN", "no upload file");
  // With three files, 99 is never reached and the scan runs to its end. With 1, the callback
  // returns true for done 0 and false for done 1, so two names are told: min(3, 1 + 1).
  for (const std::size_t stopAt : {std::size_t(99), std::size_t(1)}) {
    std::vector<std::string> told;
    ComponentList list;
    ScanDirectory(kApplicationsPage, dir.path(), list, "", true, 1,
                  [&](const std::string& name, std::size_t done, std::size_t total) {
                    // The count covers files before the current one, so it is compared before the
                    // name is stored.
                    EXPECT_EQ(done, told.size());
                    // NOTES.BIN counts towards the total, because a file is told before its
                    // content is known.
                    EXPECT_EQ(total, 3u);
                    told.push_back(name);
                    return done < stopAt;
                  });
    EXPECT_EQ(told.size(), std::min<std::size_t>(3, stopAt + 1));
    // The full scan lists two, as NOTES.BIN is no upload file. The stopped one lists none,
    // although it had already been allowed past its first file.
    EXPECT_EQ(list.size(), stopAt == 99 ? 2u : 0u);
  }
}

}  // namespace
}  // namespace fenlo::wizard
