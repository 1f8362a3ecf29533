// Code lists saved through the manager into their database files and the project
// database, and read back: contents, order, ids, deletions, renames, control files.
#include "StorageFixture.h"

#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/storage/CLDBInterface.h"
#include "codelist/library/storage/CodelistKey.h"
#include "maker/tarn025/Tarn025.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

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
  const std::uint32_t id = MakeCodelistKey("Roads", path, 61388.5);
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
