/*
 * Tests name registration within this process and across two, using a probe program as the second
 * one. Tests that touch the table point XDG_RUNTIME_DIR at a temporary directory first, which the
 * probe inherits, so both processes share a fresh table. The parser is also tested directly on
 * damaged text.
 */
#include "platform/ui/winapi/RegisteredMessages.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <memory>
#include <string>

namespace {

using platform::ui::RegisterWindowMessage;

// Runs the probe through the shell and returns all it printed, or an empty string when the pipe
// cannot be opened. The pipe's deleter is pclose, which waits for the probe to end.
std::string runProbe(const std::string& arguments) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((std::string(MESSAGE_PROBE) + " " + arguments).c_str(), "r"),
                                             ::pclose);
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

// The same format as the probe's output, newline included, so several numbers can be joined and
// compared as one text.
std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X\n", value);
  return text;
}

TEST(RegisteredMessagesTest, NamesGetNumbersFromC000EqualInASecondProcessAndIgnoringCase) {
  testsupport::TempDir runtime;
  testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
  // Names of this test only: the cache of the process keeps numbers once given.
  const unsigned first = RegisterWindowMessage("TERRAK_TEST_FIRST_MESSAGE");
  const unsigned second = RegisterWindowMessage("TERRAK_TEST_SECOND_MESSAGE");
  EXPECT_GE(first, 0xC000u);
  EXPECT_LE(first, 0xFFFFu);
  EXPECT_NE(first, second);
  EXPECT_EQ(first, RegisterWindowMessage("terrak_test_first_message"));
  // The probe asks in the reverse order and in mixed case, so equal numbers must come from the
  // shared table and not from the order of asking.
  EXPECT_EQ(hex(second) + hex(first), runProbe("TERRAK_TEST_SECOND_MESSAGE Terrak_Test_First_Message"));
  // A name the second process registers first is known to this one afterwards.
  const std::string third = runProbe("TERRAK_TEST_THIRD_MESSAGE");
  EXPECT_EQ(third, hex(RegisterWindowMessage("TERRAK_TEST_THIRD_MESSAGE")));
}

TEST(RegisteredMessagesTest, RefusesEmptyAndOverlongNames) {
  EXPECT_EQ(0u, RegisterWindowMessage(""));
  // One byte over the limit of 255.
  EXPECT_EQ(0u, RegisterWindowMessage(std::string(256, 'A')));
  // A space separates number and name in a table line, and a name containing one is refused.
  EXPECT_EQ(0u, RegisterWindowMessage("TWO WORDS"));
}

TEST(RegisteredMessagesTest, DamagedTableLinesAreSkipped) {
  struct Case {
    const char* text;
    std::size_t entries;
  };
  // Of a repeated number or name one entry remains. The row expecting 0 for several lines holds a
  // number of three digits, one of five, one that is not hex, a line without a name and an empty
  // line.
  const Case cases[] = {
      {"C000 A\nC001 B\n", 2},
      {"C000 A\r\nC001 B\r\n", 2},
      {"BFFF A\n", 0},         // below the registered range
      {"C000 A\nC000 B\n", 1}, // a number twice
      {"C000 A\nC001 a\n", 1}, // a name twice
      {"C00 A\nC0001 B\nXYZW C\nC002\n\n", 0},
      {"C003 \xff\xfe\n", 1},
      {"\0\0\0\0\0", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.entries, platform::ui::parseMessageTable(c.text).size()) << c.text;
}

TEST(RegisteredMessagesTest, ADamagedTableGetsTheNextFreeNumber) {
  testsupport::TempDir runtime;
  testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path());
  ::mkdir((runtime.path() + "/Terrak").c_str(), 0700);
  runtime.write("Terrak/window-messages", "garbage\nFFF0 TERRAK_TEST_TAKEN\n\xff\xff\n");
  // Numbering goes on from the one readable line, 0xFFF0, and does not return to the free numbers
  // from 0xC000 up.
  EXPECT_EQ(0xFFF1u, RegisterWindowMessage("TERRAK_TEST_AFTER_DAMAGE"));
}

}  // namespace
