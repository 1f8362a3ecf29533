// Code lists saved through the manager into their database files and the project
// database, and read back: contents, order, ids, deletions, renames, control files.
#include "StorageFixture.h"

#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/storage/CLDBInterface.h"
#include "codelist/library/storage/CodelistKey.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/DriveMap.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kdrtest::gbk;

// What a user sees of a code list: layers, codes and attributes with every value.
std::string contents(CCLObjectManager& m, const std::string& name) {
  std::ostringstream out;
  m.SetCurrentCodelist(name);
  out << "list " << m.GetCurrentCodelist() << " by " << m.GetCurrentCodelistAuthor() << "\n";
  for (unsigned l = 0; l < m.GetCountOfLayer(); ++l) {
    const std::string layer = m.GetLayer(l);
    m.SetCurrentLayer(layer);
    out << " layer " << layer << "\n";
    for (unsigned c = 0; c < m.GetCountOfCode(); ++c) {
      const std::string code = m.GetCode(c);
      m.SetCurrentCode(code);
      out << "  code " << code << " '" << m.GetCurrentCodeName() << "' " << m.GetCurrentCodeObjectType() << " key "
          << m.GetCurrentCodeShortCut() << "\n";
      for (unsigned a = 0; a < m.GetCountOfAttribute(); ++a) {
        m.SetCurrentAttribute(m.GetAttribute(a));
        std::string list = m.GetCurrentValueList();
        for (char& ch : list)
          if (ch == '\x01') ch = '|';
        out << "   attr " << m.GetCurrentAttribute() << " " << m.GetCurrentAttributeType() << " / "
            << m.GetCurrentAttributeValueType() << " / " << m.GetCurrentAttributeValueRegion() << " [" << list
            << "] (" << m.GetCurrentDefaultValue() << ")\n";
      }
    }
  }
  return out.str();
}

struct AttributeCase {
  const char* name;
  CKDRDefaultValues::AttrType type;
  CKDRDefaultValues::AttrValueType valueType;
  CKDRDefaultValues::AttrValueRegion region;
  const char* list;
  const char* defaultValue;  // null: none
};

// Every attribute type, value type and value region, with and without a default.
const AttributeCase kAttributes[] = {
    {"Note", CKDRDefaultValues::Normal, CKDRDefaultValues::Character, CKDRDefaultValues::NoRegion, "", "Twelve bytes"},
    {"Plain", CKDRDefaultValues::Normal, CKDRDefaultValues::Character, CKDRDefaultValues::NoRegion, "", nullptr},
    {"Species", CKDRDefaultValues::Mandatory, CKDRDefaultValues::Character, CKDRDefaultValues::ChoiceList,
     "Oak\x01Pine\x01\xcb\xc9", "Pine"},
    {"Height", CKDRDefaultValues::Fixed, CKDRDefaultValues::Real, CKDRDefaultValues::Range, "0.5\x01" "50.25", "3.5"},
    {"Count", CKDRDefaultValues::Mandatory, CKDRDefaultValues::Integer, CKDRDefaultValues::NoRegion, "", "7"},
    {"Lanes", CKDRDefaultValues::Fixed, CKDRDefaultValues::Integer, CKDRDefaultValues::ChoiceList, "1\x01" "2\x01" "4",
     "4"},
    {"Width", CKDRDefaultValues::Normal, CKDRDefaultValues::Real, CKDRDefaultValues::NoRegion, "", nullptr},
    {"Grade", CKDRDefaultValues::Normal, CKDRDefaultValues::Integer, CKDRDefaultValues::Range, "1\x01" "9", nullptr},
};

void addAttribute(CCLObjectManager& m, const AttributeCase& a) {
  m.AddAttribute(a.name);
  m.SetCurrentAttribute(a.name);
  m.UpdateCurrentValueType(m.GetValueType(a.valueType));
  m.UpdateCurrentValueRegion(m.GetValueRegion(a.region));
  m.UpdateCurrentValueList(a.list);
  m.UpdateCurrentDefaultValue(a.defaultValue ? a.defaultValue : m.GetDefaultNone());
  m.UpdateCurrentAttributeType(m.GetAttributeType(a.type));
}

