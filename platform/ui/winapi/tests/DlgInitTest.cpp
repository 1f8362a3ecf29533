/*
 * Feeds hand-built byte strings to readDlgInit and compares the result flag, the entries and part
 * of the error text. The helpers put records together byte by byte, so a case can also cut one
 * short or give it a false length. One parameterised test runs the whole table, and each case's
 * name becomes part of its test name.
 */
#include "platform/ui/winapi/DlgInit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::ui::DlgInitEntry;
using Bytes = std::vector<std::uint8_t>;

// Low byte first: 1403 is 0x057B and becomes 7B 05.
void addWord(Bytes& bytes, unsigned value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A record as the resource compiler writes it: id, message, length, bytes.
Bytes record(unsigned control, unsigned message, const std::string& data) {
  Bytes bytes;
  addWord(bytes, control);
  addWord(bytes, message);
  // The length field is 32 bits wide: this is its low word and the zero after it the high word,
  // which suits data under 64 KiB.
  addWord(bytes, static_cast<unsigned>(data.size()));
  addWord(bytes, 0);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A zero control id ends the list of records.
const Bytes kEnd{0, 0};

struct ReadCase {
  const char* name;
  Bytes data;
  bool ok;
  std::vector<DlgInitEntry> entries;
  // Left empty when success is expected.
  std::string error;  // a part of the error text
};

// GoogleTest finds this by argument lookup and shows the case name in a failure instead of the raw
// bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class DlgInitReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DlgInitReadTest, ReadsTheRecordsWithinTheData) {
  const ReadCase& c = GetParam();
  std::vector<DlgInitEntry> entries;
  std::string error;
  EXPECT_EQ(c.ok, platform::ui::readDlgInit(c.data.data(), c.data.size(), entries, &error));
  // Compared on failure as well: records read before the damaged one must stay in the list.
  EXPECT_EQ(c.entries, entries);
  EXPECT_NE(std::string::npos, error.find(c.error)) << error;
  // Searching for an empty string succeeds in whatever text there is, so a successful read needs
  // this check to prove that no error was written.
  if (c.ok) {
    EXPECT_EQ("", error);
  }
}

// Strings with an inner or closing zero are given with their length, since a plain literal would
// stop at the zero. Offsets count from the start of the data: a header of 8 bytes plus "A" and its
// zero makes 10, where the next record or the closing zero must begin. In HugeLength, 8 +
// 0xFFFFFFFF in 32 bits would wrap to 7 and seem to fit the 10 bytes given.
INSTANTIATE_TEST_SUITE_P(
    Records, DlgInitReadTest,
    ::testing::Values(
        ReadCase{"Empty", kEnd, true, {}, ""},
        // The older add-string numbers become LB_ADDSTRING and CB_ADDSTRING.
        ReadCase{"OldNumbers",
                 join({record(1403, 0x0403, std::string("Prism\0", 6)), record(1405, 0x0401, std::string("360\0", 4)),
                       kEnd}),
                 true,
                 {{1403, 0x0143, "Prism"}, {1405, 0x0180, "360"}},
                 ""},
        ReadCase{"CurrentNumbersAndOthersKept",
                 join({record(1403, 0x0143, std::string("A\0", 2)), record(1404, 0x1234, std::string("B\0", 2)), kEnd}),
                 true,
                 {{1403, 0x0143, "A"}, {1404, 0x1234, "B"}},
                 ""},
        // GBK bytes pass unchanged; the text ends at its first zero byte or with the length.
        ReadCase{"GbkAndNoZero",
                 join({record(1403, 0x0403, std::string("\xB2\xE2\xC1\xBF\0x", 6)),
                       record(1403, 0x0403, "Reflector"), kEnd}),
                 true,
                 {{1403, 0x0143, "\xB2\xE2\xC1\xBF"}, {1403, 0x0143, "Reflector"}},
                 ""},
        ReadCase{"EmptyText", join({record(1403, 0x0403, ""), kEnd}), true, {{1403, 0x0143, ""}}, ""},
        ReadCase{"NoData", {}, false, {}, "closing 0 at offset 0"},
        ReadCase{"NoClosingZero", record(1403, 0x0403, std::string("A\0", 2)), false, {{1403, 0x0143, "A"}},
                 "closing 0 at offset 10"},
        ReadCase{"HalfAClosingZero", join({record(1403, 0x0403, std::string("A\0", 2)), Bytes{0}}), false,
                 {{1403, 0x0143, "A"}}, "closing 0 at offset 10"},
        ReadCase{"HeaderCut", Bytes{0x7B, 0x05, 0x03, 0x04, 0x02}, false, {}, "cut short at offset 0"},
        ReadCase{"LengthPastTheEnd",
                 join({record(1403, 0x0403, std::string("A\0", 2)),
                       Bytes{0x7B, 0x05, 0x03, 0x04, 0x10, 0x00, 0x00, 0x00, 'B', 0}}),
                 false, {{1403, 0x0143, "A"}}, "record at offset 10 runs past the end"},
        // A length near 4 GiB must not wrap the offset.
        ReadCase{"HugeLength", join({Bytes{0x7B, 0x05, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}, kEnd}), false, {},
                 "record at offset 0 runs past the end"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
