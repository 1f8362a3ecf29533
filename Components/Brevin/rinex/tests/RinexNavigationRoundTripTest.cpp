// GPS navigation records read by CRinexRaw and written back through CRinexWrite carry all
// that positioning needs: RTKLIB's rnx2rtkp gives the same single-point fixes for
// delf0010.21o (with the GLONASS file dlf10010.21g) from the rewritten file as from
// cbw10010.21n itself.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Navigation.h"
#include "Components/Brevin/rinex/RinexRaw.h"
#include "Components/Brevin/rinex/RinexWrite.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "platform/process/Launch.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace RinexRaw;
using rinextest::contents;
using rinextest::kGnss;

// One record as the writer asks for it; the orbit lines are in file order.
class RecordEphemeris : public INavigation {
 public:
  // Holds a reference and no copy, so the record must outlive this object.
  explicit RecordEphemeris(const _NAVIGATION_RECORD& r) : r_(r) {}
  HRESULT get_Prn(std::int32_t* v) override { return whole(v, r_.satellite); }
  // Index 8 is the first value on the third orbit line, as each line holds four: 2 * 4 = 8. The
  // indexes of the other getters follow the same count, so a wrong one would swap two orbit values
  // without any error from the writer.
  HRESULT get_Toe(std::uint32_t* v) override { return whole(v, r_.orbit[8]); }
  HRESULT get_SecondTime(std::uint32_t* v) override { return whole(v, r_.transmissionTime); }
  HRESULT get_SvAccuracy(double* v) override { return real(v, r_.orbit[20]); }
  HRESULT get_SvHealth(std::int32_t* v) override { return whole(v, r_.orbit[21]); }
  HRESULT get_GpsWeek(std::int32_t* v) override { return whole(v, r_.orbit[18]); }
  HRESULT get_CodesOnL2(std::int32_t* v) override { return whole(v, r_.orbit[17]); }
  HRESULT get_L2PDataFlag(std::int32_t* v) override { return whole(v, r_.orbit[19]); }
  // The two issue numbers stand at opposite ends of the orbit values: this one is the last of the
  // sixth line, the one below the first of the first line.
  HRESULT get_Iodc(std::int32_t* v) override { return whole(v, r_.orbit[23]); }
  HRESULT get_Iode(std::int32_t* v) override { return whole(v, r_.orbit[0]); }
  HRESULT get_Tgd(double* v) override { return real(v, r_.orbit[22]); }
  HRESULT get_M0(double* v) override { return real(v, r_.orbit[3]); }
  HRESULT get_DeltaN(double* v) override { return real(v, r_.orbit[2]); }
  HRESULT get_Eccentricity(double* v) override { return real(v, r_.orbit[5]); }
  HRESULT get_SqrtA(double* v) override { return real(v, r_.orbit[7]); }
  HRESULT get_Omega0(double* v) override { return real(v, r_.orbit[10]); }
  HRESULT get_I0(double* v) override { return real(v, r_.orbit[12]); }
  HRESULT get_Omega(double* v) override { return real(v, r_.orbit[14]); }
  HRESULT get_OmegaDot(double* v) override { return real(v, r_.orbit[15]); }
  HRESULT get_Idot(double* v) override { return real(v, r_.orbit[16]); }
  HRESULT get_Cuc(double* v) override { return real(v, r_.orbit[4]); }
  HRESULT get_Cus(double* v) override { return real(v, r_.orbit[6]); }
  HRESULT get_Crc(double* v) override { return real(v, r_.orbit[13]); }
  HRESULT get_Crs(double* v) override { return real(v, r_.orbit[1]); }
  HRESULT get_Cic(double* v) override { return real(v, r_.orbit[9]); }
  HRESULT get_Cis(double* v) override { return real(v, r_.orbit[11]); }
  HRESULT get_ClockBias(double* v) override { return real(v, r_.clockBias); }
  HRESULT get_ClockDrift(double* v) override { return real(v, r_.clockDrift); }
  HRESULT get_ClockDriftRate(double* v) override { return real(v, r_.clockDriftRate); }

 private:
  // The record keeps its orbit values as doubles, while the interface wants integers of several
  // types. Rounding to the nearest whole number matters because a bare cast cuts off: 51.9999999
  // would become 51 and not 52. T follows from the pointer passed in.
  template <typename T>
  static HRESULT whole(T* out, double value) {
    *out = static_cast<T>(std::llround(value));
    return S_OK;
  }
  static HRESULT real(double* out, double value) {
    *out = value;
    return S_OK;
  }
  // Bound to one element of the list of records; changing the size of that list while this object
  // is in use could leave it dangling.
  const _NAVIGATION_RECORD& r_;
};