void addCode(CCLObjectManager& m, const std::string& text, const std::string& name,
             CKDRDefaultValues::CodeDefaultObjectType type, const std::string& shortCut) {
  m.AddCode(text, nullptr);
  m.SetCurrentCode(text);
  std::string n = name, k = shortCut, o = m.GetCodeObjectType(type);
  m.UpdateCurrentCodeName(n);
  m.UpdateCurrentCodeObjectType(o);
  if (!k.empty()) m.UpdateCurrentCodeShortCut(k);
}

// Roads: layers L1 and 道路; codes of every object type, short cuts, every attribute mix.
void buildFullList(CCLObjectManager& m, const std::string& name) {
  m.AddCodelist(name);
  m.SetCurrentCodelist(name);
  m.UpdateCurrentCodelistAuthor(gbk("张三"));
  m.AddLayer("L1");
  m.AddLayer(gbk("道路"));
  m.SetCurrentLayer("L1");
  addCode(m, "BAUM", gbk("树"), CKDRDefaultValues::Point, "5");
  for (const AttributeCase& a : kAttributes) addAttribute(m, a);
  addCode(m, "FREE", "Free text", CKDRDefaultValues::Free, "12");
  m.SetCurrentLayer(gbk("道路"));
  addCode(m, "ROAD", gbk("道路中线"), CKDRDefaultValues::Line, "");
  addCode(m, "AREA", gbk("面积"), CKDRDefaultValues::Polygon, "0");
}

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class SaveAndLoad : public kdrtest::StorageTest {};

TEST_F(SaveAndLoad, AListSavedAndReopenedIsEqualAndItsFileIsAsExpected) {
  auto m = newManager();
  buildFullList(*m, "Roads");
  const std::string before = contents(*m, "Roads");
  m->SetCurrentCodelist("Roads");
  saveCurrentInFolder(*m);
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_FALSE(m->IsStorageAttached());
  EXPECT_FALSE(m->IsCurrentCodelistChanged());
  const std::string listing = dump("Roads.crf");
  EXPECT_EQ(listing, kdrtest::golden("storage-roads.dump", listing));

  const std::string path = fileText("Roads.crf");
  const std::uint32_t id = MakeCodelistFileKey("Roads", nativeFile("Roads.crf"), 61388.5);
  EXPECT_EQ(projectQuery("SELECT CAST(Name AS TEXT), hex(Path), CodelistId, Unused, Created FROM CodelistFile"),
            "Roads|" + hex(path) + "|" + std::to_string(id) + "|0|61388.5;");

  auto reopened = newManager();
  reopened->LoadAllCodelist(true);
  ASSERT_EQ(reopened->GetCountOfCodelist(), 1u);
  EXPECT_EQ(contents(*reopened, "Roads"), before);
  EXPECT_EQ(reopened->GetCodelistDBName(0), folderText());
  EXPECT_EQ(projectQuery("PRAGMA integrity_check"), "ok;");
}

}  // namespace

