// Saving a list view's rows as comma-, tab- and blank-delimited text: the fields and lines,
// the files against goldens, the rows chosen, and saves that must keep the old file.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/tests/CommandOutput.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxReportViewSaveAsDlgCV.h"
#include "Nvx/Dll/views/NvxSaveAsText.h"
#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The first tests run the text helpers alone, on single fields, lines and type strings. The
// list-view tests then fill one record, info, and hand it to a dialog object whose SaveData writes
// the file; the results are compared with goldens or literal bytes. Messages are collected by the
// scripted prompt, where a test can count and read them. Which rows are written follows nSaveWhat:
// 0 for all, 1 for the selected and 2 for the checked ones. The report tests save from a sorted
// view, where screen rows and real items differ.
constexpr UINT kNone = static_cast<UINT>(-1);
// Each type is a bit of its own, so the values also add up to a mask: 5 stands for kCsv and kPrn
// together.
constexpr UINT kCsv = 1, kTxt = 2, kPrn = 4;

const std::string kGoldens = std::string(TERRAK_TESTDATA_DIR) + "/nvx/saveas/";

// Replacement is one for one, so CR LF inside a CSV field leaves two semicolons. The substitute is
// an underscore for kPrn and a semicolon for the other two. Only the type's own delimiter counts:
// the comma in "1,5" stays as it is in tab-delimited text.
TEST(SaveAsTextTest, FieldsAreTrimmedAndTheirDelimiterAndLineBreaksReplaced) {
  const struct {
    const char* text;
    UINT type;
    const char* field;
  } cases[] = {
      {"1,5 m", kCsv, "1;5 m"},      {"Point 12", kPrn, "Point_12"}, {"a\tb", kTxt, "a;b"},
      {"  x y \t", kCsv, "x y"},     {"", kTxt, ""},                 {"a\r\nb", kCsv, "a;;b"},
      {"a\nb", kPrn, "a_b"},         {"a\rb", kTxt, "a;b"},          {"1,5", kTxt, "1,5"},
      {"\xD6\xD0 \xB9\xFA", kPrn, "\xD6\xD0_\xB9\xFA"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.field, NvxSaveAsField(c.text, c.type)) << c.text << " type " << c.type;
}

// An empty field keeps its place between delimiters, so {"", "b", ""} still reads as three fields.
// The line is built from treated fields: " a" loses its blank, and in kPrn text "a b" becomes
// "a_b", which leaves the blank free to part the fields.
TEST(SaveAsTextTest, LinesPutADelimiterBeforeEveryFieldButTheFirstAndEndInCrLf) {
  EXPECT_EQ(",b,\r\n", NvxSaveAsLine({"", "b", ""}, kCsv));
  EXPECT_EQ("a\t\tc\r\n", NvxSaveAsLine({" a", "", "c "}, kTxt));
  EXPECT_EQ("a_b c\r\n", NvxSaveAsLine({"a b", "c"}, kPrn));
  EXPECT_EQ("\r\n", NvxSaveAsLine({}, kCsv));
}

// The string alternates descriptions and patterns, parted by single bars and closed by two. An
// extension is its pattern without the leading "*.", and the slots a short string does not reach
// stay empty.
TEST(SaveAsTextTest, FileTypesComeFromTheTypeString) {
  const NvxSaveAsFileTypes types =
      NvxParseSaveAsFileTypes("CSV (Comma delimited *.csv)|*.csv|Text (Tab delimited *.txt)|*.txt|X|*.prn||");
  EXPECT_EQ("CSV (Comma delimited *.csv)", types.descriptions[0]);
  EXPECT_EQ("X", types.descriptions[2]);
  EXPECT_EQ((std::array<CString, 3>{"csv", "txt", "prn"}), types.extensions);
  const NvxSaveAsFileTypes shortOne = NvxParseSaveAsFileTypes("Only|*.csv||");
  EXPECT_EQ("csv", shortOne.extensions[0]);
  EXPECT_EQ("", shortOne.extensions[1]);
}

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened gives an empty string,
// the same as an empty file.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Three columns shown as Name, Height, Code; three rows with blanks, delimiters, a tab, GBK
// text and a line break inside a cell.
class ListViewSaveAsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Profile entries go to a file in the scratch folder for the length of the test; TearDown
    // resets the path.
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    view.ShowCheckboxes(TRUE);
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    CNvxListViewListCtrl& list = view.GetListCtrl();
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, " Code", LVCFMT_LEFT, 80);
    list.InsertColumn(2, "Height ", LVCFMT_LEFT, 80);
    // Height moves in front of Code on the screen while the column indexes stay 0, 1, 2. The
    // screen order and the index order now differ, so the saved files show that the screen order
    // is used.
    list.treeView()->header()->moveSection(2, 1);
    const char* const rows[][3] = {{" Point 12 ", "1,5 m", ""}, {"Station\tA", "", "12.5"}, {"\xD6\xD0", "a\r\nb", "x"}};
    for (UINT row = 0; row < 3; ++row) {
      ASSERT_TRUE(view.InsertItem(row, rows[row][0], 0, kNone));
      view.SetItem(row, 1, rows[row][1], 0);
      view.SetItem(row, 2, rows[row][2], 0);
    }
    info.pListCtrl = &list;
  }
  void TearDown() override { NvxSetProfilePath(""); }

  // Fills the shared record and saves at once, without a file chooser. Fields not set here keep
  // what the test put there before, and type is a single file type, not a mask.
  BOOL save(UINT type, BOOL header, int what, const std::string& name) {
    info.nFileType = type;
    info.bIncludeHeader = header;
    info.nSaveWhat = what;
    info.strFileName = scratch.file(name);
    CNvxListViewSaveAsDlgCV dialog(&info);
    return dialog.SaveData();
  }

  // Members are destroyed in reverse order: info, which points at the list inside the view, goes
  // before the view, and the scratch folder goes last.
  testsupport::TempDir scratch;
  platform::prompt::ScriptedPrompt prompt;
  CNvxListView view;
  CNvxListViewSaveAsDlgCV::SAVE_AS_INFO info;
};