// Receives the result of the reader's scan. Header and records are copied out of the table, so the
// test can go on using them after the callback has returned.
struct NavigationData : IRinexRawNotifications {
  _NAVIGATION_HEADER header;
  std::vector<_NAVIGATION_RECORD> records;
  int OnNavigation(_CURRENCYTABLE* table, unsigned long&) override {
    // Both std::get calls name the type they expect and throw if the table holds another kind of
    // file, so a wrong type cannot pass as empty data.
    header = std::get<_NAVIGATION_HEADER>(table->header.record);
    records = std::get<std::vector<_NAVIGATION_RECORD>>(table->data.records);
    return 0;
  }
};

// The solution lines of a .pos file (its "%" header names the input files).
std::vector<std::string> fixes(const std::string& posFile) {
  std::vector<std::string> lines;
  std::istringstream in(contents(posFile));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '%') lines.push_back(line);
  }
  return lines;
}

TEST(RinexNavigationRoundTrip, RewrittenGpsRecordsGiveTheSameFixes) {
  const std::string rnx2rtkp = platform::process::findOnPath("rnx2rtkp");
  // Without the program the test fails and is not skipped, so a machine that lacks it cannot
  // report a pass.
  ASSERT_FALSE(rnx2rtkp.empty()) << "rnx2rtkp (Debian package rtklib) is not installed";
  testsupport::TempDir dir;

  CRinexRaw reader;
  NavigationData read;
  // The receiver is registered before the scan, because the records reach the test through its
  // callback and not through a return value.
  reader.Notifications(&read);
  ASSERT_EQ(reader.Open(kGnss + "nav/cbw10010.21n"), 0);
  ASSERT_EQ(reader.Read(0), 0) << reader.GetErrorText();
  ASSERT_EQ(reader.Scan(0, 0), 0);
  // Guards the rest of the test: with no records the loop below would write nothing and still
  // succeed.
  ASSERT_EQ(read.records.size(), 187u);

  // The working and output directories both exist before Start is given their paths.
  std::filesystem::create_directories(dir.path() + "/tmp");
  std::filesystem::create_directories(dir.path() + "/out");
  CRinexWrite writer;
  // The name is passed without its type letter; the navigation file turns up below as
  // rewr0010.21n.
  ASSERT_EQ(writer.Start(dir.path() + "/tmp/", dir.path() + "/out/", "rewr0010.21", 1, nullptr, nullptr), S_OK);
  for (const _NAVIGATION_RECORD& record : read.records) {
    // A new adapter for each record, gone at the end of the pass, so the writer has to take what
    // it needs during the call.
    RecordEphemeris ephemeris(record);
    ASSERT_EQ(writer.WriteNavigation(&ephemeris), S_OK);
  }
  // The header is handed over after the records, although it stands before them in a RINEX file.
  CRinexHeader header;
  header.put_MarkerName("REWR");
  CNavigationOptionalData optional;
  const _NAVIGATION_HEADER& h = read.header;
  // The ionosphere, UTC and leap second values are carried over from the header that was read, so
  // that both navigation files offer the solver the same corrections.
  optional.put_IonAlpha(h.ionAlpha[0], h.ionAlpha[1], h.ionAlpha[2], h.ionAlpha[3]);
  optional.put_IonBeta(h.ionBeta[0], h.ionBeta[1], h.ionBeta[2], h.ionBeta[3]);
  optional.put_DeltaUtc(h.a0, h.a1, h.referenceTime, h.referenceWeek);
  optional.put_LeapSeconds(h.leapSeconds);
  ASSERT_EQ(writer.WriteNavigationHeader(&header, &optional), S_OK);
  CConvertedFiles produced;
  // End completes the output, so the rewritten file is looked for only after this call.
  ASSERT_EQ(writer.End(&produced, 1), S_OK);
  const std::string rewritten = dir.path() + "/out/rewr0010.21n";
  ASSERT_TRUE(std::filesystem::is_regular_file(rewritten));

  // Runs the solver in single-point mode, which is what "-p 0" selects. Observations and GLONASS
  // file are the same in both runs, so a difference in the fixes can come only from the GPS
  // navigation file passed in.
  auto solve = [&](const std::string& navigation, const std::string& out) {
    const auto run = platform::process::run(
        rnx2rtkp, {"-p", "0", "-o", out, kGnss + "obs/delf0010.21o", navigation, kGnss + "nav/dlf10010.21g"}, true);
    // A failed run is reported with the program's own output, but the lambda goes on; the fixes it
    // returns are then compared as usual.
    EXPECT_TRUE(run && run.exitCode == 0) << run.error << run.output;
    return fixes(out);
  };
  const std::vector<std::string> original = solve(kGnss + "nav/cbw10010.21n", dir.path() + "/original.pos");
  // Two empty solutions would be equal too, so the original has to contain a fair number of fixes
  // before the comparison means anything.
  ASSERT_GT(original.size(), 20u);
  // The lines are compared as text and in order: one changed digit, or one fix more or less, fails
  // the test.
  EXPECT_EQ(solve(rewritten, dir.path() + "/rewritten.pos"), original);
}

}  // namespace