namespace {

// Three lists saved in order; a manager built before knows none of them.
void saveThree(kdrtest::StorageTest& t, CCLObjectManager& m) {
  for (const char* name : {"Roads", "Rivers", "Trees"}) {
    m.AddCodelist(name);
    m.SetCurrentCodelist(name);
    m.AddLayer("L1");
    m.SetCurrentLayer("L1");
    m.AddCode(std::string(name).substr(0, 4), nullptr);
    m.UpdateCurrentCodelistDBName(t.folderText());
    m.SaveCurrentCodelist();
  }
}

class Registered : public kdrtest::StorageTest {
 protected:
  std::string names() { return projectQuery("SELECT CAST(Name AS TEXT) FROM CodelistFile ORDER BY Seq"); }
  std::string entries() {
    return projectQuery("SELECT CAST(Name AS TEXT), hex(Path), CodelistId, Created FROM CodelistFile ORDER BY Seq");
  }
  void saveTheGbkTwinWithALayer();
  // Every entry's id rewritten as the earlier program keyed it: on the text of its path.
  void giveEntriesTheirEarlierIds() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(projectFile().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT Seq, CAST(Name AS BLOB), CAST(Path AS BLOB), Created FROM CodelistFile",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<std::pair<sqlite3_int64, std::uint32_t>> ids;
    auto bytes = [rows](int column) {
      return std::string(static_cast<const char*>(sqlite3_column_blob(rows, column)),
                         sqlite3_column_bytes(rows, column));
    };
    while (sqlite3_step(rows) == SQLITE_ROW)
      ids.emplace_back(sqlite3_column_int64(rows, 0),
                       MakeCodelistKey(bytes(1), bytes(2), sqlite3_column_double(rows, 3)));
    sqlite3_finalize(rows);
    ASSERT_FALSE(ids.empty());
    for (const auto& [seq, id] : ids) {
      const std::string sql =
          "UPDATE CodelistFile SET CodelistId = " + std::to_string(id) + " WHERE Seq = " + std::to_string(seq);
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
  }
  // The list name with the one layer layer, saved into the code-list folder by a model of its own.
  void storeList(const std::string& name, const std::string& layer) {
    auto writer = newManager();
    writer->AddCodelist(name);
    writer->SetCurrentCodelist(name);
    writer->AddLayer(layer);
    writer->UpdateCurrentCodelistDBName(folderText());
    writer->SaveCurrentCodelist();
  }
  // Saves the current list of m, which succeeds without a question.
  void saveWithoutAQuestion(CCLObjectManager& m) {
    prompt_.clear();
    try {
      m.SaveCurrentCodelist();
    } catch (const CCLObjectException& error) {
      FAIL() << error.GetID() << " " << error.GetText();
    }
    EXPECT_TRUE(prompt_.shown().empty());
  }
};

TEST_F(Registered, ListsLoadInRegistrationOrderAsStoredListsWithNothingCurrent) {
  auto writer = newManager();
  saveThree(*this, *writer);
  EXPECT_EQ(names(), "Roads;Rivers;Trees;");
  auto m = newManager();
  m->LoadAllCodelist(true);
  ASSERT_EQ(m->GetCountOfCodelist(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(m->GetCodelist(i), std::vector<std::string>({"Roads", "Rivers", "Trees"})[i]);
    EXPECT_EQ(::CLObjectManagerTestAccess::codelist(*m, i)->GetStateValue(), CCode::Stored);
  }
  EXPECT_EQ(m->GetCurrentCodelist(), "");
  // A vanished file's entry is purged when the storage opens.
  fs::remove(nativeFile("Rivers.crf"));
  auto again = newManager();
  again->LoadAllCodelist(false);
  EXPECT_EQ(again->GetCountOfCodelist(), 2u);
  EXPECT_EQ(names(), "Roads;Trees;");
}

TEST_F(Registered, AChangedListIsRewrittenUnderANewIdAndARenamedOneKeepsItsOldEntry) {
  auto writer = newManager();
  saveThree(*this, *writer);
  auto m = newManager();
  m->LoadAllCodelist(true);
  clock_.advanceMs(86400000);  // one day later: a new creation date, so a new id
  m->SetCurrentCodelist("Roads");
  m->SetCurrentLayer("L1");
  m->AddCode("NEW", nullptr);
  m->SetCurrentCodelist("Trees");
  m->UpdateCurrentCodelist("Forest");
  m->SetCurrentCodelist("Rivers");  // Stored: not written
  const std::string riversBefore = kdrtest::readBytes(nativeFile("Rivers.crf"));
  m->SaveAllChangedCodelist();

  EXPECT_EQ(names(), "Rivers;Trees;Roads;Forest;");
  EXPECT_EQ(kdrtest::readBytes(nativeFile("Rivers.crf")), riversBefore);
  EXPECT_TRUE(fs::exists(nativeFile("Trees.crf")));
  EXPECT_NE(dump("Roads.crf").find("\"NEW\""), std::string::npos);
  EXPECT_NE(dump("Roads.crf").find("date 2026-12-15 12:00:00"), std::string::npos);
  const std::uint32_t id = MakeCodelistFileKey("Roads", nativeFile("Roads.crf"), 61389.5);
  EXPECT_EQ(projectQuery("SELECT CodelistId FROM CodelistFile WHERE CAST(Name AS TEXT) = 'Roads'"),
            std::to_string(id) + ";");
  EXPECT_EQ(::CLObjectManagerTestAccess::codelist(*m, m->GetCodelistIndex("Roads"))->GetID(), static_cast<int>(id));
  EXPECT_EQ(projectQuery("PRAGMA integrity_check"), "ok;");
  // Saving a stored list does nothing.
  m->SetCurrentCodelist("Roads");
  m->SaveCurrentCodelist();
  EXPECT_EQ(names(), "Rivers;Trees;Roads;Forest;");
}

// A list saves into the folder it was read from, by that folder's bytes: a folder in GBK bytes
// that reads as its name, made beside it by another program meanwhile, is not written to.
TEST_F(Registered, AListSavesIntoItsOwnFolderWhenAFolderThatReadsAlikeAppearsBesideIt) {
  auto writer = newManager();
  saveThree(*this, *writer);
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Roads.crf")));
  const std::string twin = folder_.path() + "/" + gbk("代码表");
  fs::create_directory(twin);
  m->SetCurrentCodelist("Roads");
  m->SetCurrentLayer("L1");
  m->AddCode("NEW", nullptr);
  ASSERT_NO_FATAL_FAILURE(saveWithoutAQuestion(*m));
  EXPECT_NE(dump("Roads.crf").find("\"NEW\""), std::string::npos) << dump("Roads.crf");
  EXPECT_TRUE(fs::is_empty(twin)) << "nothing is written into the other folder";
  EXPECT_FALSE(m->IsCurrentCodelistChanged());
}

// A save forgets the table's other entries of the file it wrote, found by its bytes: the entry
// of a file in GBK bytes that reads as the list's own file's name, made beside it meanwhile by
// another program for another list, stays.
TEST_F(Registered, ASaveKeepsTheEntryOfAFileThatReadsAlikeBesideItsOwn) {
  storeList(gbk("河流"), gbk("河道"));
  const std::string own = nativeFile("河流.crf");
  ASSERT_TRUE(fs::exists(own));
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("河流.crf")));
  // Another program stores its list 树木 under the text of that name, in GBK bytes.
  fs::rename(own, nativeFile("aside"));
  auto other = newManager();
  other->AddCodelist(gbk("树木"));
  other->SetCurrentCodelist(gbk("树木"));
  other->AddLayer(gbk("树"));
  other->UpdateCurrentCodelistDBName(folderText());
  other->SaveCurrentCodelistAs(gbk("树木"), fileText("河流.crf"), nativeFile("河流.crf"));
  const std::string twin = nativeFile(gbk("河流") + ".crf");
  if (!fs::exists(twin)) fs::rename(own, twin);
  fs::rename(nativeFile("aside"), own);
  const std::string twinBytes = kdrtest::readBytes(twin);
  ASSERT_EQ(names(), gbk("树木") + ";");

