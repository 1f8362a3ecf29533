// The interchange library: a file built from a pull callback reads back into the same
// records, damaged files are listed line by line, and the data file is whole after each write.

#include "maker/ivra015/Ivra015.h"
#include "platform/fs/DriveMap.h"
#include "maker/ivra015/IvraFields.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The width written is that of the argument's type, so callers spell it out: std::int32_t{12}
// fills four bytes, 1.0f four and 1000.125 eight. The copy goes through memcpy because offsets
// need not suit T's alignment, and the caller must leave room for it.
template <typename T>
void put(unsigned char* record, std::size_t offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

// Writes no terminator: the text ends because the records start out zero-filled.
void putText(unsigned char* record, std::size_t offset, const std::string& text) {
  std::memcpy(record + offset, text.data(), text.size());
}

// What a point editor hands out: blocks 1, 2, 4, 24, 26 with a header, units, database,
// two points and their information records.
struct BuildScript {
  struct Step {
    short type;
    std::vector<unsigned char> record;
  };
  std::vector<Step> steps;
  // Index of the step the next pull hands out; operation 3 puts it back to 0.
  std::size_t next = 0;

  // Builds a block record whose field list starts at byte 250. For {1, 2} the numbers land at 250
  // and 254 and the end mark 131 at 258. The 160 bytes from there hold 40 numbers, so at most 39
  // fields fit beside the mark.
  static std::vector<unsigned char> block(std::initializer_list<std::int32_t> fields) {
    std::vector<unsigned char> record(410, 0);
    std::size_t offset = 250;
    for (std::int32_t field : fields) {
      put(record.data(), offset, field);
      offset += 4;
    }
    put(record.data(), offset, std::int32_t{131});
    return record;
  }
};

// The callback gets no context argument, so it finds its script here. A test points this at its
// own local script before IVR_Build and clears it afterwards.
BuildScript* script = nullptr;
// Delivered records by type, in order of arrival; a test that uses it clears it first.
std::map<short, std::vector<std::vector<unsigned char>>> analysed;

// Operation 3 rewinds and hands out the first step, operation 1 the next one; anything else, or
// the end of the steps, gives IVR_NO_MORE. The record pointer leads into the script itself, so the
// script must outlive the build.
short buildCallback(short operation, short* type, void** record) {
  if (operation != 1 && operation != 3) return IVR_NO_MORE;
  if (operation == 3) script->next = 0;
  if (script->next >= script->steps.size()) return IVR_NO_MORE;
  BuildScript::Step& step = script->steps[script->next++];
  *type = step.type;
  *record = step.record.data();
  return IVR_OK;
}

// Copies 624 bytes whatever the type, the length of the longest record in the script, so the
// delivered buffer must be at least that long. The comparison later looks only at the bytes the
// type really has.
short keepRecords(short type, void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  analysed[type].emplace_back(bytes, bytes + 624);
  return IVR_OK;
}

BuildScript pointEditorScript() {
  BuildScript s;
  std::vector<unsigned char> header(67, 0), units(48, 0), database(624, 0);
  putText(header.data(), 4, "Terrak Gradia: Mirel 1.03");
  header[65] = ',';
  header[66] = ';';
  put(units.data(), 12, std::int32_t{12});
  // GBK bytes and embedded quotes together: both have to survive being written as quoted text.
  putText(database.data(), 0, "\xB5\xBC\xCF\xDF \"north\"");  // 导线 "north"
  const std::int16_t date[6] = {2026, 12, 14, 9, 30, 5};
  std::memcpy(database.data() + 122, date, sizeof date);
  // Each block comes directly before the records it describes, since a record outside a block of
  // its type is an error.
  s.steps = {{1, BuildScript::block({1, 2, 3, 4})}, {5, header}, {2, BuildScript::block({15})}, {6, units},
             {4, BuildScript::block({5, 19})},      {8, database}};
  s.steps.push_back({24, BuildScript::block({41, 42, 28, 45, 46, 47, 44})});
  for (int i = 0; i < 2; ++i) {
    std::vector<unsigned char> point(195, 0);
    put(point.data(), 0, std::int32_t{i + 1});
    putText(point.data(), 4, i == 0 ? "17" : "\xB5\xE3\xCB\xC4");  // 点四
    put(point.data(), 24, std::int32_t{127});
    // The coordinates are compared byte for byte after the round trip. 1e-7 would become 0 if it
    // were written with the 4 decimals the test sets, so the file has to carry the doubles in
    // full.
    put(point.data(), 28, 1000.125 * (i + 1));
    put(point.data(), 36, -0.1);
    put(point.data(), 44, 1e-7);
    // Holds the separator, the record end and quotes, none of which may end the field or the
    // record while inside quoted text.
    putText(point.data(), 104, "BAUM,1;\"x\"");
    // The first point keeps zero here and the second gets 2, so both an empty and a filled value
    // make the trip.
    point[194] = static_cast<unsigned char>(i == 1 ? 2 : 0);
    s.steps.push_back({34, point});
  }
  s.steps.push_back({26, BuildScript::block({41, 42, 31, 99})});
  std::vector<unsigned char> info(97, 0);
  putText(info.data(), 4, "17");
  putText(info.data(), 21, "Info 1");
  putText(info.data(), 56, "oak");
  s.steps.push_back({36, info});
  return s;
}

TEST(Ivra, BuiltFileReadsBackIntoTheSameRecordsAndDecimals) {
  testsupport::TempDir dir;
  BuildScript s = pointEditorScript();
  script = &s;
  // The middle entry is the one checked again after the file is reopened; 4 differs from the
  // header's default of 3, so a lost setting shows.
  const unsigned char decimals[3] = {0, 4, 0};
  ASSERT_EQ(IVR_SetDecimals(decimals), IVR_OK);
  const std::string ivr = dir.file("点.ivr");
  ASSERT_EQ(IVR_Build(ivr.c_str(), buildCallback), IVR_OK);
  script = nullptr;

  analysed.clear();
  long records = 0;
  // Starts at -1 so that the 0 expected below must have been stored by the call.
  long errors = -1;
  ASSERT_EQ(IVR_Analyse(ivr.c_str(), dir.file("err").c_str(), keepRecords, IVR_MODE_READ, &records, &errors), IVR_OK)
      << dir.read("err");
  // Blocks are not counted: header, units, database, two points and one information record make 6.
  EXPECT_EQ(records, 6);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(dir.read("err"), "");
  for (const BuildScript::Step& step : s.steps) {
    // 410 bytes marks a block here, because the script's data records are 67, 48, 624, 195 or 97
    // bytes long.
    if (step.record.size() == 410) continue;  // a block
    ASSERT_FALSE(analysed[step.type].empty()) << step.type;
    // Copied before the erase below destroys the original. Taking the front each time pairs the
    // two points with their steps in file order.
    const std::vector<unsigned char> got = analysed[step.type].front();
    analysed[step.type].erase(analysed[step.type].begin());
    // Fields a block does not list come back zero: the point class (24).
    std::vector<unsigned char> expected = step.record;
    if (step.type == 34) put(expected.data(), 24, std::int32_t{0});
    EXPECT_EQ(std::vector<unsigned char>(got.begin(), got.begin() + expected.size()), expected) << step.type;
  }

  // Opening the file must bring back the decimals stored in its header line.
  ASSERT_EQ(IVR_OpenDataFile(ivr.c_str()), IVR_OK);
  unsigned char back[3] = {};
  EXPECT_EQ(IVR_GetDecimals(back), IVR_OK);
  EXPECT_EQ(back[1], 4);
  EXPECT_EQ(IVR_CloseDataFile(), IVR_OK);
  // The decimals outlive this test, so lengths go back to 3 places for the tests that follow.
  const unsigned char three[3] = {0, 3, 0};
  IVR_SetDecimals(three);
}

// One damaged text, the line that must be blamed, counted from 1, and a piece of the reason that
// must be listed.
struct DamagedCase {
  const char* name;
  std::string text;
  std::size_t line;
  const char* reason;
};

short acceptAll(short, void*) { return IVR_OK; }

TEST(Ivra, DamagedFilesAreListedWithFileAndLine) {
  const std::string header = "HEADER,1,\"p\",\",\",\";\",3;\r\n";
  // The damage sits in the last line of each text, so one line number identifies it. Some cases
  // lie just past a limit: 31 characters where 30 bytes are allowed, or month 13. In the value
  // count case the leading 17 is the record type, which leaves 1 value for the 2 fields of the
  // block.
  const DamagedCase cases[] = {
      {"unknown field", header + "BLOCK,10,23,99;\r\n", 2, "unknown field 99 in block 10"},
      {"open quote", header + "BLOCK,10,23,24;\r\n17,1,\"Trees;\r\n", 3, "open quote"},
      {"over-long text", header + "BLOCK,10,23,24;\r\n17,1,\"" + std::string(31, 'x') + "\";\r\n", 3,
       "longer than 30 bytes"},
      {"outside its block", header + "BLOCK,10,23,24;\r\n21,1,\"x\";\r\n", 3, "outside a block of its type"},
      {"before any block", header + "17,1,\"x\";\r\n", 2, "outside a block of its type"},
      {"no header", "BLOCK,10,23,24;\r\n", 1, "HEADER"},
      {"empty file", "", 1, "HEADER"},
      {"unknown block", header + "BLOCK,5,1;\r\n", 2, "unknown block type 5"},
      {"value count", header + "BLOCK,10,23,24;\r\n17,1;\r\n", 3, "1 values, its block 2 fields"},
      {"no record end", header + "BLOCK,10,23,24;\r\n17,1,\"x\"\r\n", 3, "record end"},
      {"bad date", header + "BLOCK,13,19;\r\n20,2026-13-01 00:00:00;\r\n", 3, "no date"},
      {"bad number", header + "BLOCK,10,23,24;\r\n17,1.5,\"x\";\r\n", 3, "no number in range"},
      {"number too big", header + "BLOCK,10,23,24;\r\n17,70000,\"x\";\r\n", 3, "no number in range"},
      {"not a number", header + "BLOCK,22,45;\r\n", 2, "unknown block type 22"},
      {"infinite", header + "BLOCK,24,45;\r\n34,inf;\r\n", 3, "no number in range"},
      {"unquoted text", header + "BLOCK,10,23,24;\r\n17,1,x;\r\n", 3, "is not quoted"},
      {"bad separator", "HEADER\"1\";\r\n", 1, "separator"},
      {"no separator after the version", "HEADER 1;\r\n", 1, "separator"},
      {"blank separator", "HEADER 1 \"p\" \" \" \";\" 3;\r\n", 1, "separator"},
  };
  testsupport::TempDir dir;
  // The listing names the file as the user reads it: by its drive path.
  const platform::fs::ScopedDrive drive('T', dir.path());
  for (const DamagedCase& c : cases) {
    const std::string path = dir.write("bad.ivr", c.text);
    const std::string errors = dir.file("bad.err");
    EXPECT_EQ(IVR_Analyse(path.c_str(), errors.c_str(), acceptAll, IVR_MODE_CHECK, nullptr, nullptr),
              IVR_ERRORS_LISTED)
        << c.name;
    const std::string listing = dir.read("bad.err");
    // rfind with position 0 matches only at the start, so this is a prefix test: the first case
    // must begin with T:\bad.ivr:2: and a blank.
    EXPECT_EQ(listing.rfind("T:\\bad.ivr:" + std::to_string(c.line) + ": ", 0), 0u) << c.name << ": " << listing;
    EXPECT_NE(listing.find(c.reason), std::string::npos) << c.name << ": " << listing;
  }
}

TEST(Ivra, CheckModeListsEveryErrorReadModeStopsAtTheFirst) {
  testsupport::TempDir dir;
  const std::string path = dir.write("two.ivr",
                                     "HEADER,1,\"p\",\",\",\";\",3;\nBLOCK,10,23,24;\n17,x,\"a\";\n17,2,\"b\";\n"
                                     "17,3,\"c\n");
  long records = 0;
  long errors = 0;
  EXPECT_EQ(IVR_Analyse(path.c_str(), dir.file("e1").c_str(), acceptAll, IVR_MODE_CHECK, &records, &errors),
            IVR_ERRORS_LISTED);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(records, 2);  // the header and the good layer
  EXPECT_EQ(IVR_Analyse(path.c_str(), dir.file("e2").c_str(), acceptAll, IVR_MODE_READ, &records, &errors),
            IVR_ERRORS_LISTED);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(records, 1);
  // 7 is neither of the two modes.
  EXPECT_EQ(IVR_Analyse(path.c_str(), dir.file("e3").c_str(), acceptAll, 7, nullptr, nullptr), IVR_BAD_CALL);
}

// Answers IVR_NO_MORE to types it does not want, which must not end the reading; IVR_STOP must.
short stopAtLayers(short type, void*) { return type == 17 ? IVR_STOP : IVR_NO_MORE; }

TEST(Ivra, CallbackStopsWithItsStatusAndNotInterestedGoesOn) {
  testsupport::TempDir dir;
  // The note line and the empty line are skipped without an error or a record.
  const std::string path = dir.write("l.ivr", "HEADER,1,\"p\",\",\",\";\",3;\r\n; note\r\n\r\nBLOCK,10,23,24;\r\n"
                                              "17,1,\"a\";\r\n17,2,\"b\";\r\n");
  long records = 0;
  EXPECT_EQ(IVR_Analyse(path.c_str(), dir.file("e").c_str(), stopAtLayers, IVR_MODE_READ, &records, nullptr), IVR_STOP);
  // The header, passed over by the callback, and the first layer, at which it stopped; the second
  // layer is not reached.
  EXPECT_EQ(records, 2);
}

TEST(Ivra, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  // The error file names what it could not read by its drive path.
  const platform::fs::ScopedDrive drive('T', dir.path());
  // Opening a pipe for reading normally blocks until a writer comes, and there is none here: a
  // reader that did not check the kind of file first would hang the test.
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.ivr"));
  const struct {
    std::string path;
    const char* shown;
  } cases[] = {{fifo, "T:\\pipe.ivr"}, {dir.file("missing.ivr"), "T:\\missing.ivr"}, {dir.path(), "T:\\"}};
  for (const auto& c : cases) {
    EXPECT_EQ(IVR_Analyse(c.path.c_str(), dir.file("e").c_str(), acceptAll, IVR_MODE_READ, nullptr, nullptr),
              IVR_CANNOT_READ)
        << c.path;
    const std::string listing = dir.read("e");
    EXPECT_EQ(listing.rfind(std::string(c.shown) + ":0: ", 0), 0u) << listing;
    EXPECT_EQ(listing.find(dir.path()), std::string::npos) << "a machine path: " << listing;
  }
  EXPECT_EQ(IVR_OpenDataFile(fifo.c_str()), IVR_CANNOT_READ);
}

TEST(Ivra, DataFileIsWholeAfterEachWriteWithTheHeaderFirst) {
  testsupport::TempDir dir;
  const std::string path = dir.file("data.ivr");
  const unsigned char three[3] = {0, 3, 0};
  ASSERT_EQ(IVR_SetDecimals(three), IVR_OK);
  ASSERT_EQ(IVR_SetDataFile(path.c_str()), IVR_OK);
  EXPECT_EQ(IVR_Write(1, BuildScript::block({1, 2}).data()), IVR_OK);
  EXPECT_EQ(IVR_Write(10, BuildScript::block({23, 24}).data()), IVR_OK);
  // The block of type 1 leaves no line of its own. No header record has been written yet, so the
  // file begins with a default header line with an empty producer.
  EXPECT_EQ(dir.read("data.ivr"), "HEADER 1,\"\",\",\",\";\",3;\r\nBLOCK,10,23,24;\r\n");
  // The separator and record end bytes stay zero, which stands for comma and semicolon.
  std::vector<unsigned char> header(410, 0);
  put(header.data(), 0, 1.0f);
  putText(header.data(), 4, "Kdr DLL, Version 2.12");
  EXPECT_EQ(IVR_Write(5, header.data()), IVR_OK);
  // Field 77 is unknown in block 10 and 99 is no block type. Both are refused, and the text
  // compared below shows that neither touched the file. The late header has replaced the default
  // one at the top, with the block line kept.
  EXPECT_EQ(IVR_Write(10, BuildScript::block({23, 77}).data()), IVR_BAD_RECORD);
  EXPECT_EQ(IVR_Write(99, BuildScript::block({}).data()), IVR_BAD_RECORD);
  EXPECT_EQ(dir.read("data.ivr"), "HEADER 1,\"Kdr DLL, Version 2.12\",\",\",\";\",3;\r\nBLOCK,10,23,24;\r\n");
  EXPECT_EQ(IVR_CloseDataFile(), IVR_OK);
  // Closing forgets the data file, so a further write or close has nothing to work on.
  EXPECT_EQ(IVR_Write(10, BuildScript::block({23}).data()), IVR_BAD_CALL);
  EXPECT_EQ(IVR_CloseDataFile(), IVR_BAD_CALL);
}

std::string delivered;

// Adds one line per record: the type, a blank, then two hex digits for each byte of that type's
// size. The script's output must have exactly this form.
short printRecord(short type, void* record) {
  const auto* bytes = static_cast<const unsigned char*>(record);
  char hex[3];
  delivered += std::to_string(type) + " ";
  for (std::size_t i = 0; i < ivra::recordSize(type); ++i) {
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    delivered += hex;
  }
  delivered += "\n";
  return IVR_OK;
}

// Returns what the command prints to standard output. If it cannot be started, the message
// returned in its place makes the comparison fail and shows why.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "cannot run " + command;
  char buffer[4096];
  // A pipe delivers in pieces, so this reads until fread gives 0.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(Ivra, AReaderWrittenFromTheReadmePrintsWhatTheAnalyserDelivers) {
  testsupport::TempDir dir;
  BuildScript s = pointEditorScript();
  script = &s;
  ASSERT_EQ(IVR_Build(dir.file("built.ivr").c_str(), buildCallback), IVR_OK);
  script = nullptr;
  std::vector<std::string> files = {dir.file("built.ivr")};
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TERRAK_TESTDATA_DIR) + "/codelist"))
    if (entry.path().extension() == ".ivr") files.push_back(entry.path().string());
  // The built file and at least three samples; an empty or moved sample folder fails here instead
  // of passing with little compared.
  ASSERT_GE(files.size(), 4u);
  const std::string reader = std::string(TERRAK_SOURCE_DIR) + "/maker/ivra015/tools/ivra_reader.py";
  for (const std::string& file : files) {
    // printRecord only appends, so text from the file before would spoil this comparison.
    delivered.clear();
    ASSERT_EQ(IVR_Analyse(file.c_str(), dir.file("e").c_str(), printRecord, IVR_MODE_READ, nullptr, nullptr), IVR_OK)
        << file;
    // Two separate readers must agree on every byte. The single quotes keep blanks in a path from
    // splitting it in the shell.
    EXPECT_EQ(run("python3 '" + reader + "' '" + file + "'"), delivered) << file;
  }
}

}  // namespace
