#include "Components/Brevin/raw/Qrd2RinexBase.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class Driver : public CQrd2RinexBase {
 public:
  HRESULT Convert(const CString&, IConvertedFiles*, const CString&) override { return S_OK; }
  void SetFixedComment(CRinexComment&) override {}
  void SetWaveLength() override {}
  CRinexHeader& header() { return header_; }
  CGPSSite& site() { return site_; }
  unsigned long decimatorPeriod() const { return decimator_.GetDecimationPeriod(); }
};

TEST(Qrd2RinexBase, DecimationRefusedKeepsThePreviousPeriodEverywhere) {
  Driver driver;
  EXPECT_EQ(driver.Decimation(), 1u);
  EXPECT_EQ(driver.put_Decimation(30000), S_OK);
  EXPECT_EQ(driver.Decimation(), 30000u);
  EXPECT_EQ(driver.decimatorPeriod(), 30000u);
  EXPECT_EQ(driver.put_Decimation(60001), E_INVALIDARG);
  EXPECT_EQ(driver.Decimation(), 30000u);
  EXPECT_EQ(driver.decimatorPeriod(), 30000u);
  EXPECT_EQ(driver.put_Decimation(0), S_OK);
  EXPECT_EQ(driver.Decimation(), 1u);
  EXPECT_EQ(driver.put_Decimation(60000), S_OK);
}

TEST(Qrd2RinexBase, AppendModePathsAndRefusals) {
  testsupport::TempDir dir;
  Driver driver;
  EXPECT_TRUE(driver.StatePath().empty());
  EXPECT_TRUE(driver.DecimatorStatePath().empty());
  const CString folder = dir.path() + "/状态/";
  ASSERT_EQ(driver.put_AppendMode(folder, "site", 1), S_OK);
  EXPECT_EQ(driver.StatePath(), folder + "site.M2R");
  EXPECT_EQ(driver.DecimatorStatePath(), folder + "site.dmr");
  EXPECT_EQ(driver.FinalAppend(), 1);

  const CString file = dir.write("plain", "x");
  const std::pair<CString, CString> refused[] = {{"", "site"}, {folder, ""}, {file + "/sub/", "site"}};
  for (const auto& [stateFolder, name] : refused) {
    EXPECT_EQ(driver.put_AppendMode(stateFolder, name, 0), E_INVALIDARG) << stateFolder << name;
    EXPECT_EQ(driver.StatePath(), folder + "site.M2R");
    EXPECT_EQ(driver.FinalAppend(), 1);
  }
}

TEST(Qrd2RinexBase, TextSlotsThroughTheirInterfaces) {
  Driver driver;
  IConverter& converter = driver;
  IQrdConverter& settings = driver;
  CString text;
  struct Case {
    HRESULT (IQrdConverter::*put)(const CString&);
    CString (*get)(Driver&);
  };
  const Case cases[] = {
      {&IQrdConverter::put_AntennaName, [](Driver& d) { CString t; d.site().get_AntennaType(t); return t; }},
      {&IQrdConverter::put_AntennaSerialNumber, [](Driver& d) { CString t; d.site().get_AntennaId(t); return t; }},
      {&IQrdConverter::put_AgencyName, [](Driver& d) { CString t; d.header().get_Agency(t); return t; }},
      {&IQrdConverter::put_Observer, [](Driver& d) { CString t; d.header().get_Observer(t); return t; }},
      {&IQrdConverter::put_RunBy, [](Driver& d) { CString t; d.header().get_RunBy(t); return t; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((settings.*c.put)("测站 A"), S_OK);
    EXPECT_EQ((settings.*c.put)(""), S_FALSE);
    EXPECT_EQ(c.get(driver), "测站 A");
  }
  EXPECT_EQ(converter.put_ProgramVersion("v2"), S_OK);
  EXPECT_EQ(converter.put_ProgramVersion(""), S_FALSE);
  driver.header().get_ProgramVersion(text);
  EXPECT_EQ(text, "v2");
}

TEST(Qrd2RinexBase, SlotsOfferedAndNotOffered) {
  Driver driver;
  IConverter& converter = driver;
  IRinexConverter& rinex = driver;
  double statistic = 0;
  EXPECT_EQ(converter.get_Statistic(&statistic), E_NOTIMPL);
  EXPECT_EQ(converter.put_PersistDecimator(0), S_OK);
  EXPECT_EQ(converter.ConnectProgress(nullptr), S_OK);
  EXPECT_EQ(converter.DeleteDecimatorPersistance(), S_OK);
  EXPECT_EQ(rinex.put_Comments(nullptr), S_OK);
  EXPECT_EQ(rinex.put_Kinematic(1), S_OK);
  EXPECT_EQ(rinex.put_SNRValues(1), S_OK);
  EXPECT_EQ(rinex.put_MarkerName("M"), S_OK);
  EXPECT_EQ(rinex.put_MarkerNumber("N"), S_OK);
  EXPECT_EQ(rinex.put_TargetFileTypes(0x0F), S_OK);
  EXPECT_EQ(rinex.put_FileNameCreation(RinexFileNameDaily), S_OK);
  EXPECT_EQ(rinex.put_FileNameSiteCode(RinexSiteCodeUpper), S_OK);
  EXPECT_EQ(rinex.put_MeteoModel("m"), S_OK);
  EXPECT_EQ(rinex.put_MeteoType("t"), S_OK);
  EXPECT_EQ(rinex.put_AuxModel("a"), S_OK);
  EXPECT_EQ(rinex.put_AuxType("b"), S_OK);
  EXPECT_EQ(driver.TargetFileTypes(), 0x0Fu);

  const Driver copy = driver;
  EXPECT_EQ(copy.TargetFileTypes(), 0x0Fu);
}

}  // namespace
