// The code-list id against python3's chained zlib.crc32, e.g. for the second row:
//   c = zlib.crc32("道路".encode("gbk")); c = zlib.crc32("/数据/道路.crf".encode("gbk"), c)
//   c = zlib.crc32(struct.pack("<d", 61387.25), c)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "codelist/library/storage/CodelistKey.h"

namespace {

// The ids come from another implementation, so a mistake in the tested code cannot hide in them.
struct KeyCase {
  const char* name;  // GBK
  const char* path;  // GBK
  double date;
  std::uint32_t id;
};

// The first and third rows differ only in path; the last has no text, so its id is the CRC of the
// date's eight zero bytes.
TEST(CodelistKey, EqualsTheChainedCrcOverNamePathAndDate) {
  const KeyCase cases[] = {
      {"Roads", "/data/Roads.crf", 61000.5, 0xae7989bau},
      {"\xb5\xc0\xc2\xb7", "/\xca\xfd\xbe\xdd/\xb5\xc0\xc2\xb7.crf", 61387.25, 0x02dece7cu},
      {"Roads", "/moved/Roads.crf", 61000.5, 0x02e02641u},
      {"", "", 0.0, 0x6522df69u},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(MakeCodelistKey(c.name, c.path, c.date), c.id) << c.path;
}

TEST(CodelistKey, AMovedRenamedOrRecreatedListGetsANewId) {
  const std::uint32_t id = MakeCodelistKey("Roads", "/data/Roads.crf", 61000.5);
  EXPECT_NE(MakeCodelistKey("Roads", "/moved/Roads.crf", 61000.5), id);
  EXPECT_NE(MakeCodelistKey("Rivers", "/data/Roads.crf", 61000.5), id);
  // Doubles near 61000 lie about 7e-12 apart, so a step of 1e-7 still changes the date's bytes.
  EXPECT_NE(MakeCodelistKey("Roads", "/data/Roads.crf", 61000.5000001), id);
}

TEST(CodelistKey, ChainingEqualsOneRunOverAllBytes) {
  const std::string bytes = "RoadsPath";
  // MakeCodelistKey relies on this: a CRC passed as seed continues the run as if the bytes were
  // joined.
  EXPECT_EQ(KdrCrc32(KdrCrc32(0, "Roads", 5), "Path", 4), KdrCrc32(0, bytes.data(), bytes.size()));
  EXPECT_EQ(KdrCrc32(0, "123456789", 9), 0xCBF43926u);  // the CRC-32 check value
}

}  // namespace