  m->SetCurrentCodelist(gbk("河流"));
  m->AddLayer(gbk("桥梁"));
  ASSERT_NO_FATAL_FAILURE(saveWithoutAQuestion(*m));
  EXPECT_NE(dump("河流.crf").find(gbk("桥梁")), std::string::npos) << dump("河流.crf");
  EXPECT_EQ(kdrtest::readBytes(twin), twinBytes);
  EXPECT_EQ(names(), gbk("树木") + ";" + gbk("河流") + ";") << "the other program's list stays in the table";
}

// Twins: a list's file in UTF-8 and a copy of it that another program spelt in GBK bytes
// beside it, the copy opened by its text and saved with a layer more. Each file keeps an entry
// of its own: the save leaves the other's entry as it was, and each entry goes with its own
// file (removed, it is purged alone; the one left loads the list of its own file).
struct TwinCase {
  const char* name;
  bool removeTheUtf8File;  // else the GBK twin is removed
  bool earlierEntry;       // the UTF-8 file's entry as the earlier program wrote it
};

class TwinEntries : public Registered, public testing::WithParamInterface<TwinCase> {};

// The GBK twin of 测量.crf, opened by the text of that name (which names the twin) in a model of
// its own, saved with the layer 桥梁 added.
void Registered::saveTheGbkTwinWithALayer() {
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("测量.crf")));
  ASSERT_EQ(::CLObjectManagerTestAccess::codelist(*m, 0)->GetDiskFile(), nativeFile(gbk("测量") + ".crf"))
      << "the text names the GBK twin";
  m->SetCurrentCodelist(gbk("测量"));
  m->AddLayer(gbk("桥梁"));
  ASSERT_NO_FATAL_FAILURE(saveWithoutAQuestion(*m));
}

