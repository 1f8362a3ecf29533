/*
 * Builds the sample code list that the conversion tests share, and reads databases and goldens
 * back for comparison. writeSampleCodelist creates a database through the TRN calls and fills it
 * with layers first, then codes with their shortcuts and attributes, since each later record
 * carries the id of an earlier one. dump and sqliteIntact look at a finished database from
 * outside, one as a listing and one through SQLite itself. Failures inside these helpers are
 * reported as gtest failures, so they belong in a running test.
 */
#include "codelist/library/conversion/tests/SampleCodelist.h"

#include "maker/tarn025/Tarn025.h"
#include "maker/tarn025/TarnDump.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace clctest {
namespace {

// The text must be shorter than the field: seven bytes fit in char[8], eight do not. No terminator
// is copied; the records are zeroed before use, and the byte left over ends the text.
template <std::size_t N>
void put(char (&field)[N], const std::string& text) {
  ASSERT_LT(text.size(), N);
  std::memcpy(field, text.data(), text.size());
}

struct AttributeSpec {
  const char* name;
  int valueType;
  // May pack several values into one string, separated by the byte 1, as "Oak", "Pine" and 松树 do
  // for Species.
  std::string text;
  int flags;
  double defaultValue;
};

// The code goes in first, because its id is known only after TRN_Add; the shortcut and the
// attributes then refer to it.
void addCode(short handle, int layerId, const char* code, const std::string& name, int objectType, int shortCut,
             const std::vector<AttributeSpec>& attributes) {
  _TRN_THEMCODE record{};
  record.layerId = static_cast<std::uint16_t>(layerId);
  put(record.code, code);
  put(record.name, name);
  record.objectType = static_cast<std::uint8_t>(objectType);
  ASSERT_EQ(TRN_Add(handle, &record), TRN_OK);
  // Zero means that the code gets no shortcut record.
  if (shortCut) {
    TRN_CODE_SHORTCUT shortcut{record.id, static_cast<std::uint16_t>(shortCut)};
    ASSERT_EQ(TRN_Add(handle, &shortcut), TRN_OK);
  }
  for (const AttributeSpec& spec : attributes) {
    _TRN_ATTRIB attribute{};
    attribute.codeId = record.id;
    put(attribute.name, spec.name);
    attribute.valueType = static_cast<std::uint8_t>(spec.valueType);
    put(attribute.text, spec.text);
    attribute.flags = static_cast<std::uint8_t>(spec.flags);
    attribute.defaultValue = spec.defaultValue;
    ASSERT_EQ(TRN_Add(handle, &attribute), TRN_OK) << spec.name;
  }
}

}  // namespace

std::string gbk(const std::string& utf8) { return platform::text::utf8ToGbk(utf8); }

void writeSampleCodelist(const std::string& folder, const std::string& file) {
  ASSERT_EQ(TRN_SetWorkDB(folder.c_str()), TRN_OK);
  _TRN_CODELIST list{};
  put(list.name, gbk("树木"));
  put(list.author, gbk("王工"));
  put(list.fileName, gbk(file));
  // Days counted as a Modified Julian Date: 61388 is 2026-12-14, and the half is noon.
  list.date = 61388.5;  // 2026-12-14 12:00:00
  list.templateId = 2000;  // OstraD_基础, a template the suite ships
  ASSERT_EQ(TRN_Create(&list), TRN_OK);
  short handle = -1;
  ASSERT_EQ(TRN_Open(&list, &handle, TRN_MODE_EDIT), TRN_OK);
  // The level is set to 2 before the first record is added and back to 0 before the handle is
  // closed.
  ASSERT_EQ(TRN_SetSecurityLevel(handle, 2), TRN_OK);
  _TRN_LAYER roads{};
  put(roads.name, gbk("道路"));
  ASSERT_EQ(TRN_Add(handle, &roads), TRN_OK);
  // Added second, after the roads; BAUM belongs to this layer, and its interchange record
  // accordingly names layer 2.
  _TRN_LAYER trees{};
  put(trees.name, "Trees");
  ASSERT_EQ(TRN_Add(handle, &trees), TRN_OK);
  addCode(handle, trees.id, "BAUM", gbk("树"), 1, 5,
          {{"Height", 2, "0.000000\x01" "50.000000", 0x02 | 0x08, 3.5},
           {"Species", 1, "Oak\x01Pine\x01" + gbk("松树"), 0x01 | 0x08, 2.0},
           {"Note", 1, "Twelve bytes", 0x08, 1.0},
           {"Count", 3, "", 0x04, 0.0},
           {"Fixed", 3, "", 0x10 | 0x08, 7.0}});
  // Nine attributes, A1 to A9 with the values v1 to v9: one more than the Tesk records keep, which
  // gives the tests their cut.
  std::vector<AttributeSpec> nine;
  static const char* names[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"};
  for (int i = 0; i < 9; ++i) nine.push_back({names[i], 1, "v" + std::to_string(i + 1), 0x08, 1.0});
  addCode(handle, roads.id, "ROAD", gbk("道路中线"), 2, 0, nine);
  // Layer id 0 puts the code in neither of the two layers, and the empty list leaves it without
  // attributes.
  addCode(handle, 0, "FREE", "Free text", 4, 12, {});
  // The pointer from c_str() stays valid because the temporary string lives until the whole
  // addCode call has returned.
  addCode(handle, 0, "AREA", gbk("面积"), 3, 0, {{gbk("类别").c_str(), 1, gbk("中"), 0x04 | 0x10 | 0x08, 1.0}});
  ASSERT_EQ(TRN_SetSecurityLevel(handle, 0), TRN_OK);
  ASSERT_EQ(TRN_Close(handle), TRN_OK);
}

// tzset makes the C library take up the TZ value that tz_ has just set; from then on the process
// clock is the fixed one.
FixedTime::FixedTime()
    : tz_("TZ", "UTC"), clock_(std::chrono::system_clock::from_time_t(1796889600)) {  // 2026-12-10 08:00:00
  tzset();
  platform::process::setClock(&clock_);
}

// The clock is unhooked in the body, before the member clock_ is destroyed, so the process never
// keeps a pointer to a dead object.
FixedTime::~FixedTime() {
  platform::process::setClock(nullptr);
  tzset();
}

std::string dump(const std::string& path) {
  std::string listing;
  tarn::dumpFile(path, listing);
  return listing;
}

// A golden that cannot be read is reported here with its reason, and the test runs on with
// whatever was read.
std::string golden(const std::string& name) {
  std::string bytes;
  const auto read = platform::fs::readFile(std::string(TERRAK_TESTDATA_DIR) + "/codelist/" + name, bytes);
  EXPECT_TRUE(read) << read.error;
  return bytes;
}

// Opened read-only, so a missing file gives false and is not created. A sound database answers the
// check with the single row "ok"; any other answer or a failed step gives false.
bool sqliteIntact(const std::string& path) {
  sqlite3* db = nullptr;
  bool intact = false;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      intact = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
    // The statement has to be finalized before the close, which would otherwise refuse with the
    // statement open; a null statement is harmless here.
    sqlite3_finalize(stmt);
  }
  // Also needed after a failed open, since SQLite usually hands out a handle even then.
  sqlite3_close(db);
  return intact;
}

}  // namespace clctest
