#pragma once
// One code-list database file on SQLite (schema in README.md): rows of code lists, layers,
// codes, short cuts and attributes, each table in insertion order (its seq). Opening
// checks that the file is one of ours and whole; writing happens in one transaction from
// open to close. Walking a table row after row steps one statement; any write ends the walks,
// and the next row is then looked up afresh.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarn {

inline constexpr int kRelease = 2 * 256 + 0;  // 2.0, what this manager writes

struct ListRow {
  std::int64_t list = 1;
  std::string name;
  std::string author;
  double date = 0.0;
  int templateId = 0;
};
struct LayerRow {
  std::int64_t seq = 0;
  int id = 0;
  std::string name;
};
struct CodeRow {
  std::int64_t seq = 0;
  int id = 0;
  int layerId = 0;
  std::string code;
  std::string name;
  int objectType = 0;
};
struct ShortcutRow {
  std::int64_t seq = 0;
  int codeId = 0;
  int shortCut = 0;
};
struct AttributeRow {
  std::int64_t seq = 0;
  int codeId = 0;
  int id = 0;
  std::string name;
  int valueType = 0;
  std::string text;
  int flags = 0;
  double defaultValue = 0.0;
};

enum class Opened { Ok, Missing, NotOurs, Failed };

// The system's error number behind the last failed write or read of a database file (ENOSPC
// for a full disk), 0 when none; taking it clears it.
int takeSystemError();

class Database {
 public:
  // Statements prepared on this file, by the address of their text (always a literal);
  // finalized when it closes.
  using Cache = std::unordered_map<const char*, sqlite3_stmt*>;

  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A new file holding the schema and no list, at a name of its own (a replacement beside its
  // target, which discards it when it cannot be set up); fails when something exists at path.
  Opened create(const std::string& path);
  Opened open(const std::string& path, bool writable);
  bool commit();  // ends the write transaction (writable databases)
  void close();   // without commit: what was written is rolled back

  int release() const { return release_; }
  bool writable() const { return writable_; }

  // Every failure of the calls below is reported by ok() turning false.
  bool ok() const { return ok_; }

  std::vector<ListRow> lists();
  bool insertList(const ListRow& row);
  bool updateList(const ListRow& row);

  // The row of the list with the smallest seq above after (0 = the first) that matches.
  // Without a filter, asking for the row after the one given last steps on in one walk.
  std::optional<LayerRow> layerAfter(std::int64_t list, std::int64_t after, const std::string* name);
  std::optional<CodeRow> codeAfter(std::int64_t list, std::int64_t after, const int* layerId, const std::string* code);
  std::optional<ShortcutRow> shortcutAfter(std::int64_t list, std::int64_t after, int codeId);
  std::optional<AttributeRow> attributeAfter(std::int64_t list, std::int64_t after, const int* codeId,
                                             const std::string* name);

  // Inserts; the id fields are the caller's. Attribute rows wait in memory and go into the
  // file many at a time (one statement for a batch): before anything reads the attribute
  // table, and at commit. A failed write shows at the insert or commit that makes it.
  bool insert(std::int64_t list, const LayerRow& row);
  bool insert(std::int64_t list, const CodeRow& row);
  bool insert(std::int64_t list, const ShortcutRow& row);
  bool insert(std::int64_t list, const AttributeRow& row);

  // The largest id in a table (attributes: of one code); 0 when empty.
  int maxLayerId(std::int64_t list);
  int maxCodeId(std::int64_t list);
  int maxAttributeId(std::int64_t list, int codeId);
  // Whether a code already has an attribute of that name.
  bool hasAttribute(std::int64_t list, int codeId, const std::string& name);

  // Copies one list with all its rows from another database as list 1 of this one.
  bool copyList(Database& from, const ListRow& list);

 private:
  // A walk through one table in stored order: a statement stepping from row to row, the list
  // (and code) it walks and the seq of the row it gave last.
  struct Walk {
    sqlite3_stmt* stmt = nullptr;
    std::int64_t list = 0;
    std::int64_t filter = 0;
    std::int64_t last = 0;
    bool active = false;
  };
  enum WalkKind { kLayerWalk, kCodeWalk, kAttributeWalk, kCodeAttributeWalk, kWalkKinds };
  // Places the walk's statement on the row after after (of the list, and of the code given
  // as filter when its statement has a third parameter): one step when it stands on after,
  // else a fresh look-up. True while a row is there.
  bool walkTo(Walk& walk, const char* sql, std::int64_t list, std::int64_t after, std::int64_t filter);
  // The row after after in a walk, as read makes it of the walk's statement; none at the end.
  template <typename Read>
  auto walkRow(WalkKind kind, const char* sql, std::int64_t list, std::int64_t after, std::int64_t filter, Read read);
  // Resets every walk: done before each write, so no statement reads while the file changes.
  void stopWalks();
  bool exec(const char* sql);
  bool checkSchema();
  static constexpr std::size_t kAttributeBatch = 32;
  bool writeWaitingAttributes();
  struct CodeAttributes {
    std::set<std::string> names;
    int largestId = 0;
  };
  CodeAttributes& attributesOf(std::int64_t list, int codeId);
  // Whether the attribute table was empty at the first look: then every attribute is
  // followed in memory and none has to be looked up.
  bool attributesAllFollowed();
  sqlite3* db_ = nullptr;
  Cache cache_;
  Walk walks_[kWalkKinds];
  std::unordered_map<std::int64_t, int> largestCodeId_;  // by list, once looked up
  std::map<std::pair<std::int64_t, int>, CodeAttributes> attributesByCode_;  // by list and code, once looked up
  std::vector<std::pair<std::int64_t, AttributeRow>> waitingAttributes_;    // by list, in insertion order
  bool attributesLooked_ = false;
  bool attributesAllFollowed_ = false;
  bool writable_ = false;
  bool inTransaction_ = false;
  bool ok_ = true;
  int release_ = 0;
};

}  // namespace tarn
