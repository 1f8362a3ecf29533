// Whole quality-control conversions of raw files of both generations: the report and its
// sections, the produced-file list, the switches of the two receiver sections, the checks
// before any data is read.

#include "Components/Brevin/qc/Qrd2QC.h"
#include "Components/Brevin/qc/Qrd42QC.h"
#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/qc/tests/ScriptOutput.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

using qrdgen::Generation;

// Runs every test once per generation, with the generation as the parameter. The clock stands
// still at kCreatedOnSeconds, so the "Created on" line of a report can be compared as fixed text.
// clock_ must stay declared before scoped_, which is built from a reference to it and has to be
// destroyed first.
class QCConversion : public ::testing::TestWithParam<Generation> {
 protected:
  QCConversion() : clock_(std::chrono::system_clock::time_point(std::chrono::seconds(qctest::kCreatedOnSeconds))) {}

  // Generates the raw file anew on each call and returns its path; the extension follows the
  // generation, for example delf0010.o00 for the older one.
  std::string source(const std::string& name = "delf0010") {
    return qctest::generate(dir, name + (GetParam() == Generation::Newer ? ".m00" : ".o00"),
                            qctest::publicFileOptions(GetParam()));
  }

  testsupport::TempDir dir;
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scoped_{clock_};
};

}  // namespace

