/*
 * Drives CDbManagement through create, check, open, rename, copy, move, remove and the loading of
 * initial data, on real files in a test environment. The tests hand the manager a _DBIMPLINFO that
 * ties a dictionary module to a CStoreDatabase, then judge it by its return value, the files on
 * disk and the messages the prompt recorded. OrvikTransfer adds drive letters and compares whole
 * folders before and after, so that a failed copy or move can be shown to change nothing. Where a
 * mount is not possible, MoveFaults makes the file operations fail instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <cstring>
#include <map>
#include <fstream>
#include <optional>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/DbManagement.h"
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"
#include "MoveFaults.h"
#include "OrvikFixture.h"
#include "platform/fs/DriveMap.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"

namespace {

using namespace orvik;
namespace fs = std::filesystem;

class OrvikDbManagement : public ::testing::Test {
 protected:
  void SetUp() override {
    TheDatabaseTask().MakeCurrent();
    // The switch is shared by the whole process, so a test that ran before may have left messages
    // disabled.
    CDatabaseTask::EnableErrorMessage();
  }
  // Takes back each counted open a test left behind, while the environment and its files still
  // exist.
  void TearDown() override {
    while (db.m_nUseCount > 0) db.CloseCounted();
  }
  CDbManagement::_DBIMPLINFO info(int library, bool fixed) { return test::makeInfo(&module, &db, library, fixed); }
  bool exists(const std::string& name) const { return fs::exists(env.data.file(name)); }

  // Declared first, so it is built before the module, the database and the manager and is
  // destroyed after them.
  test::Environment env;
  // A dictionary that names two files, X.d01 and X.k01; a database called Site gets Site.d01 and
  // Site.k01 from it.
  test::DictionaryModule module{rdm::makeDictionary({"X.d01", "X.k01"})};
  CStoreDatabase db;
  CDbManagement manager;
};

// With a name, the library number is appended for the dictionary: Site and 3 give Site3.dbd, while
// the data files are plain Site. Without a name, the dictionary's own name X serves for all of
// them, with no number.
TEST_F(OrvikDbManagement, NamesOfFilesAndDictionary) {
  struct Case {
    const char* name;
    const char* dictionary;
    const char* files[2];
  };
  const Case cases[] = {{"Site", "Site3", {"Site.d01", "Site.k01"}}, {nullptr, "X", {"X.d01", "X.k01"}}};
  for (const Case& c : cases) {
    // Each case has an environment, database and manager of its own, so the second cannot find
    // files or state of the first.
    test::Environment local;
    CStoreDatabase database;
    CDbManagement m;
    CDbManagement::_DBIMPLINFO i = test::makeInfo(&module, &database, 3, false);
    const std::string folder = local.data.file("Db");
    ASSERT_TRUE(m.CreateDB(i, folder.c_str(), c.name)) << (c.name ? c.name : "no name");
    EXPECT_STREQ(m.DictionaryName(i), c.dictionary);
    EXPECT_TRUE(fs::exists(folder + "/" + c.dictionary + ".dbd"));
    for (const char* file : c.files) {
      EXPECT_TRUE(fs::is_regular_file(folder + "/" + file)) << file;
      // The data files are SQLite databases, so a file that merely exists is not enough.
      EXPECT_EQ(test::sqliteText(folder + "/" + file, "PRAGMA integrity_check"), "ok") << file;
    }
    EXPECT_TRUE(m.IsAvailable(i, folder.c_str(), c.name));
  }
}

// CheckDB compares the dictionary file on disk with the module's bytes: 2 when there is no file, 0
// when they are equal, -1 when they differ. The last argument asks for a message on a difference.
TEST_F(OrvikDbManagement, CheckDictionaryOnDisk) {
  CDbManagement::_DBIMPLINFO i = info(3, false);
  const std::string folder = env.data.file("Db");
  fs::create_directories(folder);
  EXPECT_EQ(manager.CheckDB(i, folder.c_str(), "Site", 1), 2);
  std::string dictionary = module.bytes_;
  struct Case {
    std::string onDisk;
    int result;
  };
  // The same bytes; an empty file; one byte short; four bytes too many; and a file of the right
  // length that starts with the six signature bytes but differs after them, so neither length nor
  // signature alone can decide.
  const Case cases[] = {{dictionary, 0},
                        {"", -1},
                        {dictionary.substr(0, dictionary.size() - 1), -1},
                        {dictionary + "tail", -1},
                        {"V3.00\x1A" + std::string(dictionary.size() - 6, 'z'), -1}};
  for (const Case& c : cases) {
    std::ofstream(folder + "/Site3.dbd", std::ios::binary | std::ios::trunc) << c.onDisk;
    EXPECT_EQ(manager.CheckDB(i, folder.c_str(), "Site", 0), c.result) << c.onDisk.size() << " bytes";
  }
  // Covers the first call as well: it asked for a message, but a result of 2 shows none.
  EXPECT_TRUE(env.prompt.shown().empty());
  EXPECT_EQ(manager.CheckDB(i, folder.c_str(), "Site", 1), -1);
  // 3 is kMessageOldComponent, shown without the error icon.
  EXPECT_EQ(env.prompt.shownIds(), std::vector<unsigned>{3});
  EXPECT_EQ(env.prompt.shown()[0].icon, platform::prompt::Icon::None);
}

TEST_F(OrvikDbManagement, ADictionaryWithoutSignatureIsRefusedByEveryOperation) {
  // Six bytes are replaced by six others, so the length and all the rest stay as they were and
  // just the signature is wrong.
  test::DictionaryModule bad{"V2.00\x1A" + module.bytes_.substr(6)};
  CDbManagement::_DBIMPLINFO i = test::makeInfo(&bad, &db, 3, false);
  const std::string folder = env.data.file("Db");
  EXPECT_FALSE(manager.CreateDB(i, folder.c_str(), "Site"));
  // -2 stands for a request that cannot be checked at all, apart from the -1 of a dictionary that
  // differs.
  EXPECT_EQ(manager.CheckDB(i, folder.c_str(), "Site", 1), -2);
  EXPECT_EQ(manager.OpenDB(i, folder.c_str(), "Site"), 0);
  EXPECT_FALSE(manager.RemoveDB(i, folder.c_str(), "Site"));
  EXPECT_EQ(manager.DictionaryName(i), nullptr);
}

// A movable database in a given folder is not created by opening it: the open returns 0, leaves
// the kCreatedByOpen bit clear and makes no data file.
TEST_F(OrvikDbManagement, OpenInAGivenFolderNeedsTheDataFiles) {
  CDbManagement::_DBIMPLINFO i = info(3, false);
  EXPECT_EQ(manager.OpenDB(i, env.data.file("Empty").c_str(), "Site"), 0);
  EXPECT_EQ(i.nOptions & CDbManagement::kCreatedByOpen, 0);
  EXPECT_FALSE(exists("Empty/Site.d01"));
}

// A fixed database opened without folder and name is created on the way, and the kCreatedByOpen
// bit tells the caller so.
TEST_F(OrvikDbManagement, OpenOfAFixedDatabaseCreatesItInTheFixedFolder) {
  CDbManagement::_DBIMPLINFO i = info(1, true);
  ASSERT_NE(manager.OpenDB(i, nullptr, nullptr), 0);
  EXPECT_NE(i.nOptions & CDbManagement::kCreatedByOpen, 0);
  const std::string folder = BaseFolder() + "/Database.Fixed/X";
  // DatabasePath ends with a separator, while the folder recorded in the profile, under the
  // dictionary's name as section, has none.
  EXPECT_EQ(std::string(manager.DatabasePath()), folder + "/");
  EXPECT_EQ(GetOfficeProfileString("X", "DatabasePath", nullptr), folder);
  for (const char* file : {"X.d01", "X.k01"})
    EXPECT_EQ(test::sqliteText(folder + "/" + file, "PRAGMA integrity_check"), "ok") << file;
  EXPECT_EQ(db.m_nUseCount, 1);
  // Known to the kit from now on: a second open only counts.
  EXPECT_NE(manager.OpenDB(i, nullptr, nullptr), 0);
  // Each successful open needs a CloseCounted of its own; TearDown makes both.
  EXPECT_EQ(db.m_nUseCount, 2);
}

TEST_F(OrvikDbManagement, EmptyOrNullFolderOfAMovableDatabase) {
  CDbManagement::_DBIMPLINFO i = info(3, false);
  EXPECT_EQ(manager.OpenDB(i, nullptr, "Site"), 0);
  // Must come before the CheckDB call, which makes this very folder although it returns -2.
  EXPECT_FALSE(fs::exists(env.registry.windowsDir() + "/Corvex.OfficeDatabase/Database.Fixed"));
  EXPECT_EQ(manager.CheckDB(i, "", "Site", 0), -2);
  EXPECT_TRUE(fs::is_directory(env.registry.windowsDir() + "/Corvex.OfficeDatabase/Database.Fixed"));
}

// A name becomes part of a file name, so separators of either kind, a drive prefix and ".." are
// refused. TransferDB gets the name as target, with a valid source, so that it is the target's
// name that is tested.
TEST_F(OrvikDbManagement, NamesThatLeaveTheFolderAreRefused) {
  CDbManagement::_DBIMPLINFO i = info(3, false);
  const std::string folder = env.data.file("Db");
  ASSERT_TRUE(manager.CreateDB(i, folder.c_str(), "Site"));
  for (const char* name : {"../Site", "a/b", "a\\b", "C:x", ".."}) {
    EXPECT_FALSE(manager.CreateDB(i, folder.c_str(), name)) << name;
    EXPECT_FALSE(manager.RemoveDB(i, folder.c_str(), name)) << name;
    EXPECT_FALSE(manager.TransferDB(1, i, folder.c_str(), folder.c_str(), "Site", name)) << name;
    EXPECT_EQ(manager.CheckDB(i, folder.c_str(), name, 0), -2) << name;
  }
  // The refused removals must not have touched the database that does exist.
  EXPECT_TRUE(exists("Db/Site.d01"));
}

// A database of which one file is held by another program, or is missing, is not removed at
// all: its other files stay, so it is never left in part.
TEST_F(OrvikDbManagement, ARemoveThatCannotTakeEveryFileTakesNone) {
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "a held table file" : "a missing table file");
    CDbManagement::_DBIMPLINFO i = info(3, false);
    CDbManagement manager;
    const std::string folder = env.data.file(held ? "Held" : "Missing");
    ASSERT_TRUE(manager.CreateDB(i, folder.c_str(), "Site"));
    std::optional<platform::fs::testing::HeldByAnotherProgram> holder;
    if (held) {
      holder.emplace(folder + "/Site.k01");
      // If the file were not really held, the refusal below would be tested on nothing.
      ASSERT_TRUE(holder->holds());
    } else {
      fs::remove(folder + "/Site.k01");
    }
    // A fresh info and manager, so the removal goes by what is on disk and not by anything kept
    // from CreateDB.
    CDbManagement::_DBIMPLINFO again = info(3, false);
    CDbManagement remover;
    EXPECT_FALSE(remover.RemoveDB(again, folder.c_str(), "Site"));
    // In the second case Site.k01 is already gone and must not reappear; the two others stay.
    const std::string stay = held ? "Site3.dbd Site.d01 Site.k01" : "Site3.dbd Site.d01";
    std::string names;
    // A fixed order of names makes the joined text comparable, and a failure prints just which
    // files were left.
    for (const char* file : {"Site3.dbd", "Site.d01", "Site.k01"})
      if (fs::exists(folder + "/" + file)) names += (names.empty() ? "" : " ") + std::string(file);
    EXPECT_EQ(names, stay);
  }
}

TEST_F(OrvikDbManagement, RenameCopyAndRemove) {
  CDbManagement::_DBIMPLINFO i = info(3, false);
  const std::string folder = env.data.file("Db");
  const char* site = "Site";
  ASSERT_TRUE(manager.CreateDB(i, folder.c_str(), site));
  // Old and new name are the same pointer here; the call succeeds and changes nothing.
  EXPECT_TRUE(manager.RenameDB(i, folder.c_str(), site, site));
  EXPECT_TRUE(exists("Db/Site3.dbd"));
  // A first argument of 1 copies and 0 moves. Then come source folder, target folder, source name
  // and target name.
  EXPECT_TRUE(manager.TransferDB(1, i, folder.c_str(), env.data.file("Copy").c_str(), "Site", "Camp"));
  // Db/Site.d01 is in the list because a copy must leave its source.
  for (const char* file : {"Copy/Camp3.dbd", "Copy/Camp.d01", "Copy/Camp.k01", "Db/Site.d01"})
    EXPECT_TRUE(exists(file)) << file;
  // RenameDB takes the new name before the old one.
  EXPECT_TRUE(manager.RenameDB(i, folder.c_str(), "Moved", "Site"));
  for (const char* file : {"Db/Moved3.dbd", "Db/Moved.d01", "Db/Moved.k01"}) EXPECT_TRUE(exists(file)) << file;
  EXPECT_FALSE(exists("Db/Site.d01"));
  CDbManagement::_DBIMPLINFO camp = info(3, false);
  CDbManagement other;
  EXPECT_TRUE(other.RemoveDB(camp, env.data.file("Copy").c_str(), "Camp"));
  EXPECT_TRUE(fs::is_empty(env.data.file("Copy")));
  // Library number 0 with no source name is refused, and before the target folder is made.
  CDbManagement::_DBIMPLINFO noIndex = info(0, false);
  CDbManagement third;
  EXPECT_FALSE(third.TransferDB(1, noIndex, folder.c_str(), env.data.file("None").c_str(), nullptr, "T"));
  EXPECT_FALSE(exists("None"));
}

// A rename or transfer whose target is its source, by name or through another spelling of the
// same folder, keeps every file with its bytes and succeeds.
TEST_F(OrvikDbManagement, ATargetThatIsItsSourceKeepsEveryFile) {
  const std::string folder = env.data.file("Db");
  fs::create_directories(env.data.file("Elsewhere"));
  // The link gives the folder a second path that no comparison of text can match; it has to be
  // resolved on disk.
  fs::create_directory_symlink(folder, env.data.file("Elsewhere/Link"));
  const std::string sameByLink = env.data.file("Elsewhere/Link");
  // The same folder again, through a parent step and a final dot.
  const std::string sameByDots = env.data.file("Elsewhere/../Db/.");
  struct Case {
    const char* what;
    std::function<int(CDbManagement&, CDbManagement::_DBIMPLINFO&)> run;
  };
  const Case cases[] = {
      {"rename to the same name in another string",
       [&](CDbManagement& m, CDbManagement::_DBIMPLINFO& i) {
         // A string of its own, so the two names are equal in text but not in address, unlike the
         // rename in RenameCopyAndRemove.
         const std::string newName = "Site";
         return m.RenameDB(i, folder.c_str(), newName.c_str(), "Site");
       }},
      {"move onto the same folder and name",
       [&](CDbManagement& m, CDbManagement::_DBIMPLINFO& i) {
         return m.TransferDB(0, i, folder.c_str(), folder.c_str(), "Site", "Site");
       }},
      {"copy onto the same folder and name",
       [&](CDbManagement& m, CDbManagement::_DBIMPLINFO& i) {
         return m.TransferDB(1, i, folder.c_str(), folder.c_str(), "Site", "Site");
       }},
      {"move into a link to the folder",
       [&](CDbManagement& m, CDbManagement::_DBIMPLINFO& i) {
         return m.TransferDB(0, i, folder.c_str(), sameByLink.c_str(), "Site", "Site");
       }},
      {"copy into the folder spelled with dots",
       [&](CDbManagement& m, CDbManagement::_DBIMPLINFO& i) {
         return m.TransferDB(1, i, folder.c_str(), sameByDots.c_str(), "Site", "Site");
       }},
      {"rename through the folder spelled with dots",
       [&](CDbManagement& m, CDbManagement::_DBIMPLINFO& i) {
         // The temporary string lives until the call has returned, so its c_str() stays valid
         // throughout.
         return m.RenameDB(i, sameByDots.c_str(), "Site", std::string("Site").c_str());
       }},
  };
  CDbManagement::_DBIMPLINFO created = info(3, false);
  ASSERT_TRUE(manager.CreateDB(created, folder.c_str(), "Site"));
  const char* files[] = {"Db/Site3.dbd", "Db/Site.d01", "Db/Site.k01"};
  std::map<std::string, std::string> before;
  // Taken once: the cases run one after another on the same database, and each must leave it as it
  // was created.
  for (const char* file : files) before[file] = env.data.read(file);
  for (const Case& c : cases) {
    CStoreDatabase database;
    CDbManagement m;
    CDbManagement::_DBIMPLINFO i = test::makeInfo(&module, &database, 3, false);
    EXPECT_TRUE(c.run(m, i)) << c.what;
    for (const char* file : files) {
      // Stops at a lost file, since the cases after it would have no whole database to work on.
      ASSERT_TRUE(fs::is_regular_file(env.data.file(file))) << c.what << ": " << file;
      EXPECT_EQ(env.data.read(file), before[file]) << c.what << ": " << file;
    }
  }
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesIn(const testsupport::TempDir& dir, const std::string& folder) {
  // Keyed by file name, so comparing two of these maps shows lost, added and altered files at
  // once, and folders can be compared with each other.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir.file(folder)))
    files[entry.path().filename().string()] = dir.read(folder + "/" + entry.path().filename().string());
  return files;
}

// Adds to the fixture what transfers need: databases made by name, data files of a chosen size,
// the last message shown, and the data folder as drive T:, since messages name files by drive
// path.
class OrvikTransfer : public OrvikDbManagement {
 protected:
  // A database named name in folder, made by a manager of its own.
  void create(const std::string& folder, const char* name) {
    CStoreDatabase database;
    CDbManagement m;
    CDbManagement::_DBIMPLINFO i = test::makeInfo(&module, &database, 3, false);
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(m.CreateDB(i, env.data.file(folder).c_str(), name)) << folder << "/" << name;
  }
  // Grows a data file of the database beyond a file-size limit of 100,000 bytes.
  void grow(const std::string& file) {
    // The zeroblob alone is 150,000 bytes, so the file exceeds the limit whatever else it holds.
    ASSERT_TRUE(test::sqliteExec(env.data.file(file), "CREATE TABLE grown(x); INSERT INTO grown VALUES (zeroblob(150000));"));
  }
  std::string lastMessage() const {
    const auto shown = env.prompt.shown();
    // With no message shown the text is empty, so a search in it fails with a normal test failure.
    return shown.empty() ? std::string() : shown.back().text;
  }
  // A file of the data folder as the user reads it: by its drive path, the data folder being T:.
  static std::string shown(std::string file) {
    // "Copy/Site.d01" becomes "T:\Copy\Site.d01".
    std::replace(file.begin(), file.end(), '/', '\\');
    return "T:\\" + file;
  }

  // A member of the derived class, so env already exists when its path is mapped and still exists
  // when the mapping ends.
  platform::fs::ScopedDrive dataDrive_{'T', env.data.path()};
};

// Site.d01 is larger than the disk lets a file grow: the copy over the existing database in
// Copy fails, Copy keeps every file byte for byte, and the message names the file and why.
TEST_F(OrvikTransfer, ACopyOverAnExistingDatabaseReplacesItOnlyWhenWhole) {
  create("Db", "Site");
  create("Copy", "Site");
  grow("Db/Site.d01");
  // Read after both databases are made and before the limit, so it is the state the failed copy
  // has to leave.
  const auto before = filesIn(env.data, "Copy");
  CDbManagement::_DBIMPLINFO i = info(3, false);
  {
    // The limit holds inside this block alone, and the reads and the second copy after it work
    // without it.
    testsupport::FileSizeLimit full(100000);
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(manager.TransferDB(1, i, env.data.file("Db").c_str(), env.data.file("Copy").c_str(), "Site", "Site"));
  }
  EXPECT_EQ(filesIn(env.data, "Copy"), before);
  EXPECT_NE(lastMessage().find("cannot write " + shown("Copy/Site.d01") + ": File too large"), std::string::npos)
      << lastMessage();
  // The same call now succeeds, which shows that the failure came from the limit and that
  // replacing an existing database by a copy is allowed.
  EXPECT_TRUE(manager.TransferDB(1, i, env.data.file("Db").c_str(), env.data.file("Copy").c_str(), "Site", "Site"));
  // Source and target have the same name here, so both folders must match file by file, dictionary
  // included.
  EXPECT_EQ(filesIn(env.data, "Copy"), filesIn(env.data, "Db"));
}

// Renaming Site to Old, or moving Site onto the Site of another folder, would put it in place
// of another database: refused, with a message that names it, and every file kept.
TEST_F(OrvikTransfer, ARenameOrMoveOntoAnotherDatabaseIsRefused) {
  create("Db", "Site");
  create("Db", "Old");
  create("Other", "Site");
  // Makes Site differ from the two others, so a file put in place of another would show in the
  // comparison.
  grow("Db/Site.d01");
  const auto db = filesIn(env.data, "Db");
  const auto other = filesIn(env.data, "Other");
  CDbManagement::_DBIMPLINFO renamed = info(3, false);
  EXPECT_FALSE(manager.RenameDB(renamed, env.data.file("Db").c_str(), "Old", "Site"));
  // The refusal names the target's dictionary file, which carries the library number: Old3.dbd.
  EXPECT_NE(lastMessage().find(shown("Db/Old3.dbd") + ": another database has that name"), std::string::npos)
      << lastMessage();
  CStoreDatabase database;
  CDbManagement m;
  CDbManagement::_DBIMPLINFO moved = test::makeInfo(&module, &database, 3, false);
  EXPECT_FALSE(m.TransferDB(0, moved, env.data.file("Db").c_str(), env.data.file("Other").c_str(), "Site", "Site"));
  EXPECT_NE(lastMessage().find(shown("Other/Site3.dbd") + ": another database has that name"), std::string::npos)
      << lastMessage();
  EXPECT_EQ(filesIn(env.data, "Db"), db);
  EXPECT_EQ(filesIn(env.data, "Other"), other);
}

// The refusal names a folder held in GBK bytes (数据) by its characters.
TEST_F(OrvikTransfer, ARefusalNamesAGbkFolderAsItReads) {
  // The folder is created under these raw bytes, while the expected message holds the same two
  // characters as the source text encodes them.
  const std::string folder = "\xCA\xFD\xBE\xDD";
  create(folder, "Site");
  create(folder, "Old");
  CDbManagement::_DBIMPLINFO renamed = info(3, false);
  EXPECT_FALSE(manager.RenameDB(renamed, env.data.file(folder).c_str(), "Old", "Site"));
  EXPECT_NE(lastMessage().find(shown("数据/Old3.dbd") + ": another database has that name"), std::string::npos)
      << lastMessage();
}

// A move onto another device whose disk cannot take Site.k01: the files already copied go
// back, and where the target will not let them go (a card that keeps them), the sources were
// never removed; so the database stays whole where it was. (Another device is a tmpfs of the
// test's own, else the renames fail as between two.)
TEST_F(OrvikTransfer, AMoveThatCannotFinishPutsBackWhatItMoved) {
  // The first run lets the copies be removed from the target; the second makes their removal fail,
  // so that the sources are all that keeps the database whole.
  for (const bool copiesStay : {false, true}) {
    SCOPED_TRACE(copiesStay ? "copies that cannot be taken away" : "copies taken away");
    const std::string source = copiesStay ? "Kept" : "Db";
    testsupport::TempDir elsewhere;
    // The target lies outside the data folder, so it gets a drive letter of its own for the
    // message to name.
    const platform::fs::ScopedDrive elsewhereDrive('U', elsewhere.path());
    const std::string target = elsewhere.file("Other");
    fs::create_directories(target);
    std::optional<testsupport::SmallTmpfs> device;
    if (!copiesStay) device.emplace(target, "size=16m");
    std::optional<test::MoveFaults> faults;
    // Without a mounted device both folders are on one file system, where a rename would simply
    // succeed; MoveFaults makes it fail as between two.
    if (copiesStay || !device->mounted()) faults.emplace(env.data.file(source), target);
    if (copiesStay) faults->failRemoving(target, EBUSY);
    create(source, "Site");
    // Site.k01 is the file that cannot be written, so the smaller Site3.dbd and Site.d01 can be
    // copied before the move fails.
    grow(source + "/Site.k01");
    const auto before = filesIn(env.data, source);
    CDbManagement::_DBIMPLINFO i = info(3, false);
    CDbManagement m;
    {
      testsupport::FileSizeLimit full(100000);
      ASSERT_TRUE(full.ok());
      EXPECT_FALSE(m.TransferDB(0, i, env.data.file(source).c_str(), target.c_str(), "Site", "Site"));
    }
    // Holds in both runs: the source folder keeps each file with its bytes.
    EXPECT_EQ(filesIn(env.data, source), before);
    // In the other run the copies cannot be removed, so nothing is asked of the target.
    if (!copiesStay) EXPECT_TRUE(fs::is_empty(target));
    EXPECT_NE(lastMessage().find("U:\\Other\\Site.k01: File too large"), std::string::npos) << lastMessage();
  }
}

// What stands at a target name that is no database's file is named as what it is.
TEST_F(OrvikTransfer, AMoveSaysWhatStandsAtTheTarget) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  // The link is relative to Other, where it is made, and the message is expected to give the file
  // it leads to as a full drive path.
  const Case cases[] = {
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       "it is a FIFO, not a regular file"},
      {"a folder", [](const std::string& at) { fs::create_directories(at); }, "it is a folder, not a regular file"},
      {"a link outside", [](const std::string& at) { fs::create_symlink("../Outside/victim.txt", at); },
       "it is a link to T:\\Outside\\victim.txt"},
  };
  create("Db", "Site");
  const auto db = filesIn(env.data, "Db");
  env.data.write("Outside/victim.txt", "keep");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away what the case before put there, so each one starts with an empty target.
    fs::remove_all(env.data.file("Other"));
    fs::create_directories(env.data.file("Other"));
    // Placed at the name of the dictionary file that the move would create.
    c.make(env.data.file("Other/Site3.dbd"));
    CStoreDatabase database;
    CDbManagement m;
    CDbManagement::_DBIMPLINFO moved = test::makeInfo(&module, &database, 3, false);
    EXPECT_FALSE(m.TransferDB(0, moved, env.data.file("Db").c_str(), env.data.file("Other").c_str(), "Site", "Site"));
    EXPECT_NE(lastMessage().find(shown("Other/Site3.dbd") + ": " + c.reason), std::string::npos)
        << lastMessage();
    EXPECT_EQ(filesIn(env.data, "Db"), db);
    // Writing through the link would have changed this file, which lies outside both folders.
    EXPECT_EQ(env.data.read("Outside/victim.txt"), "keep");
  }
}

// A move onto another device whose sources cannot be deleted (a card mounted read-only):
// the move fails and says why, and the database stays in one folder, whole.
TEST_F(OrvikTransfer, AMoveWhoseSourcesCannotBeDeletedKeepsOneCopy) {
  testsupport::SmallTmpfs card(env.data.file("Card"), "size=4m");
  std::optional<test::MoveFaults> faults;
  if (!card.mounted()) faults.emplace(env.data.file("Card"), env.data.file("Db"));
  // The database has to be made while the card can still be written.
  create("Card", "Site");
  const auto before = filesIn(env.data, "Card");
  if (faults) {
    // EROFS is the error a read-only mount gives, so both branches lead to the same text in the
    // message.
    faults->failRemoving(env.data.file("Card"), EROFS);
  } else {
    // Changes the mounted card to read-only in place, with the files just created on it.
    ASSERT_EQ(::mount(nullptr, env.data.file("Card").c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                      nullptr),
              0)
        << std::strerror(errno);
  }
  CDbManagement::_DBIMPLINFO i = info(3, false);
  EXPECT_FALSE(manager.TransferDB(0, i, env.data.file("Card").c_str(), env.data.file("Db").c_str(), "Site", "Site"));
  EXPECT_NE(lastMessage().find(": Read-only file system"), std::string::npos) << lastMessage();
  EXPECT_EQ(filesIn(env.data, "Card"), before);
  // The move may have made the target folder before it failed, so an empty folder is accepted as
  // well as none.
  EXPECT_TRUE(!fs::exists(env.data.file("Db")) || fs::is_empty(env.data.file("Db"))) << "no second copy";
}

// A move onto another device where a later source cannot be deleted once an earlier one was
// (a file in use as a mount point): the earlier one comes back, the copies go, and the message
// names the file that stayed.
TEST_F(OrvikTransfer, AMoveWhoseLaterSourceCannotBeDeletedPutsBackTheEarlierOnes) {
  testsupport::TempDir elsewhere;
  const platform::fs::ScopedDrive elsewhereDrive('U', elsewhere.path());
  const std::string target = elsewhere.file("Other");
  testsupport::SmallTmpfs device(target, "size=16m");
  std::optional<test::MoveFaults> faults;
  if (!device.mounted()) faults.emplace(env.data.file("Db"), target);
  create("Db", "Site");
  const auto before = filesIn(env.data, "Db");
  const std::string pinned = env.data.file("Db/Site.k01");
  // Mounting the file onto itself makes its removal fail with EBUSY, while it can still be read
  // and copied.
  if (faults)
    faults->failRemoving(pinned, EBUSY);
  else
    ASSERT_EQ(::mount(pinned.c_str(), pinned.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
  CDbManagement::_DBIMPLINFO i = info(3, false);
  const bool moved = manager.TransferDB(0, i, env.data.file("Db").c_str(), target.c_str(), "Site", "Site");
  // Undone before the checks, with the result kept in moved, so that a failing check cannot leave
  // the mount behind for the clean-up of the folder.
  if (!faults) ::umount2(pinned.c_str(), MNT_DETACH);
  EXPECT_FALSE(moved);
  EXPECT_NE(lastMessage().find("cannot move " + shown("Db/Site.k01") + " to U:\\Other\\Site.k01: Device or resource busy"),
            std::string::npos)
      << lastMessage();
  // Site.k01 stayed all along; the files removed before it must be back with the same bytes.
  EXPECT_EQ(filesIn(env.data, "Db"), before);
  EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(OrvikDbManagement, ACopyOwnsItsFileTable) {
  CDbManagement::_DBIMPLINFO i = info(3, false);
  const std::string folder = env.data.file("Db");
  std::optional<CDbManagement> first;
  // An optional, so that the original can be destroyed before its copy is used.
  first.emplace();
  ASSERT_TRUE(first->CreateDB(i, folder.c_str(), "Site"));
  CDbManagement copy(*first);
  // If the copy shared the original's file table, the next call would work on freed memory.
  first.reset();
  EXPECT_TRUE(copy.IsAvailable(i, folder.c_str(), "Site"));
  CDbManagement assigned;
  // Assignment is tested apart from the copy constructor, with a target that has no table yet.
  assigned = copy;
  EXPECT_TRUE(assigned.IsAvailable(i, folder.c_str(), "Site"));
}

// Initial data: PROJ.A and PROJ.B are loaded in order and recorded only after loading.
TEST_F(OrvikDbManagement, InitialDataLoadedInOrderAndRecordedAfter) {
  test::DictionaryModule proj{rdm::makeDictionary({"PROJ.d01"})};
  test::RecordingLoader loader;
  CDbManagement::_DBIMPLINFO i = test::makeInfo(&proj, &db, 1, true);
  i.nOptions = CDbManagement::kLoadInitialData;
  // The loader keeps what it is given, so the test can compare both the order and the contents.
  i.pInitialDataLoader = &loader;
  const std::string initial = env.data.file("Initial");
  fs::create_directories(initial);
  const std::string a = initial + "/PROJ.A.odb";
  const std::string b = initial + "/PROJ.B.odb";
  const std::string empty = initial + "/PROJ.Empty.odb";
  std::ofstream(a) << "alpha";
  std::ofstream(b) << "beta";
  std::ofstream(empty) << "";
  auto& map = TheDatabaseTask().InitialFileMap();
  map.clear();
  // Filled by hand in the form CreateInitialFileMap builds: path, ">", creation time, with "|"
  // between entries, under the part of the file name before its first dot.
  map["PROJ"] = a + ">2026/01/01 10:00:00|" + b + ">2026/01/01 10:00:01|" + empty + ">2026/01/01 10:00:02";
  ASSERT_NE(manager.OpenDB(i, nullptr, nullptr), 0);
  ASSERT_EQ(loader.loaded.size(), 2u);
  // The loader gets the part between PROJ and the extension, "A", with the file's contents.
  EXPECT_EQ(loader.loaded[0], (std::pair<std::string, std::string>{"A", "alpha"}));
  EXPECT_EQ(loader.loaded[1], (std::pair<std::string, std::string>{"B", "beta"}));
  EXPECT_EQ(GetOfficeProfileString("InitialData", "PROJ.A", nullptr), "2026/01/01 10:00:00");
  EXPECT_EQ(GetOfficeProfileString("InitialData", "PROJ.B", nullptr), "2026/01/01 10:00:01");
  // The empty file is neither passed to the loader nor recorded.
  EXPECT_EQ(GetOfficeProfileString("InitialData", "PROJ.Empty", nullptr), "");
  // The open takes the entry out of the map, so a later open has no files left to load for PROJ.
  EXPECT_EQ(map.count("PROJ"), 0u);
}

}  // namespace