TEST_F(ListViewSaveAsTest, EachFileTypeWritesItsGolden) {
  // The selection has a gap at row 1, so the selected-rows case shows that the rows are picked one
  // by one. The other two cases save all rows and must ignore it.
  view.SetItemSelection(std::vector<UINT>{0, 2}, FALSE);
  const struct {
    UINT type;
    BOOL header;
    int what;
    const char* golden;
  } cases[] = {{kCsv, TRUE, 0, "all-with-header.csv"}, {kTxt, TRUE, 1, "selected-with-header.txt"}, {kPrn, FALSE, 0, "all.prn"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(save(c.type, c.header, c.what, c.golden)) << c.golden;
    // cmp prints nothing for equal files. With its error output joined in, a difference or a
    // missing file shows up as text and fails the comparison.
    EXPECT_EQ("", commandOutput("cmp '" + scratch.file(c.golden) + "' '" + kGoldens + c.golden + "' 2>&1")) << c.golden;
  }
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(ListViewSaveAsTest, PythonsCsvReaderSeesTheSameNumberOfFieldsOnEveryLine) {
  ASSERT_TRUE(save(kCsv, TRUE, 0, "rows.csv"));
  // QUOTE_NONE makes the reader split at every comma, which fits a format that replaces commas
  // inside cells instead of quoting them. The heading and the three rows must give three fields
  // each; a comma or line break left in a cell would change a count or add a line.
  const std::string counts = commandOutput(
      "python3 -c \"import csv,sys; r=csv.reader(open(sys.argv[1], newline='', encoding='gbk'), quoting=csv.QUOTE_NONE); "
      "print(' '.join(str(len(x)) for x in r))\" '" + scratch.file("rows.csv") + "'");
  EXPECT_EQ("3 3 3 3\n", counts);
}

TEST_F(ListViewSaveAsTest, AChineseFileNameIsSavedUnderItsOwnName) {
  // The record holds names as GBK; the file gets its UTF-8 name.
  info.nFileType = kPrn;
  info.strFileName = scratch.file("") + "\xB2\xE2\xC1\xBF.prn";  // 测量.prn
  // The fields of info that are left untouched give all rows without a heading line, which is why
  // all.prn is the golden to match.
  CNvxListViewSaveAsDlgCV dialog(&info);
  ASSERT_TRUE(dialog.SaveData());
  EXPECT_EQ(fileBytes(kGoldens + "all.prn"), fileBytes(scratch.file("\xE6\xB5\x8B\xE9\x87\x8F.prn")));
}

TEST_F(ListViewSaveAsTest, CheckedRowsAreTheRowsWithTheirCheckMark) {
  // Only row 1 has a check mark. Its 12.5 is the Height and comes before the empty Code, so the
  // line ends in a comma. The tab inside the name stays, being no delimiter in CSV.
  view.CheckItem(1, TRUE, FALSE);
  ASSERT_TRUE(save(kCsv, FALSE, 2, "checked.csv"));
  EXPECT_EQ("Station\tA,12.5,\r\n", fileBytes(scratch.file("checked.csv")));
}

TEST_F(ListViewSaveAsTest, TextGbkCannotHoldIsRefusedNamingRowAndColumnAndTheOldFileStays) {
  const std::string old = scratch.write("old.csv", "old bytes\r\n");
  auto* model = view.GetListCtrl().treeView()->itemModel();
  // Writing to the model puts Unicode text into the cell directly. The emoji has no GBK code.
  // Model row 1 is "row 2" in the message, which counts from one, and the column is named by its
  // untrimmed heading.
  model->setData(model->index(1, 1), QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(save(kCsv, FALSE, 0, "old.csv"));
  // The refusal must come before the target is replaced, or the old bytes would be lost.
  EXPECT_EQ("old bytes\r\n", fileBytes(old));
  ASSERT_EQ(1u, prompt.shown().size());
  EXPECT_NE(std::string::npos, prompt.shown()[0].text.find("row 2, column \" Code\"")) << prompt.shown()[0].text;
}

TEST_F(ListViewSaveAsTest, ATargetThatIsNoRegularFileIsRefusedWithAMessage) {
  const std::string folder = scratch.file("folder.csv");
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
  const std::string fifo = scratch.file("pipe.csv");
  // Opening a pipe for writing blocks while it has no reader, so the target's kind has to be found
  // out before a plain open.
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  EXPECT_FALSE(save(kCsv, FALSE, 0, "folder.csv"));
  EXPECT_EQ(1u, prompt.shown().size());
  EXPECT_FALSE(save(kCsv, FALSE, 0, "pipe.csv"));
  EXPECT_EQ(2u, prompt.shown().size());
  struct stat status {};
  // lstat looks at the name itself: the pipe must still be there and not have been replaced by a
  // regular file.
  ASSERT_EQ(0, ::lstat(fifo.c_str(), &status));
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  prompt.clear();
  info.strFileName.clear();
  CNvxListViewSaveAsDlgCV nameless(&info);
  EXPECT_FALSE(nameless.SaveData());
  EXPECT_TRUE(prompt.shown().empty());  // no name: no message
}

TEST_F(ListViewSaveAsTest, AWriteFailingPartWayLeavesTheOldFileByteForByte) {
  const std::string oldBytes = "Name,Code\r\nkept,1\r\n";
  const std::string old = scratch.write("big.csv", oldBytes);
  // The 397 added names alone come to 397 * 40 = 15880 bytes, well past the 4096-byte limit set
  // below.
  for (UINT row = 3; row < 400; ++row) ASSERT_TRUE(view.InsertItem(row, std::string(40, 'x'), 0, kNone));
  // The size limit holds for the whole process, and a lowered hard limit cannot be raised again
  // without privileges. The failing save therefore runs in a child, and the parent checks the file
  // afterwards.
  const pid_t child = ::fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    // The file-size limit stops the write after 4 KiB; the save must fail and say so.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the child,
    // so the save's own error path runs.
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    platform::prompt::ScriptedPrompt childPrompt;
    // The outcome goes back to the parent as the exit code. _exit skips the destructors and the
    // rest of the test run, which belong to the parent.
    const BOOL saved = save(kCsv, TRUE, 0, "big.csv");
    ::_exit(saved ? 10 : static_cast<int>(childPrompt.shown().size()));
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(1, WEXITSTATUS(status)) << "10: the save claimed success; 0: no message";
  EXPECT_EQ(oldBytes, fileBytes(old));
}

// A mask of 0 offers the same as 7, all three types. Otherwise its bits decide: 5 is 1 + 4 and
// leaves out the tab-delimited type. The order offered is by rising type value.
TEST_F(ListViewSaveAsTest, TheTypeMaskChoosesTheFileTypesOffered) {
  const struct {
    UINT mask;
    std::vector<UINT> types;
    const char* firstPattern;
  } cases[] = {{0, {1, 2, 4}, "*.csv"}, {7, {1, 2, 4}, "*.csv"}, {5, {1, 4}, "*.csv"}, {2, {2}, "*.txt"}};
  for (const auto& c : cases) {
    info.nFileType = c.mask;
    CNvxListViewSaveAsDlgCV dialog(&info);
    std::vector<UINT> types;
    for (const auto& type : dialog.FileTypes()) types.push_back(type.nType);
    EXPECT_EQ(c.types, types) << c.mask;
    EXPECT_EQ(c.firstPattern, dialog.FileTypes().front().strPattern) << c.mask;
  }
}

// All rows (0) can always be chosen; 1 and 2 are offered only when some row is selected or
// checked. A request that is not offered falls back to 0, as when 2 is asked for and there is just
// a selection. The choice is disabled when 0 stands alone or when the caller has fixed it.
TEST_F(ListViewSaveAsTest, LinesToSaveOfferOnlyWhatTheListHas) {
  const struct {
    bool select;
    bool check;
    int asked;
    BOOL fixed;
    std::vector<int> offered;
    int chosen;
    BOOL disabled;
  } cases[] = {
      {false, false, 1, FALSE, {0}, 0, TRUE},      {true, false, 1, FALSE, {0, 1}, 1, FALSE},
      {true, false, 2, FALSE, {0, 1}, 0, FALSE},   {false, true, 2, FALSE, {0, 2}, 2, FALSE},
      {true, true, 2, TRUE, {0, 1, 2}, 2, TRUE},
  };
  for (const auto& c : cases) {
    // The view is shared by all cases, so selection and check marks of the case before must be
    // cleared first.
    view.SelectAllItems(FALSE, FALSE, TRUE);
    view.CheckAllItems(FALSE, FALSE);
    if (c.select) view.SelectItem(0, TRUE, FALSE, FALSE);
    if (c.check) view.CheckItem(2, TRUE, FALSE);
    info.nSaveWhat = c.asked;
    info.bSaveWhatFixed = c.fixed;
    CNvxListViewSaveAsDlgCV dialog(&info);
    const auto choice = dialog.SaveWhatChoice();
    EXPECT_EQ(c.offered, choice.values) << c.select << c.check << c.asked;
    EXPECT_EQ(c.chosen, choice.chosen) << c.select << c.check << c.asked;
    EXPECT_EQ(c.disabled, choice.disabled) << c.select << c.check << c.asked;
  }
}

TEST_F(ListViewSaveAsTest, TheViewSavesThroughItsDialogOnlyAfterOk) {
  int runs = 0;
  int answer = platform::ui::IDCANCEL;
  // answer is captured by reference, so the same chooser cancels the first save and confirms the
  // second.
  CNvxListViewSaveAsDlgCV::SetFileChooser([&](CNvxListViewSaveAsDlgCV& dialog) {
    ++runs;
    EXPECT_EQ("/start", dialog.InitialFolder());
    dialog.SaveAsInfo().strFileName = scratch.file("view.prn");
    dialog.SaveAsInfo().nFileType = kPrn;
    return answer;
  });
  view.SetSaveAsDefaultFolder("/start");
  view.SaveAs(nullptr);
  EXPECT_EQ(1, runs);
  // The chooser has already filled in name and type, so the missing file shows that cancelling
  // alone stops the save.
  EXPECT_NE(0, ::access(scratch.file("view.prn").c_str(), F_OK));
  answer = platform::ui::IDOK;
  view.SaveAs(4L);
  CNvxListViewSaveAsDlgCV::SetFileChooser(nullptr);
  EXPECT_EQ(fileBytes(kGoldens + "all.prn"), fileBytes(scratch.file("view.prn")));
}

TEST_F(ListViewSaveAsTest, TheKeysReadBackOnlyWithTheirValues) {
  // The stored 3 leaves the heading flag TRUE, while the stored 2 is taken over as the rows to
  // save.
  CNvxProfileEntries::WriteNvxProfileInt("S", "IncludeHeader", 3);
  CNvxProfileEntries::WriteNvxProfileInt("S", "SaveWhat", 2);
  info.bIncludeHeader = TRUE;
  CNvxListViewSaveAsDlgCV dialog(&info);
  dialog.LoadCustomProperties("S");
  EXPECT_TRUE(info.bIncludeHeader);
  EXPECT_EQ(2, info.nSaveWhat);
  // With bPersistSaveWhat off, storing writes the heading flag but not the rows chosen: the record
  // says 1 and the file keeps its 2.
  info.bPersistSaveWhat = FALSE;
  info.nSaveWhat = 1;
  info.bIncludeHeader = FALSE;
  dialog.StoreCustomProperties("S");
  // crudini reads the INI file from outside, so the check does not depend on the program's own
  // profile reader.
  EXPECT_EQ("0\n", commandOutput("crudini --get '" + scratch.file("Nvx220.INI") + "' S IncludeHeader"));
  EXPECT_EQ("2\n", commandOutput("crudini --get '" + scratch.file("Nvx220.INI") + "' S SaveWhat"));
}

// A report view saves its screen rows in screen order; "Selected" and "Checked" are its real
// items' states, and columns scrolled out of sight keep their texts.
class ReportViewSaveAsTest : public ReportViewFixture {
 protected:
  // Keys 30, 10 and 20 are real items 0, 1 and 2. Sorting column 1 upwards shows them as items 1,
  // 2, 0, so a screen row and its real item have different indexes in every line.
  void SetUp() override {
    ReportViewFixture::SetUp();
    AddColumns();
    Fill({30, 10, 20});
    view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}});
  }
  std::string save(int what) {
    CNvxListViewSaveAsDlgCV::SAVE_AS_INFO info;
    info.pListCtrl = &view.GetListCtrl();
    info.nFileType = kCsv;
    info.nSaveWhat = what;
    info.bIncludeHeader = TRUE;
    info.strFileName = scratch.file("report.csv");
    CNvxReportViewSaveAsDlgCV dialog(&info);
    // The record names just the list control; the dialog has to find the report view behind it.
    EXPECT_EQ(&view, static_cast<CNvxReportView*>(dialog.ReportView()));
    EXPECT_TRUE(dialog.SaveData());
    // The view's saving state must have ended by the time SaveData returns.
    EXPECT_FALSE(view.IsSaving());
    return fileBytes(scratch.file("report.csv"));
  }
  testsupport::TempDir scratch;
};

TEST_F(ReportViewSaveAsTest, RowsGoInScreenOrderAndTheChoiceFollowsTheRealItems) {
  EXPECT_EQ("Name,Key,Tag\r\nn10,10,t10\r\nn20,20,t20\r\nn30,30,t30\r\n", save(0));
  ASSERT_TRUE(view.SelectRealItem(0, TRUE, FALSE, FALSE));  // key 30, the last screen row
  EXPECT_EQ("Name,Key,Tag\r\nn30,30,t30\r\n", save(1));
  view.ShowCheckboxes(TRUE);
  // Item 0 is still selected here, so a result with key 20 alone shows that choice 2 looks at the
  // check marks and not at the selection.
  ASSERT_TRUE(view.CheckRealItem(2, TRUE, FALSE));  // key 20
  EXPECT_EQ("Name,Key,Tag\r\nn20,20,t20\r\n", save(2));
  view.GetListCtrl().Scroll(2000, 0);  // every column out of sight
  EXPECT_EQ("Name,Key,Tag\r\nn20,20,t20\r\n", save(2));
}

}  // namespace
