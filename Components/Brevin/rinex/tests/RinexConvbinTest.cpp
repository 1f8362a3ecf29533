// Every observation file read by CRinexRaw agrees with the same file rewritten by RTKLIB's
// convbin (another reader and writer, which puts the types in another order): for each epoch,
// satellite and type both have, the same value. convbin gives LLI and signal strength their
// RINEX 3 meanings, so those are compared with the files' own lines elsewhere.

#include "Components/Brevin/rinex/RinexRaw.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "platform/process/Launch.h"
#include "platform/text/CrtFormat.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using namespace RinexRaw;
using rinextest::kGnss;

struct Values : IRinexRawNotifications {
  std::map<std::string, double> byKey;  // "mjd sat type" -> value
  std::set<std::uint16_t> types;
  int OnEpoch(_CURRENCYTABLE* table, unsigned short, unsigned long&) override {
    const _EPOCH& e = *table->epoch;
    for (std::uint16_t type : e.types) types.insert(type);
    for (const auto& satellite : e.satellites) {
      for (std::size_t t = 0; t < e.types.size(); ++t) {
        const double value = satellite.items[t].value;
        if (e.types[t] == 0 || value == 0.0) continue;
        byKey[platform::text::crtFormat("%.8f %u/%u %u", e.time.GetAsMjd(), satellite.prn.system, satellite.prn.number,
                                        e.types[t])] = value;
      }
    }
    return 0;
  }
};

Values readValues(const std::string& path) {
  CRinexRaw reader;
  Values values;
  reader.Notifications(&values);
  EXPECT_EQ(reader.Open(path), 0) << path;
  EXPECT_EQ(reader.Read(0), 0) << path << ": " << reader.GetErrorText();
  EXPECT_EQ(reader.Scan(1, 0), 0) << path;
  return values;
}

TEST(RinexConvbin, ValuesAgreeWithTheRewrittenFiles) {
  const std::string convbin = platform::process::findOnPath("convbin");
  ASSERT_FALSE(convbin.empty()) << "convbin (Debian package rtklib) is not installed";
  testsupport::TempDir dir;
  for (const char* name : {"KOSG0010.95O", "aopr0010.17o", "delf0010.21o", "npaz3550.21o", "rovn0010.21o"}) {
    SCOPED_TRACE(name);
    const std::string rewritten = dir.file(std::string("c") + name);
    const auto run = platform::process::run(convbin, {"-r", "rinex", "-v", "2.11", "-od", "-os", "-o", rewritten,
                                                      kGnss + "obs/" + name}, true);
    ASSERT_TRUE(run && run.exitCode == 0) << run.error << run.output;
    const Values original = readValues(kGnss + "obs/" + name);
    const Values theirs = readValues(rewritten);
    ASSERT_FALSE(theirs.byKey.empty());
    std::size_t compared = 0;
    for (const auto& [key, value] : theirs.byKey) {
      const auto mine = original.byKey.find(key);
      ASSERT_NE(mine, original.byKey.end()) << key;
      EXPECT_NEAR(mine->second, value, 0.0005) << key;
      ++compared;
    }
    // Nothing of a type both files carry is missing from the rewrite.
    for (const auto& [key, value] : original.byKey) {
      const auto type = static_cast<std::uint16_t>(std::stoul(key.substr(key.rfind(' ') + 1)));
      if (theirs.types.count(type) != 0) EXPECT_EQ(theirs.byKey.count(key), 1u) << key;
    }
    EXPECT_GT(compared, 0u);
  }
}

}  // namespace
