/*
 * Checks the string tables from both ends: loading, argument insertion and module switches run
 * against a table generated at build time, and the generator itself is run as a child process on
 * small inputs. The registry is shared by the whole process and keeps its state from test to test.
 * Each test that depends on the current module therefore sets it first, and calls
 * UnitTestStrings() where it needs that table registered.
 */
#include "platform/strings/StringTable.h"

#include "UnitTestStrings.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace platform::strings {
namespace {

TEST(StringTable, GeneratedTableHoldsTheTextsSortedAndUnescaped) {
  const StringTable& table = UnitTestStrings();
  EXPECT_EQ(table.module(), "UnitTest");
  ASSERT_EQ(table.entries().size(), 5u);
  for (std::size_t i = 1; i < table.entries().size(); ++i) {
    EXPECT_LT(table.entries()[i - 1].id, table.entries()[i].id);
  }
  EXPECT_STREQ(table.find(1010), "无法打开文件 %1");
  EXPECT_STREQ(table.find(61566), "Value too large\nfor the word");
  EXPECT_STREQ(table.find(7), "Tab\there, backslash \\ and \"quotes\"?");
  // An id with an empty text is present and gives "", while the missing id 3 gives nullptr.
  // loadString returns "" for both.
  EXPECT_STREQ(table.find(2), "");
  EXPECT_STREQ(table.find(300), "本程序已经启动！");
  EXPECT_EQ(table.find(3), nullptr);
  // The call at the top of the test has registered the table, and further calls return that same
  // object.
  EXPECT_EQ(findTable("UnitTest"), &table);
  EXPECT_EQ(&UnitTestStrings(), &table);
}

TEST(StringTable, LoadsFromTheCurrentOrANamedModule) {
  UnitTestStrings();
  setCurrentModule("UnitTest");
  EXPECT_EQ(loadString(1010), "无法打开文件 %1");
  EXPECT_EQ(loadString(9999), "");
  // Eight characters at two bytes each in code page 936, the full-width exclamation mark included.
  EXPECT_EQ(loadStringGbk(300), "\xB1\xBE\xB3\xCC\xD0\xF2\xD2\xD1\xBE\xAD\xC6\xF4\xB6\xAF\xA3\xA1");
  EXPECT_EQ(loadString("NoSuchModule", 1010), "");
  // An unregistered name is accepted as current. Loads without a module then find nothing, while
  // naming the module still works.
  setCurrentModule("NoSuchModule");
  EXPECT_EQ(loadString(1010), "");
  EXPECT_EQ(loadString("UnitTest", 1010), "无法打开文件 %1");
  EXPECT_EQ(loadStringGbk("UnitTest", 7), "Tab\there, backslash \\ and \"quotes\"?");
}

TEST(StringTable, FirstTableRegisteredBecomesCurrentWhenNoneIs) {
  static const std::array<StringEntry, 1> entries{{{5, "five"}}};
  // Static, as are its entries, because the registry goes on pointing to the table after the test
  // has ended.
  static const StringTable table("Fresh", entries);
  // Clears the current module, which earlier tests may have set; only then does the next
  // registration take its place.
  setCurrentModule("");
  registerTable(table);
  EXPECT_EQ(currentModule(), "Fresh");
  EXPECT_EQ(loadString(5), "five");
  // Whether or not this call registers its table for the first time, it must not displace a module
  // that is already current.
  UnitTestStrings();
  EXPECT_EQ(currentModule(), "Fresh");
}

TEST(InsertArgs, ReplacesNumberedArgumentsLikeTheMessageFunctions) {
  struct Case {
    std::string_view pattern;
    std::initializer_list<std::string_view> args;
    const char* expected;
  };
  const Case cases[] = {
      {"无法打开文件 %1", {"job.tesk"}, "无法打开文件 job.tesk"},
      {"%2 before %1", {"one", "two"}, "two before one"},
      {"%1%1", {"ab"}, "abab"},
      {"100%% of %1", {"x"}, "100% of x"},
      {"missing %2 stays", {"one"}, "missing %2 stays"},
      {"%0 and %a and %", {"one"}, "%0 and %a and %"},
      {"%1 holds %2", {"%2", "y"}, "%2 holds y"},  // inserted text is not scanned again
      {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
      {"%10", {"one"}, "one0"},
  };
  // The cases cover a missing argument, %0, a sign before a letter or at the end, and the highest
  // number, %9.
  for (const Case& c : cases) {
    EXPECT_EQ(insertArgs(c.pattern, c.args), c.expected) << c.pattern;
  }
}

TEST(ResourceModuleSwitch, NestedSwitchesRestoreTheModuleBeforeThem) {
  UnitTestStrings();
  // No table has this name; switches save and restore names without looking them up.
  setCurrentModule("Host");
  EXPECT_EQ(ResourceModuleSwitch::depth(), 0);
  {
    ResourceModuleSwitch outer("UnitTest");
    EXPECT_EQ(currentModule(), "UnitTest");
    EXPECT_EQ(loadString(1010), "无法打开文件 %1");
    {
      // Switching to the module that is already current still counts, which makes the depth 3
      // below. At the end of the block "other" goes first and brings back UnitTest, then this one
      // restores UnitTest again.
      ResourceModuleSwitch inner("UnitTest");
      ResourceModuleSwitch other("Other");
      EXPECT_EQ(ResourceModuleSwitch::depth(), 3);
      EXPECT_EQ(currentModule(), "Other");
    }
    EXPECT_EQ(ResourceModuleSwitch::depth(), 1);
    EXPECT_EQ(currentModule(), "UnitTest");
  }
  EXPECT_EQ(ResourceModuleSwitch::depth(), 0);
  EXPECT_EQ(currentModule(), "Host");
}

// Runs the generator on text and returns its exit status and what it printed.
std::pair<int, std::string> generate(const testsupport::TempDir& dir, const std::string& text) {
  const std::string input = dir.write("strings.txt", text);
  // The error stream is joined to the output because popen passes on standard output alone, and
  // the messages must be caught wherever they are printed.
  const std::string command = std::string(TERRAK_PYTHON3) + " " + TERRAK_STRING_TABLE_GENERATOR +
                              " --module Probe --input " + input + " --header " + dir.file("ProbeStrings.h") +
                              " --source " + dir.file("ProbeStrings.cpp") + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  // A line longer than the buffer arrives in pieces, which the loop joins again.
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // pclose returns a wait status, not the exit code. A generator ended by a signal has no exit
  // code and is reported as -1.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(StringTableGenerator, RefusesMalformedLinesNamingFileAndLine) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"1\tone\n# note\n1\tagain\n", ":3: duplicate id 1 (first given on line 1)"},
      {"1\tone\nno tab here\n", ":2: expected an id, a TAB and the text"},
      {"x1\tone\n", ":1: the id 'x1' is not a decimal number"},
      {"-1\tone\n", ":1: the id '-1' is not a decimal number"},
      {"70000\tone\n", ":1: the id 70000 is larger than 65535"},
      {"\n\n5\tbad \\q escape\n", ":3: unknown escape \\q"},
      {"5\ttrailing \\\n", ":1: a backslash ends the line"},
      {"5\t\xFF\n", ":1: not UTF-8"},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so no file is left over from the one before.
    testsupport::TempDir dir;
    const auto [status, output] = generate(dir, c.text);
    EXPECT_NE(status, 0) << c.text;
    // The message must begin with the input's full path, directly followed by the line number.
    EXPECT_NE(output.find(dir.file("strings.txt") + c.expected), std::string::npos) << output;
  }
}

TEST(StringTableGenerator, AcceptsAnEmptyTable) {
  testsupport::TempDir dir;
  const auto [status, output] = generate(dir, "# nothing yet\n");
  EXPECT_EQ(status, 0) << output;
  // Even without entries the function is generated and declared, so code that calls it still
  // builds.
  EXPECT_NE(dir.read("ProbeStrings.cpp").find("ProbeStrings()"), std::string::npos);
  EXPECT_NE(dir.read("ProbeStrings.h").find("const platform::strings::StringTable& ProbeStrings();"),
            std::string::npos);
}

}  // namespace
}  // namespace platform::strings