TEST_P(TwinEntries, EachTwinKeepsAnEntryThatGoesWithItsOwnFile) {
  storeList(gbk("测量"), gbk("控制点"));
  const std::string utf8 = nativeFile("测量.crf");
  const std::string twin = nativeFile(gbk("测量") + ".crf");
  ASSERT_TRUE(fs::exists(utf8));
  const TwinCase& c = GetParam();
  if (c.earlierEntry) ASSERT_NO_FATAL_FAILURE(giveEntriesTheirEarlierIds());
  const std::string utf8Entry = entries();
  fs::copy_file(utf8, twin);
  const std::string utf8Bytes = kdrtest::readBytes(utf8);

  ASSERT_NO_FATAL_FAILURE(saveTheGbkTwinWithALayer());
  EXPECT_NE(dump(gbk("测量") + ".crf").find(gbk("桥梁")), std::string::npos);
  EXPECT_EQ(kdrtest::readBytes(utf8), utf8Bytes);
  const std::string both = entries();
  ASSERT_EQ(both.substr(0, utf8Entry.size()), utf8Entry) << "the UTF-8 file's entry stays as it was: " << both;
  const std::string twinEntry = both.substr(utf8Entry.size());
  EXPECT_EQ(projectQuery("SELECT count(DISTINCT CodelistId) FROM CodelistFile"), "2;") << both;

  fs::remove(c.removeTheUtf8File ? utf8 : twin);
  auto reopened = newManager();
  reopened->LoadAllCodelist(true);
  EXPECT_EQ(entries(), c.removeTheUtf8File ? twinEntry : utf8Entry);
  ASSERT_EQ(reopened->GetCountOfCodelist(), 1u);
  reopened->SetCurrentCodelist(gbk("测量"));
  EXPECT_EQ(reopened->GetCountOfLayer(), c.removeTheUtf8File ? 2u : 1u) << "the list of the file left";
}

