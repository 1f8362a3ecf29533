// Every question the suite asks states the answer Enter gives, and the table of questions
// (platform/prompt/questions.tsv) says the same as the code: read from the records the built
// objects hold, not from the lines of their sources.
#include "tests/questions/QuestionRecords.h"
#include "tests/questions/QuestionTable.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace questions {
namespace {

using platform::prompt::Answer;
using platform::prompt::Asker;
using platform::prompt::Buttons;

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The object paths of a list CMake writes ("<library>\t<object>" or "<object>" a line).
std::vector<std::string> listedObjects(const std::string& listPath) {
  std::vector<std::string> objects;
  std::istringstream in(fileText(listPath));
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    const std::string path = tab == std::string::npos ? line : line.substr(tab + 1);
    if (!path.empty()) objects.push_back(path);
  }
  return objects;
}

std::vector<Record> recordsOfList(const std::string& listPath) {
  std::vector<Record> records;
  for (const std::string& object : listedObjects(listPath)) {
    std::string error;
    for (Record& r : recordsOf(object, error)) records.push_back(std::move(r));
    EXPECT_EQ(error, "");
  }
  return records;
}

TEST(Questions, EveryQuestionOfTheCodeIsInTheTableWithTheAnswerEnterGives) {
  const std::vector<Record> records = recordsOfList(QUESTIONS_SCANNED);
  std::string error;
  const std::vector<Row> rows = rowsOf(fileText(QUESTIONS_TABLE), error);
  ASSERT_EQ(error, "");
  // A scan that reads nothing would pass anything: the file dialog's question must be seen.
  bool replaceSeen = false;
  for (const Record& r : records)
    replaceSeen |= r.program == "platform/ui" && r.id == "replaceExisting" && r.enter == Answer::No;
  EXPECT_TRUE(replaceSeen) << records.size() << " questions read";
  for (const std::string& fault : faults(records, rows)) ADD_FAILURE() << fault;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// A library on no list, in a build of its own (unlisted/): the list derived from what
// compiles reads its question, which the table lacks, and the fault names it; a test's
// question in the same build is not read.
TEST(Questions, AQuestionOfALibraryOnNoListIsNamed) {
  testsupport::TempDir build;
  const std::string configure = quoted(QUESTIONS_CMAKE) + " -S " + quoted(QUESTIONS_UNLISTED_PROJECT) + " -B " +
                                quoted(build.path()) + " -G " + quoted(QUESTIONS_GENERATOR) +
                                " -DCMAKE_MAKE_PROGRAM=" + quoted(QUESTIONS_MAKE_PROGRAM) +
                                " -DCMAKE_CXX_COMPILER=" + quoted(QUESTIONS_COMPILER) +
                                " -DTERRAK_SOURCE_DIR=" + quoted(TERRAK_SOURCE_DIR) + " >/dev/null";
  ASSERT_EQ(std::system(configure.c_str()), 0) << configure;
  const std::string compile = quoted(QUESTIONS_CMAKE) + " --build " + quoted(build.path()) +
                              " --target questions_read >/dev/null";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
  const std::vector<Record> records = recordsOfList(build.file("question-objects.txt"));
  std::string error;
  const std::vector<Row> rows = rowsOf(fileText(QUESTIONS_TABLE), error);
  ASSERT_EQ(error, "");
  std::vector<std::string> unlisted;
  for (std::string fault : faults(records, rows)) {
    if (fault.rfind("Unlisted ", 0) != 0) continue;
    const std::size_t object = fault.find(" ("), objectEnd = fault.find(") ", object);
    if (object != std::string::npos && objectEnd != std::string::npos) fault.erase(object, objectEnd + 1 - object);
    unlisted.push_back(fault);
  }
  EXPECT_EQ(unlisted, std::vector<std::string>{"Unlisted discardChanges is missing from the table"});
}

// A question at namespace scope, in a function and in an inline function (its own section
// group): each is read, with its buttons, default and asker.
TEST(Questions, TheRecordsOfEveryScopeAreRead) {
  std::vector<Record> records = recordsOfList(QUESTIONS_FORMS);
  std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.id < b.id; });
  ASSERT_EQ(records.size(), 3u);
  const struct {
    const char* id;
    Buttons buttons;
    Answer enter;
    Asker asker;
  } expected[] = {{"atNamespace", Buttons::YesNo, Answer::No, Asker::Suite},
                  {"inAFunction", Buttons::OkCancel, Answer::Ok, Asker::System},
                  {"inAnInlineFunction", Buttons::YesNoCancel, Answer::Cancel, Asker::System}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(records[i].program, "Forms");
    EXPECT_EQ(records[i].id, expected[i].id);
    EXPECT_EQ(records[i].buttons, expected[i].buttons);
    EXPECT_EQ(records[i].enter, expected[i].enter);
    EXPECT_EQ(records[i].asker, expected[i].asker);
  }
}