TEST_P(QCConversion, OneReportNamedBySiteAndStartIsProduced) {
  auto converter = qctest::makeConverter(GetParam());
  const qctest::Run run = qctest::convert(*converter, {source()}, dir.file("reports"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  ASSERT_EQ(run.files.size(), 1u);
  EXPECT_EQ(run.files[0], dir.file("reports/QC_DELF_20210101_0000.log"));
  const std::string report = qctest::readFile(run.files[0]);
  EXPECT_NE(report.find("Created on:                       " + std::string(qctest::kCreatedOn) + " UTC\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("Start time of first file:         2021-01-01 00:00:00.00\r\n"), std::string::npos);
  EXPECT_NE(report.find("Stop  time of last file:          2021-01-01 00:52:00.00\r\n"), std::string::npos);
  // 52 minutes at 30 s are 104 intervals, hence 105 epochs with both ends counted.
  EXPECT_NE(report.find("Expected epochs:                  105\r\n"), std::string::npos);
  // An empty line ended properly reads CR LF CR LF, so two adjacent LF can only come from a line
  // that lacks its CR.
  EXPECT_EQ(report.find("\n\n"), std::string::npos) << "every line ends with CR LF";
  // The newer generation has no compact observations: its row shows 0 and 0.
  EXPECT_NE(report.find("19 - Obs-Comp record                 0              0\r\n"
                        "20 - Obs-Full record               105              0\r\n"),
            std::string::npos);
  // The closing row of 79 asterisks is the very end of the file, with no line end after it.
  EXPECT_TRUE(report.ends_with("END OF CORVEX STRIVO QC OUTPUT FILE : <QC_DELF_20210101_0000.log>\r\n" +
                               std::string(79, '*')));
}

// The fixed text of every section equals its template and every figure what
// qc_report_check.py computes from delf0010.21o and cbw10010.21n by the engine's rules.
TEST_P(QCConversion, FixedTextIsTheTemplatesAndFiguresFollowTheRinexFiles) {
  auto converter = qctest::makeConverter(GetParam());
  const qctest::Run run = qctest::convert(*converter, {source()}, dir.file("reports"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  ASSERT_EQ(run.files.size(), 1u);
  const std::string gnss = std::string(TERRAK_TESTDATA_DIR) + "/gnss/";
  const std::string output = qctest::runSourceScript(
      "Components/Brevin/qc/tests/qc_report_check.py",
      {run.files[0], std::string(TERRAK_TESTDATA_DIR) + "/qc/templates", gnss + "obs/delf0010.21o",
       gnss + "nav/cbw10010.21n", "0.9108", "0.0767", "45.25", "10",
       GetParam() == Generation::Newer ? "1014" : "1006"});
  // Finding no "mismatch" would also hold for a script that compared nothing, so the number after
  // "checked " (8 characters, hence at + 8) must reach 25 as well.
  EXPECT_EQ(output.find("mismatch"), std::string::npos) << output;
  const std::size_t at = output.find("checked ");
  ASSERT_NE(at, std::string::npos) << output;
  EXPECT_GE(std::stoi(output.substr(at + 8)), 25) << output;
}

// Section 1005 depends on the first switch alone and 1006 on the second; the other sections keep
// their places whatever the switches say. Each case takes a new converter, so no switch carries
// over, and its report is read before the next run writes to the same folder.
TEST_P(QCConversion, SectionsFollowTheirOrderWithEitherSwitchOff) {
  const std::string path = source();
  const struct {
    int qrd;
    int sensor;
    std::vector<unsigned> order;
  } cases[] = {
      {1, 1, {1001, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012}},
      {1, 0, {1001, 1003, 1004, 1005, 1007, 1008, 1009, 1010, 1011, 1012}},
      {0, 1, {1001, 1003, 1004, 1006, 1007, 1008, 1009, 1010, 1011, 1012}},
      {0, 0, {1001, 1003, 1004, 1007, 1008, 1009, 1010, 1011, 1012}},
  };
  for (const auto& c : cases) {
    auto converter = qctest::makeConverter(GetParam());
    converter->put_IncludeQrdCondition(c.qrd);
    converter->put_IncludeSensorCondition(c.sensor);
    const qctest::Run run = qctest::convert(*converter, {path}, dir.file("order"));
    ASSERT_EQ(run.result, S_OK) << run.error;
    ASSERT_EQ(run.files.size(), 1u);
    EXPECT_EQ(qctest::sectionOrder(qctest::readFile(run.files[0])), c.order) << c.qrd << c.sensor;
  }
}

// A window the caller set stays as set: a start before the data is the report's start, an end
// before the last observation ends the reading there (the end is exclusive).
TEST_P(QCConversion, ACallersWindowIsNotWidenedToTheData) {
  auto converter = qctest::makeConverter(GetParam());
  // 432000000 ms are five days into GPS week 2138, which is midnight at the start of 1 January
  // 2021. The window opens one minute before that and closes 30 minutes after it.
  ASSERT_EQ(converter->put_StartTime(2138, 432000000 - 60000), S_OK);  // 2020-12-31 23:59:00
  ASSERT_EQ(converter->put_EndTime(2138, 432000000 + 1800000), S_OK);   // 00:30:00, exclusive
  const qctest::Run run = qctest::convert(*converter, {source()}, dir.file("window"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  ASSERT_EQ(run.files.size(), 1u);
  // The name follows the start of the window, not the first observation, which comes a minute
  // later and on another date.
  EXPECT_EQ(run.files[0], dir.file("window/QC_DELF_20201231_2359.log"));
  const std::string report = qctest::readFile(run.files[0]);
  EXPECT_NE(report.find("Start time of first file:         2020-12-31 23:59:00.00\r\n"), std::string::npos);
  EXPECT_NE(report.find("Stop  time of last file:          2021-01-01 00:29:30.00\r\n"), std::string::npos);
  // Epochs 0 to 59 at 30 s; the one at exactly 00:30:00 falls on the exclusive end and is not
  // counted.
  EXPECT_NE(report.find("Actual Epochs with obs:           60 "), std::string::npos) << "00:00:00 to 00:29:30";
}

// The site name of the raw data becomes part of the report's file name, made safe first.
TEST_P(QCConversion, ASiteNameWithPathCharactersStaysInTheTargetFolder) {
  qrdgen::Options options = qctest::publicFileOptions(GetParam());
  options.site = "../x";
  const std::string path =
      qctest::generate(dir, GetParam() == Generation::Newer ? "site.m00" : "site.o00", options);
  auto converter = qctest::makeConverter(GetParam());
  const qctest::Run run = qctest::convert(*converter, {path}, dir.file("target"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  ASSERT_EQ(run.files.size(), 1u);
  // A separator left in the name would show here: "QC_../x_..." would have target/QC_.. as its
  // parent instead of target. The check after it covers dots that remain within the file name
  // itself.
  EXPECT_EQ(std::filesystem::path(run.files[0]).parent_path(), std::filesystem::path(dir.file("target")));
  EXPECT_EQ(std::filesystem::path(run.files[0]).filename().string().find(".."), std::string::npos) << run.files[0];
  EXPECT_TRUE(std::filesystem::exists(run.files[0]));
}

// A single-frequency receiver (type code 1 older, 16 newer) takes L2, P2 and D2 out of the
// observables the engine expects and counts: 4 instead of 7 expected, 3 instead of 5 delivered
// (C1, L1 and the signal strength) per epoch.
TEST_P(QCConversion, ASingleFrequencyReceiverIsCheckedOnL1Only) {
  // Each row follows from 105 epochs: 105 * 7 = 735 expected and 105 * 5 = 525 delivered give
  // 71.43 percent, while on L1 alone 105 * 4 = 420 and 105 * 3 = 315 give 75.00.
  const struct {
    int receiverType;
    const char* types;
    const char* firstRow;
  } cases[] = {
      {-1, "C1 P2 L1 L2 \r\n", "G08       735       735       525     71.43"},
      {GetParam() == Generation::Newer ? 16 : 1, "C1 L1 \r\n", "G08       420       420       315     75.00"},
  };
  for (const auto& c : cases) {
    qrdgen::Options options = qctest::publicFileOptions(GetParam());
    options.receiverType = c.receiverType;
    const std::string path = qctest::generate(dir, GetParam() == Generation::Newer ? "rx.m00" : "rx.o00", options);
    auto converter = qctest::makeConverter(GetParam());
    // Both cases reuse the raw file's name, so the receiver type in the folder name keeps their
    // reports apart.
    const qctest::Run run = qctest::convert(*converter, {path}, dir.file("rx" + std::to_string(c.receiverType)));
    ASSERT_EQ(run.result, S_OK) << run.error;
    ASSERT_EQ(run.files.size(), 1u);
    const std::string report = qctest::readFile(run.files[0]);
    EXPECT_NE(report.find(std::string("Types of observables:             ") + c.types), std::string::npos) << c.types;
    EXPECT_NE(report.find(c.firstRow), std::string::npos) << c.receiverType;
  }
}

TEST_P(QCConversion, ChecksBeforeReading) {
  auto converter = qctest::makeConverter(GetParam());
  CString error;
  EXPECT_EQ(converter->Convert(dir.file("none"), nullptr, ""), E_FAIL) << "no source";
  // Convert returns only a code; the text stays in the converter and is fetched separately.
  converter->get_Error(&error);
  EXPECT_EQ(error, "No valid or empty QRD - source file.");
  EXPECT_EQ(converter->put_AppendMode("", "name", 0), E_INVALIDARG);
  EXPECT_EQ(converter->put_AppendMode(dir.file("state/"), "", 0), E_INVALIDARG);
  EXPECT_EQ(converter->put_Decimation(30), E_NOTIMPL);
  // S_FALSE is a success code, so SUCCEEDED holds for an empty observer, unlike for the empty
  // append-mode arguments above.
  EXPECT_EQ(converter->put_Observer(""), S_FALSE);
  EXPECT_EQ(converter->get_ExeededValues(nullptr), E_POINTER);
}

// A driver without an engine (an empty handle) cannot convert.
TEST_P(QCConversion, AnEmptyEngineHandleGivesUnexpected) {
  // Deriving gives access to engine_, which is emptied in the constructor body, after the base
  // class has finished its own construction.
  struct WithoutEngine : CQrd2QC {
    WithoutEngine() { engine_ = CPqxIPtrSmart(); }
  };
  struct NewerWithoutEngine : CQrd42QC {
    NewerWithoutEngine() { engine_ = CPqxIPtrSmart(); }
  };
  std::unique_ptr<CQrd2QCBase> converter;
  if (GetParam() == Generation::Newer) converter = std::make_unique<NewerWithoutEngine>();
  else converter = std::make_unique<WithoutEngine>();
  // With a source file present, the failure below cannot be the E_FAIL that Convert returns for an
  // empty source list.
  ASSERT_EQ(converter->AddSourceFile(source()), S_OK);
  EXPECT_EQ(converter->Convert(dir.file("reports"), nullptr, ""), E_UNEXPECTED);
  // The refusal has to come before the target folder is created.
  EXPECT_FALSE(std::filesystem::exists(dir.file("reports")));
}

// The source file is added before copying, so the copy must take over the file list too. The casts
// are unchecked and rely on makeConverter returning the class that belongs to the generation.
TEST_P(QCConversion, ACopyConvertsWithItsOwnReader) {
  auto original = qctest::makeConverter(GetParam());
  ASSERT_EQ(original->AddSourceFile(source()), S_OK);
  std::unique_ptr<CQrd2QCBase> copy;
  if (GetParam() == Generation::Newer) copy = std::make_unique<CQrd42QC>(static_cast<CQrd42QC&>(*original));
  else copy = std::make_unique<CQrd2QC>(static_cast<CQrd2QC&>(*original));
  // Destroying the original first means that a copy still pointing to the original's reader would
  // be left with a dangling pointer when it converts.
  original.reset();
  EXPECT_EQ(copy->Convert(dir.file("copy"), nullptr, ""), S_OK);
  EXPECT_TRUE(std::filesystem::exists(dir.file("copy/QC_DELF_20210101_0000.log")));
}

// The last argument turns the parameter into a suffix of the test name; suffixes must be unique
// and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothGenerations, QCConversion, ::testing::Values(Generation::Older, Generation::Newer),
                         [](const auto& info) { return info.param == Generation::Newer ? "Newer" : "Older"; });