INSTANTIATE_TEST_SUITE_P(Table, TwinEntries,
                         testing::Values(TwinCase{"TheUtf8FileRemoved", true, false},
                                         TwinCase{"TheGbkTwinRemoved", false, false},
                                         TwinCase{"TheGbkTwinRemovedBesideAnEarlierEntry", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The other way round: the UTF-8 file's list, open since before the twin was made, is saved
// after the twin's list was. The twin's entry and file stay as its list saved them, and the
// entries go with their own files (the twin removed, its entry alone is purged).
TEST_F(Registered, ASaveOfTheUtf8FileKeepsTheEntryOfItsGbkTwin) {
  storeList(gbk("测量"), gbk("控制点"));
  const std::string utf8 = nativeFile("测量.crf");
  const std::string twin = nativeFile(gbk("测量") + ".crf");
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("测量.crf")));
  fs::copy_file(utf8, twin);
  ASSERT_NO_FATAL_FAILURE(saveTheGbkTwinWithALayer());
  const std::string withTwin = entries();
  const std::string twinBytes = kdrtest::readBytes(twin);

  m->SetCurrentCodelist(gbk("测量"));
  m->AddLayer(gbk("河堤"));
  ASSERT_NO_FATAL_FAILURE(saveWithoutAQuestion(*m));
  EXPECT_NE(dump("测量.crf").find(gbk("河堤")), std::string::npos);
  EXPECT_EQ(kdrtest::readBytes(twin), twinBytes);
  EXPECT_EQ(projectQuery("SELECT count(*) FROM CodelistFile"), "2;") << entries();
  const std::string twinEntry = projectQuery(
      "SELECT CAST(Name AS TEXT), hex(Path), CodelistId, Created FROM CodelistFile ORDER BY Seq DESC LIMIT 1");
  EXPECT_NE(withTwin.find(twinEntry), std::string::npos) << "the twin's entry as its save left it: " << entries();

  fs::remove(twin);
  auto reopened = newManager();
  reopened->LoadAllCodelist(true);
  EXPECT_EQ(projectQuery("SELECT count(*) FROM CodelistFile"), "1;");
  ASSERT_EQ(reopened->GetCountOfCodelist(), 1u);
  reopened->SetCurrentCodelist(gbk("测量"));
  ASSERT_EQ(reopened->GetCountOfLayer(), 2u) << "the list of the UTF-8 file";
  EXPECT_EQ(reopened->GetLayer(1), gbk("河堤"));
}

// A list saves to its own file or one the user confirms: renamed after a file that exists
// (another program's list), it replaces that file only when the user says Yes.
TEST_F(Registered, ARenamedListReplacesAnExistingFileOfItsNewNameOnlyWhenTheUserSaysSo) {
  auto writer = newManager();
  saveThree(*this, *writer);
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Trees.crf")));
  m->SetCurrentCodelist("Trees");
  m->UpdateCurrentCodelist("Roads");
  const std::string roads = kdrtest::readBytes(nativeFile("Roads.crf"));
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::No);
  EXPECT_THROW(m->SaveCurrentCodelist(), CCLObjectException);
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, "Cover the file: " + platform::fs::nativeToDrive(nativeFile("Roads.crf")) + "?")
      << "the file by its drive path";
  EXPECT_EQ(kdrtest::readBytes(nativeFile("Roads.crf")), roads);
  EXPECT_TRUE(m->IsCurrentCodelistChanged());
  prompt_.queue(platform::prompt::Answer::Yes);
  m->SaveCurrentCodelist();
  EXPECT_NE(dump("Roads.crf").find("\"Tree\""), std::string::npos) << dump("Roads.crf");
  EXPECT_NE(dump("Trees.crf").find("\"Tree\""), std::string::npos) << "the old file stays";
}

// A list saved over another list's file (Save As onto its name, or renamed after it, the
// user saying Yes; the file named as it is or through a link to its folder) takes that
// file's place in the table: the table holds one entry of the name, the list's own.
struct TakeOverCase {
  const char* name;
  bool saveAs;          // Save As, else renamed and saved
  bool throughLink;     // the file named through a link to its folder (Save As)
};

class TakeOver : public Registered, public testing::WithParamInterface<TakeOverCase> {};

