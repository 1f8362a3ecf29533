/*
 * Checks parseScriptLine against a table of script lines. describe flattens each parsed line into
 * one string that shows both the type and the value of every argument, so a whole result is
 * compared at once.
 */
#include "tools/ostrel-cli/ScriptLine.h"

#include <gtest/gtest.h>

namespace ostrelcli {
namespace {

// Joins the parts with '|' and marks each argument i, b or t, so that the number 5 ("i:5") and the
// text "5" ("t:5") can't be confused. A blank line gives just "|".
std::string describe(const ScriptLine& line) {
  std::string out = line.verb + "|" + line.name;
  for (const Argument& a : line.arguments) {
    if (a.kind == Argument::Kind::Integer) out += "|i:" + std::to_string(a.integer);
    if (a.kind == Argument::Kind::Boolean) out += std::string("|b:") + (a.boolean ? "1" : "0");
    if (a.kind == Argument::Kind::Text) out += "|t:" + a.text;
  }
  return out;
}

TEST(ScriptLine, WordsBecomeTypedArguments) {
  struct Case {
    const char* line;
    const char* parsed;  // null: refused
  };
  const Case cases[] = {
      {"", "|"},
      {"   # a comment", "|"},
      {"create crv.Ostrel.Qrd2Rnx", "create|crv.Ostrel.Qrd2Rnx"},
      {"put TargetFileTypes 5", "put|TargetFileTypes|i:5"},
      {"call AddComment -1 \"two words\"  # note", "call|AddComment|i:-1|t:two words"},
      {"call AddComment 3 \"5\"", "call|AddComment|i:3|t:5"},
      {"put ForceKinematic true", "put|ForceKinematic|b:1"},
      {"put ForceKinematic \"false\"", "put|ForceKinematic|t:false"},
      {"call Convert \"/tmp/测站 数据/x\"", "call|Convert|t:/tmp/测站 数据/x"},
      {"call Convert \"a\\\"b\\\\c\\n\"", "call|Convert|t:a\"b\\c\\n"},
      {"call Convert \"\"", "call|Convert|t:"},
      {"call Convert /a#b", "call|Convert|t:/a#b"},
      {"call Convert /a #b", "call|Convert|t:/a"},
      {"put Decimation 2147483647", "put|Decimation|i:2147483647"},
      {"put Decimation -2147483648", "put|Decimation|i:-2147483648"},
      {"put Decimation 2147483648", nullptr},
      {"put Decimation 99999999999999999999999", nullptr},
      {"put Decimation 12x", "put|Decimation|t:12x"},
      {"put Decimation -", "put|Decimation|t:-"},
      {"call Convert \"open", nullptr},
      {"get CreatedRinexFile 5\r", "get|CreatedRinexFile|i:5"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto parsed = parseScriptLine(c.line, error);
    if (c.parsed == nullptr) {
      EXPECT_FALSE(parsed) << c.line;
      // A refusal must also give its reason, which the tool prints to the user.
      EXPECT_FALSE(error.empty()) << c.line;
    } else {
      // Asserted, because the next line dereferences the result.
      ASSERT_TRUE(parsed) << c.line << ": " << error;
      EXPECT_EQ(describe(*parsed), c.parsed) << c.line;
    }
  }
}

}  // namespace
}  // namespace ostrelcli