TEST(Questions, AnObjectThatIsNoElfOrIsCutIsRefused) {
  const std::string object = fileText(listedObjects(QUESTIONS_FORMS).at(0));
  const struct {
    const char* name;
    std::string image;
  } cases[] = {{"empty", ""}, {"text", "replace the file?"}, {"cut", object.substr(0, 80)}};
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(recordsOfImage(c.image, c.name, error).empty()) << c.name;
    EXPECT_NE(error, "") << c.name;
  }
}

Record record(const char* id, Buttons buttons, Answer enter, Asker asker = Asker::System) {
  return {"Kdr", id, buttons, enter, asker, "kdr003_views: KDRFormView.cpp.o"};
}

Row row(const char* id, const char* buttons, const char* enter, const char* asker = "system", int line = 2) {
  return {"Kdr", id, asker, buttons, enter, line};
}

// Each way the code and the table disagree is named; where they agree nothing is.
TEST(Questions, EachDisagreementOfCodeAndTableIsNamed) {
  const struct {
    const char* name;
    std::vector<Record> records;
    std::vector<Row> rows;
    std::vector<std::string> faults;
  } cases[] = {
      {"agree", {record("IDS_DELETE", Buttons::YesNo, Answer::No)}, {row("IDS_DELETE", "YesNo", "No")}, {}},
      {"missing from the table",
       {record("IDS_DELETE", Buttons::YesNo, Answer::No), record("IDS_NEW", Buttons::YesNo, Answer::No)},
       {row("IDS_DELETE", "YesNo", "No")},
       {"Kdr IDS_NEW (kdr003_views: KDRFormView.cpp.o) is missing from the table"}},
      {"another default",
       {record("IDS_DELETE", Buttons::YesNo, Answer::Yes)},
       {row("IDS_DELETE", "YesNo", "No")},
       {"line 2: Kdr IDS_DELETE reads system YesNo, Enter No, the code says system YesNo, Enter Yes"}},
      {"other buttons",
       {record("IDS_DELETE", Buttons::OkCancel, Answer::Cancel)},
       {row("IDS_DELETE", "YesNo", "No")},
       {"line 2: Kdr IDS_DELETE reads system YesNo, Enter No, the code says system OkCancel, Enter Cancel"}},
      {"another asker",
       {record("IDS_DELETE", Buttons::YesNo, Answer::No, Asker::Suite)},
       {row("IDS_DELETE", "YesNo", "No")},
       {"line 2: Kdr IDS_DELETE reads system YesNo, Enter No, the code says suite YesNo, Enter No"}},
      {"a row asked nowhere", {}, {row("IDS_GONE", "YesNo", "No", "system", 7)},
       {"line 7: Kdr IDS_GONE is asked nowhere in the code read"}},
      {"one id, two defaults",
       {record("IDS_DELETE", Buttons::YesNo, Answer::No), record("IDS_DELETE", Buttons::YesNo, Answer::Yes)},
       {row("IDS_DELETE", "YesNo", "No")},
       {"Kdr IDS_DELETE: declared as system YesNo, Enter No in kdr003_views: KDRFormView.cpp.o and as system YesNo, "
        "Enter Yes in kdr003_views: KDRFormView.cpp.o"}},
      {"one id declared twice alike",
       {record("IDS_DELETE", Buttons::YesNo, Answer::No), record("IDS_DELETE", Buttons::YesNo, Answer::No)},
       {row("IDS_DELETE", "YesNo", "No")},
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(faults(c.records, c.rows), c.faults) << c.name;
}

TEST(Questions, ALineOfTheTableThatIsNoRowIsRefused) {
  std::string error;
  EXPECT_TRUE(rowsOf("program\tid\tasker\tbuttons\tenter\nKdr\tIDS_DELETE\tsystem\tYesNo\n", error).empty());
  EXPECT_EQ(error, "line 2 has 4 fields, not 5");
}

// A question cannot be asked without its default: each form that tries does not compile,
// where the same question with its default stated does.
TEST(Questions, AQuestionWithoutAStatedDefaultDoesNotCompile) {
  const struct {
    const char* form;
    bool compiles;
  } cases[] = {{"StatedDefault.cpp", true},
               {"QuestionWithoutDefault.cpp", false},
               {"MessageWithButtonsOnly.cpp", false},
               {"AfxTypeWithButtons.cpp", false},
               {"DefaultNotAButton.cpp", false},
               {"BraceInitialisedQuestion.cpp", false}};
  for (const auto& c : cases) {
    const std::string command = std::string("'") + QUESTIONS_COMPILER + "' -std=c++20 -fsyntax-only -I'" +
                                TERRAK_SOURCE_DIR + "' '" + QUESTIONS_FORM_SOURCES + "/" + c.form + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()) == 0, c.compiles) << c.form;
  }
}

}  // namespace
}  // namespace questions
