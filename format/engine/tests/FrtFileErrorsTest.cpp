// Every answer a broken format file can cause, with the line it is reported at.

#include "format/engine/FrtBodyLineParser.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFileReader.h"
#include "format/engine/FrtFileWriter.h"
#include "format/engine/FrtFormat.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kHeader = "@t:FRT\r\n@i:OstraE\r\n@v:1.00\r\n@a:A\r\n@c:C\r\n@d:D\r\n@o:O\r\n@l:L\r\n";
const std::vector<std::string> kRequiredBody = {"#WR", "#LM", "#TC", "#PT", "&W1", "&L1",
                                                "&T1", "&P1", "@Dd0", "@Df0", "@Ds0"};

// Ends each line with CR LF, the last one too. An empty list gives an empty string, so Full({})
// and Short({}) are exactly the required lines with no blank line after them.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// A complete full file whose body ends with extra (line 20 is the first extra line).
std::string Full(const std::vector<std::string>& extra) { return kHeader + Lines(kRequiredBody) + Lines(extra); }

// A complete short file whose body ends with extra (line 6 is the first extra line).
std::string Short(const std::vector<std::string>& extra) {
  // The first line is what marks the short form. Only length and angle lines follow, since the
  // short form refuses #T and has no defaults.
  return Lines({"@frt_orig", "#LM", "#WR", "&L1", "&W1"}) + Lines(extra);
}

// Both entry points take the same arguments, so a case only has to name the one it wants.
// ReadHeader stops after the header, while ReadFile goes on through the body.
enum class Operation { ReadHeader, ReadFile };

// One file content with the answer expected for it. The content is written to disk byte for byte,
// so line ends and control characters have to be spelled out in it.
struct ReadCase {
  const char* what;
  std::string content;
  Operation operation;
  // When true, a file in the short form is refused at its first line, whichever operation reads
  // it.
  bool fullFileRequired;
  int code;
  // The number of the last line read, on success as well as on failure. It is 0 when the file has
  // no line at all, and for a missing required line it is the last line of the file, because the
  // lack shows only at the end.
  unsigned line;
};

// Two slashes and 2045 characters make 2047, one more than a line may hold. The line end is not
// counted.
const std::string kLongLine = "//" + std::string(2045, 'x');
// 2 + 2044 = 2046 characters, the longest line still accepted. It is a comment line, so nothing
// but its length can decide the answer.
const std::string kLongestLine = "//" + std::string(2044, 'x');