TEST_P(TakeOver, AListSavedOverAnotherListsFileLeavesOneEntryOfItsName) {
  const TakeOverCase& c = GetParam();
  auto writer = newManager();
  saveThree(*this, *writer);
  const std::string link = folder_.path() + "/链接";
  fs::create_directory_symlink(nativeFile(""), link);
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Trees.crf")));
  m->SetCurrentCodelist("Trees");
  clock_.advanceMs(86400000);  // one day later: a new creation date, so a new id
  prompt_.clear();
  try {
    if (c.saveAs) {
      m->SaveCurrentCodelistAs("Roads", c.throughLink ? gbk(link + "/Roads.crf") : fileText("Roads.crf"),
                               c.throughLink ? link + "/Roads.crf" : nativeFile("Roads.crf"));
    } else {
      m->UpdateCurrentCodelist("Roads");
      prompt_.queue(platform::prompt::Answer::Yes);
      m->SaveCurrentCodelist();
    }
  } catch (const CCLObjectException& error) {
    FAIL() << error.GetID() << " " << error.GetText();
  }
  EXPECT_NE(dump("Roads.crf").find("\"Tree\""), std::string::npos) << dump("Roads.crf");
  EXPECT_EQ(names(), "Rivers;Trees;Roads;");
  const int id = ::CLObjectManagerTestAccess::codelist(*m, m->GetCodelistIndex("Roads"))->GetID();
  EXPECT_EQ(projectQuery("SELECT CodelistId FROM CodelistFile WHERE CAST(Name AS TEXT) = 'Roads'"),
            std::to_string(static_cast<std::uint32_t>(id)) + ";");
  auto reopened = newManager();
  reopened->LoadAllCodelist(true);
  EXPECT_EQ(reopened->GetCountOfCodelist(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Table, TakeOver,
                         testing::Values(TakeOverCase{"SaveAs", true, false},
                                         TakeOverCase{"SaveAsThroughALinkToTheFolder", true, true},
                                         TakeOverCase{"RenamedAndSaved", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registered, ADeletedListIsRemovedWhenANewListOfItsNameIsSavedWhateverItsCase) {
  auto writer = newManager();
  saveThree(*this, *writer);
  auto m = newManager();
  m->LoadAllCodelist(true);
  m->SetCurrentCodelist("Roads");
  m->DeleteCurrentCodelist();
  m->AddCodelist("ROADS");
  m->SetCurrentCodelist("ROADS");
  m->AddLayer("Other");
  saveCurrentInFolder(*m);
  EXPECT_FALSE(fs::exists(nativeFile("Roads.crf")));
  EXPECT_TRUE(fs::exists(nativeFile("ROADS.crf")));
  EXPECT_EQ(names(), "Rivers;Trees;ROADS;");
  EXPECT_EQ(m->GetCountOfDeletedCodelist(), 0u);
}

TEST_F(Registered, SavingAllRemovesDeletedListsButNeverAFileAnOpenListLivesIn) {
  auto writer = newManager();
  saveThree(*this, *writer);
  auto m = newManager();
  m->LoadAllCodelist(true);
  m->SetCurrentCodelist("Roads");
  m->DeleteCurrentCodelist();
  m->SetCurrentCodelist("Rivers");
  m->DeleteCurrentCodelist();
  // Rivers is opened again from its file before the deletions are saved.
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Rivers.crf")));
  m->AddCodelist("Lakes");  // New: left for the user to give a folder
  m->SaveAllChangedCodelist();
  EXPECT_FALSE(fs::exists(nativeFile("Roads.crf")));
  EXPECT_TRUE(fs::exists(nativeFile("Rivers.crf")));
  EXPECT_EQ(names(), "Rivers;Trees;");
  EXPECT_EQ(m->GetCountOfDeletedCodelist(), 0u);
  EXPECT_FALSE(fs::exists(nativeFile("Lakes.crf")));
}

TEST_F(Registered, NamesAndLocationsOfTheOpenListsComeFromTheirEntries) {
  auto writer = newManager();
  CCLObjectManager::StringArray names, locations;
  writer->GetAllCodelistNamesAndLocations(names, locations);
  EXPECT_TRUE(names.empty());
  saveThree(*this, *writer);
  writer->AddCodelist("Lakes");
  writer->GetAllCodelistNamesAndLocations(names, locations);
  EXPECT_EQ(names, (CCLObjectManager::StringArray{"Roads", "Rivers", "Trees"}));
  EXPECT_EQ(locations, (CCLObjectManager::StringArray{fileText("Roads.crf"), fileText("Rivers.crf"), fileText("Trees.crf")}));
}

}  // namespace