const ReadCase kReadCases[] = {
    {"empty file", "", Operation::ReadHeader, false, kFrtFileEmpty, 0},
    {"empty file read whole", "", Operation::ReadFile, false, kFrtFileEmpty, 0},
    {"header cut short", "@t:FRT\r\n@i:OstraE\r\n", Operation::ReadHeader, false, kFrtHeaderMissing, 2},
    {"first line without @", "t:FRT\r\n", Operation::ReadHeader, false, kFrtInvalidFile, 1},
    {"first line @t:FR", "@t:FR\r\n", Operation::ReadHeader, false, kFrtInvalidFile, 1},
    {"first line @t:FRTX", "@t:FRTX" + kHeader.substr(6), Operation::ReadHeader, false, kFrtOk, 8},
    {"version line @x:", "@t:FRT\r\n@i:OstraE\r\n@x:1.00\r\n", Operation::ReadHeader, false, kFrtInvalidFile, 3},
    {"header line without @", "@t:FRT\r\n@i:OstraE\r\n@v:1\r\na:A\r\n", Operation::ReadFile, false, kFrtInvalidFile, 4},
    {"short file where a full one is required", Short({}), Operation::ReadHeader, true, kFrtInvalidFile, 1},
    {"short file, full required, whole read", Short({}), Operation::ReadFile, true, kFrtInvalidFile, 1},
    {"over-long header line", "@t:FRT\r\n@i:" + std::string(2044, 'x') + "\r\n", Operation::ReadHeader, false,
     kFrtInvalidFile, 2},
    {"complete full file", Full({}), Operation::ReadFile, false, kFrtOk, 19},
    {"LF line ends, no final line end", "@t:FRT\n@i:X\n@v:1\n@a:A\n@c:C\n@d:D\n@o:O\n@l:L\n#WR\n#LM\n#TC\n#PT\n"
                                        "&W1\n&L1\n&T1\n&P1\n@Dd0\n@Df0\n@Ds0",
     Operation::ReadFile, false, kFrtOk, 19},
    {"Ctrl-Z ends the text", Full({"//fine", "\x1A", "garbage"}), Operation::ReadFile, false, kFrtOk, 20},
    {"blank lines", Full({"", "   \t"}), Operation::ReadFile, false, kFrtOk, 21},
    {"longest line", Full({kLongestLine}), Operation::ReadFile, false, kFrtOk, 20},
    {"over-long body line", Full({"//", kLongLine}), Operation::ReadFile, false, kFrtInvalidFile, 21},
    {"two #L lines", Full({"#LF"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"unit line of unknown kind", Full({"#QR"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"unit line without a code", kHeader + "#W  \r\n", Operation::ReadFile, false, kFrtInvalidFile, 9},
    {"two %N lines", Full({"%Na", "%Nb"}), Operation::ReadFile, false, kFrtInvalidFile, 21},
    {"% without N", Full({"%Xa"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"scale of unknown kind", Full({"&Q1"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"scale without a number", kHeader + "&Wabc\r\n", Operation::ReadFile, false, kFrtInvalidFile, 9},
    {"scale followed by text", kHeader + "&W1.5abc\r\n" + Lines({"#WR", "#LM", "#TC", "#PT", "&L1", "&T1", "&P1",
                                                             "@Dd0", "@Df0", "@Ds0"}),
     Operation::ReadFile, false, kFrtOk, 19},
    {"single slash", Full({"/x"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"default of unknown kind", Full({"@Dx0"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"two @Dd lines", Full({"@Dd1"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"over-long default text", Full({}).substr(0, Full({}).size() - 6) + "@Ds" + std::string(200, 'x') + "\r\n",
     Operation::ReadFile, false, kFrtInvalidFile, 19},
    {"unknown first character", Full({"X"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"missing &P", kHeader + Lines({"#WR", "#LM", "#TC", "#PT", "&W1", "&L1", "&T1", "@Dd0", "@Df0", "@Ds0"}),
     Operation::ReadFile, false, kFrtFileIncomplete, 18},
    {"missing @Ds", kHeader + Lines({"#WR", "#LM", "#TC", "#PT", "&W1", "&L1", "&T1", "&P1", "@Dd0", "@Df0"}),
     Operation::ReadFile, false, kFrtFileIncomplete, 18},
    {"record: non-digit key", Full({"$11a2005\"x\""}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"record: no quote", Full({"$1112005"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"record: no closing quote", Full({"$1112005\"x"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"record: white space before the quote", Full({"$1112005 \t\"x\""}), Operation::ReadFile, false, kFrtOk, 20},
    {"record: text longer than its field", Full({"$1112005\"" + std::string(1928, 'x') + "\""}),
     Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"record: length unit 35", Full({"$1112005\"%f\"209351012"}), Operation::ReadFile, false, kFrtInvalidFile, 20},
    {"record: length unit 1", Full({"$1112005\"%f\"209011012"}), Operation::ReadFile, false, kFrtOk, 20},
    {"record: short variable group", Full({"$1112005\"%f\"20921101"}), Operation::ReadFile, false,
     kFrtInvalidFile, 20},
    {"record: begin string followed by text", Full({"$1400000\"b\";"}), Operation::ReadFile, false,
     kFrtInvalidFile, 20},
    {"record: application string without semicolon", Full({"$1300000\"a\"101"}), Operation::ReadFile, false,
     kFrtInvalidFile, 20},
    {"record: block header with semicolon", Full({"$1210000\"h\";"}), Operation::ReadFile, false, kFrtInvalidFile,
     20},
    {"record: application number not 3 digits", Full({"$1112005\"x\";10"}), Operation::ReadFile, false,
     kFrtInvalidFile, 20},
    {"record: duplicate application", Full({"$1112005\"x\";101101"}), Operation::ReadFile, false, kFrtDuplicate,
     20},
    {"short: only length and angle lines", Short({}), Operation::ReadFile, false, kFrtOk, 5},
    {"short: missing &W", Lines({"@frt_orig", "#LM", "#WR", "&L1"}), Operation::ReadFile, false,
     kFrtFileIncomplete, 4},
    {"short: scale followed by text", Lines({"@frt_orig", "#LM", "#WR", "&L1", "&W1.5abc"}), Operation::ReadFile,
     false, kFrtInvalidFile, 5},
    {"short: two #W lines", Short({"#WR"}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: length unit not allowed", Lines({"@frt_orig", "#LR"}), Operation::ReadFile, false, kFrtInvalidFile,
     2},
    {"short: #T line", Short({"#TC"}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: &Q line", Short({"&Q1"}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: unknown block letter", Short({"$Q\"x\""}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: record without quote", Short({"$Mx"}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: record ending at its quote", Short({"$M\""}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: record tail too long", Short({"$M\"" + std::string(1929, 'x') + "\""}), Operation::ReadFile, false,
     kFrtInvalidFile, 6},
    {"short: variable code not 3 digits", Short({"$M\"x\"01"}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: unknown application letter", Short({"@AQ\"x\""}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: quote not the fourth character", Short({"@AS \"x\""}), Operation::ReadFile, false, kFrtInvalidFile,
     6},
    {"short: missing closing quote", Short({"@BA\"x"}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: @B with another letter", Short({"@BX\"x\""}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: unknown block header letter", Short({"@_Q\"x\""}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: unknown @ line", Short({"@Q\"x\""}), Operation::ReadFile, false, kFrtInvalidFile, 6},
    {"short: comment line", Short({"//x"}), Operation::ReadFile, false, kFrtInvalidFile, 6},
};

// Runs the whole table through one file name, overwritten for each case. SCOPED_TRACE names the
// case in a failure message, since all cases share the same two expectations.
TEST(FrtFileReader, AnswersEachBrokenFileWithItsCodeAtItsLine) {
  testsupport::TempDir dir;
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.write("case.frt", c.content);
    // A new format for each case, because the line number and the lines already seen are kept in
    // the format's read state and would carry over into the next file.
    FrtFormat format;
    // The third argument, true, has the values stored in the format; with false the file is only
    // checked.
    const int code = c.operation == Operation::ReadHeader
                         ? FrtFileReader::ReadHeader(&format, path.c_str(), true, c.fullFileRequired)
                         : FrtFileReader::ReadFile(&format, path.c_str(), true, c.fullFileRequired);
    EXPECT_EQ(code, c.code);
    // Checked on its own, since many cases share kFrtInvalidFile and only the line shows that the
    // intended rule was the one that refused the file.
    EXPECT_EQ(format.ReadState().lineNumber, c.line);
  }
}

// Separates a file that cannot be opened from a missing argument. The last call has a null format
// and a file that does not exist, and must answer kFrtNullArgument: the arguments are checked
// before the file is opened.
TEST(FrtFileReader, RefusesMissingFileAndNullArguments) {
  FrtFormat format;
  testsupport::TempDir dir;
  EXPECT_EQ(FrtFileReader::ReadHeader(&format, dir.file("none.frt").c_str(), true, true), kFrtCannotOpen);
  EXPECT_EQ(FrtFileReader::ReadFile(&format, dir.file("none.frt").c_str(), true, false), kFrtCannotOpen);
  EXPECT_EQ(FrtFileReader::ReadFile(&format, nullptr, true, false), kFrtNullArgument);
  EXPECT_EQ(FrtFileReader::ReadHeader(nullptr, dir.file("none.frt").c_str(), true, false), kFrtNullArgument);
}

TEST(FrtFileReader, RefusesAtOnceWhatIsNoFormatFile) {
  // A FIFO nobody writes to would block the editor for ever, /dev/zero would be read until
  // memory runs out; a sparse file beyond the largest format file costs no disk.
  ASSERT_TRUE(testsupport::isCharacterDevice("/dev/zero"));
  testsupport::TempDir dir;
  const std::string tooLarge = dir.write("large.frt", Full({}));
  // One byte over 16 MiB. The file starts with a complete full file, so its header would read
  // well, and only the size can be the reason for refusing it.
  std::filesystem::resize_file(tooLarge, (std::size_t{16} << 20) + 1);
  // The FIFO also has a name outside ASCII, so the path must reach the file system unchanged. All
  // three paths exist, which keeps this apart from the missing file tested above.
  const std::string paths[] = {testsupport::makeFifo(dir.file("测试.frt")), "/dev/zero", tooLarge};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    FrtFormat format;
    // ReadHeader has to refuse as well, although it needs only a few lines: opening the FIFO for
    // reading would already block.
    EXPECT_EQ(FrtFileReader::ReadHeader(&format, path.c_str(), true, false), kFrtCannotOpen);
    EXPECT_EQ(FrtFileReader::ReadFile(&format, path.c_str(), true, false), kFrtCannotOpen);
  }
}

// Header texts that are too long are cut and not refused, unlike a default text of 200 characters,
// which makes the file invalid. The limits shown are 6 characters for the instrument, 5 for the
// version and 197 for the application.
TEST(FrtFileReader, CutsHeaderTextsToTheirFields) {
  testsupport::TempDir dir;
  // "@vX" has no colon at its third character and is still accepted: the value starts at the
  // fourth character whatever stands before it. "1.00000" is then cut to "1.000".
  const std::string path =
      dir.write("h.frt", "@t:FRT\r\n@i:ABCDEFGHIJ\r\n@vX1.00000\r\n@a:" + std::string(250, 'a') + "\r\n@c:C\r\n@d:D\r\n"
                         "@o:O\r\n@l:L\r\n");
  FrtFormat format;
  ASSERT_EQ(FrtFileReader::ReadHeader(&format, path.c_str(), true, true), kFrtOk);
  EXPECT_EQ(format.Header().Instrument(), "ABCDEF");
  EXPECT_EQ(format.Header().Version(), "1.000");
  EXPECT_EQ(format.Header().Application(), std::string(197, 'a'));

  // With false as the third argument the same file answers kFrtOk but stores nothing, so the
  // instrument keeps the "Unknown" of a new format.
  FrtFormat checkedOnly;
  ASSERT_EQ(FrtFileReader::ReadHeader(&checkedOnly, path.c_str(), false, true), kFrtOk);
  EXPECT_EQ(checkedOnly.Header().Instrument(), "Unknown");
}

// The string is added to the format before the rest of its line is parsed. After a failed read the
// format therefore holds what was read so far, here one string with an empty text, and a caller
// must go by the answer and not by StringCount().
TEST(FrtFileReader, StringCreatedBeforeItsLineFailedStays) {
  testsupport::TempDir dir;
  const std::string path = dir.write("r.frt", Full({"$1112005"}));
  FrtFormat format;
  EXPECT_EQ(FrtFileReader::ReadFile(&format, path.c_str(), true, false), kFrtInvalidFile);
  ASSERT_EQ(format.StringCount(), 1u);
  EXPECT_EQ(format.StringAt(0)->Text(), "");
}

TEST(FrtFileReader, FullListAnswersOutOfMemory) {
  testsupport::TempDir dir;
  const std::string path = dir.write("r.frt", Full({"$1400000\"b\"", "$1500000\"e\""}));
  FrtFormat format;
  format.ReserveList(1);
  EXPECT_EQ(FrtFileReader::ReadFile(&format, path.c_str(), true, false), kFrtOutOfMemory);
  EXPECT_EQ(format.ReadState().lineNumber, 21u);
  EXPECT_EQ(format.StringCount(), 1u);
}

// Calls the parser without the file reader, to reach the answers that depend on how far reading
// has come. The same "#WR" is refused twice and then accepted, with only the flags of the state
// changing in between.
TEST(FrtBodyLineParser, RefusesLinesItCannotPlace) {
  FrtFormat format;
  // Must be a reference: the parser finds the format to fill through its read state, and a state
  // that belongs to no format is refused, as the end of this test shows.
  FrtReadState& state = format.ReadState();
  const std::string_view line = "#WR";
  EXPECT_EQ(FrtBodyLineParser::Parse(&state, nullptr), kFrtNullArgument);
  EXPECT_EQ(FrtBodyLineParser::Parse(&state, &line), kFrtInvalidFile);  // no first line yet

  state.firstLineSeen = true;
  EXPECT_EQ(FrtBodyLineParser::Parse(&state, &line), kFrtBeforeInstrument);
  state.instrumentLineSeen = true;
  EXPECT_EQ(FrtBodyLineParser::Parse(&state, &line), kFrtOk);

  // The instrument flag is left alone here, yet the answer is kFrtNotAttached and not
  // kFrtBeforeInstrument, so the missing format is noticed first.
  FrtReadState detached;
  detached.firstLineSeen = true;
  EXPECT_EQ(FrtBodyLineParser::Parse(&detached, &line), kFrtNotAttached);
}

// A change applied to a new format that makes it impossible to write. The lambdas in the table
// capture nothing, which is what lets them convert to a plain function pointer.
struct WriteCase {
  const char* what;
  void (*change)(FrtFormat&);
};

// Adds one string with its text and references. The key is given as kind, string type, block type
// and number; a reference starts with its variable code and ends with its unit and flags. A
// failing ASSERT_EQ leaves only this helper, so the calling test carries on after it.
void AddString(FrtFormat& format, FrtStringKey key, const char* text, std::vector<FrtVarRef> variables = {},
               std::vector<std::uint16_t> applications = {}) {
  FrtFormatString* string = nullptr;
  ASSERT_EQ(format.NewString(&string, key), kFrtOk);
  string->SetText(text);
  for (const auto& variable : variables) string->AddVariable(variable);
  for (auto application : applications) string->AddApplication(application);
}

// Each value would be misread if it were written out. A line break would end its line early, and a
// number too wide for its digits would shift those after it: a record has two digits for the block
// type, three for a variable code and one for the flags, so 100, 1000 and 12 do not fit. The last
// three cases give a string references that its type cannot carry.
const WriteCase kUnwritable[] = {
    {"name with a line feed", [](FrtFormat& f) { f.SetName("a\nb"); }},
    {"instrument with a carriage return", [](FrtFormat& f) { f.Header().SetInstrument("TS\r30"); }},
    {"template name with a line feed", [](FrtFormat& f) { f.Header().SetTemplateName("x\n"); }},
    {"default text with a line feed", [](FrtFormat& f) { f.SetDefaultText(kFrtString, "-\n-"); }},
    {"unit code blank", [](FrtFormat& f) { f.SetUnit(kFrtPressure, ' '); }},
    {"key kind 3", [](FrtFormat& f) { AddString(f, {3, 1, 0, 0}, "x"); }},
    {"block type 100", [](FrtFormat& f) { AddString(f, {1, 1, 100, 0}, "x"); }},
    {"flags 12", [](FrtFormat& f) { AddString(f, {1, 1, 10, 0}, "%f", {{1, 2, 9, 21, 12}}); }},
    {"variable code 1000", [](FrtFormat& f) { AddString(f, {1, 1, 10, 0}, "%f", {{1000, 2, 9, 21, 1}}); }},
    {"unit outside its kind", [](FrtFormat& f) { AddString(f, {1, 1, 10, 0}, "%f", {{1, 2, 9, 35, 1}}); }},
    {"begin string with applications", [](FrtFormat& f) { AddString(f, {1, 4, 0, 0}, "b", {}, {101}); }},
    {"block header with applications", [](FrtFormat& f) { AddString(f, {1, 2, 10, 0}, "h", {}, {101}); }},
    {"application string with variables", [](FrtFormat& f) { AddString(f, {1, 3, 0, 0}, "a", {{1, 0, 0, 0, 1}}); }},
};

// A format the reader could not take back is refused, and the old file stays.
TEST(FrtFileWriter, RefusesWhatCouldNotBeReadBackAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  // The content need not be a format file. It only has to be recognisable, to show that a refused
  // save left the file as it was.
  const std::string path = dir.write("old.frt", "old content");
  for (const WriteCase& c : kUnwritable) {
    SCOPED_TRACE(c.what);
    FrtFormat format;
    c.change(format);
    EXPECT_EQ(FrtFileWriter::WriteFile(&format, path.c_str(), 1), kFrtInvalidFile);
    EXPECT_EQ(dir.read("old.frt"), "old content");
  }
}

// A string with a text of textLength characters and variables length references.
void AddLongString(FrtFormat& format, FrtStringKey key, std::size_t textLength, std::uint16_t variables,
                   std::vector<std::uint16_t> applications = {}) {
  // Codes count up from 0, so no reference repeats another. In the full form each one takes nine
  // digits: code 12 with these values is written "209211012".
  std::vector<FrtVarRef> references;
  for (std::uint16_t code = 0; code < variables; ++code) references.push_back({code, 2, 9, 21, 1});
  AddString(format, key, std::string(textLength, 'x').c_str(), references, applications);
}

// Like WriteCase, with the form to write and the line at which the writer must give up.
struct RefusalCase {
  const char* what;
  void (*change)(FrtFormat&);
  // 1 writes the full form, 2 the short one. The form decides which limits hold and also how the
  // lines are counted.
  int fileKind;
  std::uint32_t line;
};

// Lines 1 to 8 header, 9 name, 10 to 13 units, 14 to 17 scales, 18 to 20 defaults, then
// the records; the short form: 1 "@frt_orig", 2 name, 3 and 4 units, 5 and 6 scales, 7 "$M".
const RefusalCase kRefusals[] = {
    {"full: pressure scale undefined", [](FrtFormat& f) { f.SetScale(kFrtPressure, std::nan("")); }, 1, 17},
    {"full: record longer than a line",
     [](FrtFormat& f) { AddLongString(f, {1, 1, 10, 0}, FrtFormatString::kMaxTextLength, 12, {101}); }, 1, 21},
    {"full: Ctrl-Z in the second record", [](FrtFormat& f) {
       AddString(f, {1, 4, 0, 0}, "begin");
       AddString(f, {1, 5, 0, 0}, "end\x1A");
     }, 1, 22},
    {"full: Ctrl-Z in the comment", [](FrtFormat& f) { f.Header().SetComment("\x1A"); }, 1, 7},
    {"short: name with a line feed", [](FrtFormat& f) { f.SetName("a\nb"); }, 2, 2},
    {"short: length unit the short form lacks", [](FrtFormat& f) { f.SetUnit(kFrtLength, 'Q'); }, 2, 3},
    {"short: angle unit the short form lacks", [](FrtFormat& f) { f.SetUnit(kFrtAngle, 'Q'); }, 2, 4},
    {"short: length scale infinite", [](FrtFormat& f) { f.SetScale(kFrtLength, HUGE_VAL); }, 2, 5},
    {"short: record longer than the form takes",
     [](FrtFormat& f) { AddLongString(f, {1, 1, 10, 0}, FrtFormatString::kMaxTextLength, 1); }, 2, 7},
};

TEST(FrtFileWriter, RefusalNamesTheLineAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string path = dir.write("old.frt", "old content");
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    FrtFormat format;
    c.change(format);
    // Starts at 0, which is no line number, so a writer that failed to report the line would not
    // pass by accident.
    std::uint32_t failedLine = 0;
    EXPECT_EQ(FrtFileWriter::WriteFile(&format, path.c_str(), c.fileKind, &failedLine), kFrtInvalidFile);
    EXPECT_EQ(failedLine, c.line);
    EXPECT_EQ(dir.read("old.frt"), "old content");
  }
}

// The longest record each form takes is written and read back whole.
TEST(FrtFileWriter, LongestRecordsReadBack) {
  // Neighbours of the two record refusals above. The full record has the same text and 12
  // references but lacks application 101, whose digits take it past the limit. In the short form
  // the text of 1925, the closing quote and one code of three digits make 1925 + 1 + 3 = 1929
  // characters after the opening quote. The short key has type 7, because that is the type the
  // reader gives to short records and the lookup below uses the same key.
  const struct { const char* what; int fileKind; FrtStringKey key; std::size_t textLength; std::uint16_t variables; }
      cases[] = {{"full: 2046 characters", 1, {1, 1, 10, 0}, FrtFormatString::kMaxTextLength, 12},
                 {"short: 1929 characters after the quote", 2, {1, 7, 10, 0}, 1925, 1}};
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrtFormat format;
    AddLongString(format, c.key, c.textLength, c.variables);
    const std::string path = dir.file("long.frt");
    ASSERT_EQ(FrtFileWriter::WriteFile(&format, path.c_str(), c.fileKind), kFrtOk);
    // Read into a new format, so what is found below can only have come from the file.
    FrtFormat reread;
    ASSERT_EQ(FrtFileReader::ReadFile(&reread, path.c_str(), true, false), kFrtOk)
        << "line " << reread.ReadState().lineNumber;
    FrtFormatString* string = nullptr;
    ASSERT_EQ(reread.FindString(&string, c.key), kFrtOk);
    // The sizes are compared because a text cut to its field would still be found under its key.
    EXPECT_EQ(string->Text().size(), c.textLength);
    EXPECT_EQ(string->VariableCount(), c.variables);
  }
}

// Separates the answers for bad arguments, a file kind that does not exist and a folder that does
// not exist. Only the last of them, kFrtCannotSave, comes from the attempt to save.
TEST(FrtFileWriter, AnswersArgumentAndSaveFailures) {
  testsupport::TempDir dir;
  FrtFormat format;
  EXPECT_EQ(FrtFileWriter::WriteFile(&format, nullptr, 1), kFrtNullArgument);
  EXPECT_EQ(FrtFileWriter::WriteFile(nullptr, dir.file("x.frt").c_str(), 1), kFrtNullArgument);
  EXPECT_EQ(FrtFileWriter::WriteFile(&format, dir.file("x.frt").c_str(), 3), kFrtOutOfRange);
  EXPECT_EQ(FrtFileWriter::WriteFile(&format, dir.file("missing/x.frt").c_str(), 1), kFrtCannotSave);

  // 'Q' is a length unit the short form has no letter for. The path is good, so the refusal comes
  // from the content. The line argument is left out here, as it is optional.
  format.SetUnit(kFrtLength, 'Q');
  EXPECT_EQ(FrtFileWriter::WriteFile(&format, dir.file("s.frt").c_str(), 2), kFrtInvalidFile);
}

// What the writer refuses, the reader refuses too, with the same answer at the same line:
// a file that opens can always be saved again. Each case breaks one line of a file the
// writer made, and sets the same value in a format for the writer.
struct AgreementCase {
  const char* what;
  int fileKind;
  // Serves both sides: the line replaced in the file, where the reader must stop, and the line at
  // which the writer must give up.
  std::uint32_t line;
  // Without its line end, which WithLine keeps from the original. "@v:1.00\r" therefore ends in CR
  // CR LF, and the CR left after the line end is removed belongs to the value.
  const char* brokenLine;
  // Puts into the format what brokenLine says in the file. "1e999" is beyond the range of a double
  // and reads as infinity, hence HUGE_VAL on this side.
  void (*change)(FrtFormat&);
};

// Lines of the full form: 2 instrument, 3 version, 4 application, 5 company, 6 date,
// 8 template, 9 name, 14 to 17 scales W L T P, 18 to 20 defaults, 21 the begin string; of
// the short form: 2 name, 5 and 6 scales L W.
const AgreementCase kAgreementCases[] = {
    {"instrument with a lone CR", 1, 2, "@i:TS\r30", [](FrtFormat& f) { f.Header().SetInstrument("TS\r30"); }},
    {"version ending in a lone CR", 1, 3, "@v:1.00\r", [](FrtFormat& f) { f.Header().SetVersion("1.00\r"); }},
    {"application with a lone CR", 1, 4, "@a:Dr\ralo", [](FrtFormat& f) { f.Header().SetApplication("Dr\ralo"); }},
    {"company with a lone CR", 1, 5, "@c:\rSolvar", [](FrtFormat& f) { f.Header().SetCompany("\rSolvar"); }},
    {"date with a lone CR", 1, 6, "@d:Sunday\r", [](FrtFormat& f) { f.Header().SetDate("Sunday\r"); }},
    {"template with a lone CR", 1, 8, "@l:Ostra\rD", [](FrtFormat& f) { f.Header().SetTemplateName("Ostra\rD"); }},
    {"name with a lone CR", 1, 9, "%NJ\rOB", [](FrtFormat& f) { f.SetName("J\rOB"); }},
    {"integer default with a lone CR", 1, 18, "@Dd0\r", [](FrtFormat& f) { f.SetDefaultText(kFrtInt16, "0\r"); }},
    {"float default with a lone CR", 1, 19, "@Df\r0.0", [](FrtFormat& f) { f.SetDefaultText(kFrtFloat, "\r0.0"); }},
    {"string default with a lone CR", 1, 20, "@Ds-\r-", [](FrtFormat& f) { f.SetDefaultText(kFrtString, "-\r-"); }},
    {"angle scale 1e999", 1, 14, "&W1e999", [](FrtFormat& f) { f.SetScale(kFrtAngle, HUGE_VAL); }},
    {"pressure scale -1e999", 1, 17, "&P-1e999", [](FrtFormat& f) { f.SetScale(kFrtPressure, -HUGE_VAL); }},
    {"record of kind 3", 1, 21, "$3400000\"begin\"", [](FrtFormat& f) { f.StringAt(0)->SetKey({3, 4, 0, 0}); }},
    {"record of kind 0", 1, 21, "$0400000\"begin\"", [](FrtFormat& f) { f.StringAt(0)->SetKey({0, 4, 0, 0}); }},
    {"short: name with a lone CR", 2, 2, "%NJ\rOB", [](FrtFormat& f) { f.SetName("J\rOB"); }},
    {"short: length scale 1e999", 2, 5, "&L1e999", [](FrtFormat& f) { f.SetScale(kFrtLength, HUGE_VAL); }},
    {"short: angle scale -1e400", 2, 6, "&W-1e400", [](FrtFormat& f) { f.SetScale(kFrtAngle, -HUGE_VAL); }},
};

// text with its line number (from 1) replaced; the line ends are CR LF.
std::string WithLine(const std::string& text, std::uint32_t number, const std::string& line) {
  std::size_t start = 0;
  for (std::uint32_t i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + line + text.substr(text.find("\r\n", start));
}

// Breaks the same thing in two ways, once in the bytes for the reader and once in memory for the
// writer, and expects the same answer at the same line from both.
TEST(FrtFileReaderAndWriter, RefuseTheSameLines) {
  testsupport::TempDir dir;
  for (const AgreementCase& c : kAgreementCases) {
    SCOPED_TRACE(c.what);
    FrtFormat sound;
    sound.SetName("JOB");
    AddString(sound, {1, 4, 0, 0}, "begin");
    const std::string soundPath = dir.file("sound.frt");
    ASSERT_EQ(FrtFileWriter::WriteFile(&sound, soundPath.c_str(), c.fileKind), kFrtOk);

    // The broken file differs from one the writer has just made in a single line, so the refusal
    // can have no other cause.
    const std::string path = dir.write("broken.frt", WithLine(dir.read("sound.frt"), c.line, c.brokenLine));
    FrtFormat read;
    EXPECT_EQ(FrtFileReader::ReadFile(&read, path.c_str(), true, false), kFrtInvalidFile);
    EXPECT_EQ(read.ReadState().lineNumber, c.line);

    // Built again in the same way and not taken from sound, so that the lines match those of the
    // broken file and c.change is the only difference.
    FrtFormat changed;
    changed.SetName("JOB");
    AddString(changed, {1, 4, 0, 0}, "begin");
    c.change(changed);
    std::uint32_t failedLine = 0;
    EXPECT_EQ(FrtFileWriter::WriteFile(&changed, dir.file("changed.frt").c_str(), c.fileKind, &failedLine),
              kFrtInvalidFile);
    EXPECT_EQ(failedLine, c.line);
  }
}

// The comment line carries its line breaks as control codes, so a lone CR read there is
// written back encoded, and the file opens again with the same comment.
TEST(FrtFileReaderAndWriter, CommentWithALoneCrIsSavedAgain) {
  testsupport::TempDir dir;
  FrtFormat sound;
  sound.SetName("JOB");
  ASSERT_EQ(FrtFileWriter::WriteFile(&sound, dir.file("sound.frt").c_str(), 1), kFrtOk);
  const std::string path = dir.write("comment.frt", WithLine(dir.read("sound.frt"), 7, "@o:one\rtwo"));
  FrtFormat read;
  ASSERT_EQ(FrtFileReader::ReadFile(&read, path.c_str(), true, false), kFrtOk);
  EXPECT_EQ(read.Header().Comment(), "one\rtwo");
  // Saved over the file it was read from, so the last read sees the writer's encoded form and no
  // longer the raw CR.
  ASSERT_EQ(FrtFileWriter::WriteFile(&read, path.c_str(), 1), kFrtOk);
  FrtFormat reread;
  ASSERT_EQ(FrtFileReader::ReadFile(&reread, path.c_str(), true, false), kFrtOk);
  EXPECT_EQ(reread.Header().Comment(), "one\rtwo");
}

}  // namespace
