// Values and unit conversion: Convert's table and errors, normalisation of angles and of
// latitudes, DMS and gon texts with hemisphere letters, and the texts of latitudes.

#include "Nvx/Dll/units/NvxValue.h"
#include "UnitTestSupport.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;
const char* const kDegree = "\xA1\xE3";

struct ConvertCase {
  const char* name;
  double value;
  long from;
  long to;
  int decimals;
  double expected;
  int error;
};

class Convert : public ::testing::TestWithParam<ConvertCase> {};

// The output starts at -123, a value no case expects, so a Convert that returned its error without
// writing the zero would fail here.
TEST_P(Convert, GivesTheTableValueOrError1WithZero) {
  const ConvertCase& c = GetParam();
  double out = -123.0;
  EXPECT_EQ(CNvxValue::Convert(c.value, c.from, out, c.to, c.decimals), c.error);
  EXPECT_DOUBLE_EQ(out, c.expected);
}

// Packed numbers hold the smaller parts as digit pairs after the point: 90.3000 in unit 12 is 90
// degrees 30 minutes, or 90.5, while 100.5000 in unit 15 is 100 + 50/100 = 100.5. A reserved unit
// passes through when both sides are the same, as 19 to 19, but gives error 1 towards another
// unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Convert,
    ::testing::Values(ConvertCase{"usSurveyFoot", 1.0, 22, 21, -1, 0.3048006096012192, 0},
                      ConvertCase{"internationalFoot", 1.0, 23, 21, -1, 0.3048, 0},
                      ConvertCase{"metresToUsFeet", 0.3048006096012192, 21, 22, -1, 1.0, 0},
                      ConvertCase{"degree", 1.0, 11, 18, -1, kPi / 180.0, 0},
                      ConvertCase{"grad", 200.0, 14, 18, -1, kPi, 0},
                      ConvertCase{"revolution", 0.5, 17, 18, -1, kPi, 0},
                      ConvertCase{"packedDms", 90.3000, 12, 11, -1, 90.5, 0},
                      ConvertCase{"packedGon", 100.5000, 15, 16, -1, 100.5, 0},
                      ConvertCase{"radiansToPacked", kPi / 4.0, 18, 12, 5, 45.0, 0},
                      ConvertCase{"sameReservedUnit", 5.0, 19, 19, 0, 5.0, 0},
                      ConvertCase{"reservedToRadians", 5.0, 19, 18, 0, 0.0, 1},
                      ConvertCase{"radiansToReserved", 5.0, 18, 20, 0, 0.0, 1},
                      ConvertCase{"outsideTheNumbers", 5.0, 24, 21, 0, 0.0, 1}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

using ValueTest = UnitProfileTest;

// 7.0 loses one circle and becomes about 0.717, and -7.0 becomes about -0.717. A negative angle
// within the circle is not lifted into the positive range: -1.0 stays -1.0 instead of becoming
// 5.283.
TEST_F(ValueTest, AnglesAreReducedModuloAFullCircleKeepingTheirSign) {
  struct Case {
    double set;
    double held;
  } cases[] = {{7.0, 7.0 - 2 * kPi}, {-7.0, -7.0 + 2 * kPi}, {1.0, 1.0}, {-1.0, -1.0}};
  CNvxUnitSettingsAngle radians(18, nullptr);
  for (const Case& c : cases) {
    CNvxValueAngle value(&radians);
    value.SetDouble(c.set);
    EXPECT_DOUBLE_EQ(value.GetDouble(), c.held) << c.set;
  }
}

// Unlike plain angles, a value beyond pi changes sign: 4.0 becomes about -2.283. Latitudes follow
// the same rule as longitudes and are not cut at a quarter circle, so 3.0 is held unchanged by
// both.
TEST_F(ValueTest, LatitudesAndLongitudesAreFoldedIntoPlusMinusPi) {
  struct Case {
    double set;
    double held;
  } cases[] = {{4.0, 4.0 - 2 * kPi}, {-4.0, -4.0 + 2 * kPi}, {7.0, 7.0 - 2 * kPi}, {3.0, 3.0}};
  CNvxUnitSettingsAngleLatLon settings;
  for (const Case& c : cases) {
    CNvxValueAngleLat lat(&settings);
    CNvxValueAngleLon lon(&settings);
    lat.SetDouble(c.set);
    lon.SetDouble(c.set);
    EXPECT_DOUBLE_EQ(lat.GetDouble(), c.held) << c.set;
    EXPECT_DOUBLE_EQ(lon.GetDouble(), c.held) << c.set;
  }
}

// Minutes and seconds become the digits after the point, so "12 30 15.5" gives 12.30155. A minus
// sign and the letters S or W each turn the sign, which is why "S -12 30" comes out positive, and
// the minus in "0 -30" counts for the whole value. Text without a leading number gives 0, and too
// large a number stops at 2147483647. The literals are split after \xE3 because the digits that
// follow would otherwise be read as part of the hex escape.
TEST_F(ValueTest, DmsAndGonTextsReadAsPackedNumbers) {
  struct Case {
    const char* text;
    long unit;
    double packed;
  } cases[] = {
      {"12 30 15.5", 12, 12.30155},
      {"12\xA1\xE3" "30'15.5\"", 12, 12.30155},
      {"12 30 15.5 S", 12, -12.30155},
      {"-12 30 15.5", 12, -12.30155},
      {"S -12 30", 12, 12.30},
      {"W 10 5", 12, -10.05},
      {"0 -30", 12, -0.30},
      {"100g 50c 25.5cc", 15, 100.50255},
      {"12 30 15.123456789", 12, 12.30151234568},
      {"", 12, 0.0},
      {"abc", 12, 0.0},
      {"99999999999999", 12, 2147483647.0},
      {"12.5", 11, 12.5},
      {"  12.5 S", 11, -12.5},
      {"x12", 11, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(CNvxValueAngle::StringToNumber(c.text, c.unit), c.packed, 1e-9) << c.text;
}

TEST_F(ValueTest, AngleTextsInDmsConvertToRadians) {
  CNvxUnitSettingsAngle dms(12, nullptr);
  CNvxValueAngle plain(CString("12 30 15.5"), &dms);
  CNvxValueAngle symbols(CString("12\xA1\xE3" "30'15.5\""), &dms);
  // 30/60 and 15.5/3600 add up to about 12.504306 degrees, or 0.218241 radians. Both spellings
  // must reach this through the packed form.
  double expected = (12.0 + 30.0 / 60.0 + 15.5 / 3600.0) * kPi / 180.0;
  EXPECT_NEAR(plain.GetDouble(), expected, 1e-12);
  EXPECT_NEAR(symbols.GetDouble(), expected, 1e-12);
}

// SetDouble takes radians whatever unit the settings show. -0.5 is about -28.64789 degrees:
// 0.64789 * 60 leaves 38 minutes, and the remaining 0.87339 * 60 gives 52.403 seconds. The letter
// S replaces the minus sign, and the degrees are padded to four columns.
TEST_F(ValueTest, ALatitudeShowsItsHemisphereLetterInTheStandardAndCustomForms) {
  CNvxUnitSettingsAngleLatLon settings;
  settings.Unit(12);
  settings.Precision(5);
  CNvxValueAngleLat lat(&settings);
  lat.SetDouble(-0.5);
  CString text;
  EXPECT_EQ(lat.ConvertStdTo(text), 0);
  EXPECT_EQ(text, CString("  28") + kDegree + " 38' 52.40312\" S");
  // Reading the shown text back must restore the negative sign from the trailing S alone. The
  // tolerance covers the five decimals of the seconds.
  CNvxValueAngleLat back(&settings);
  back.SetString(text.c_str());
  EXPECT_NEAR(back.GetDouble(), -0.5, 1e-9);

  // %Q decides where the hemisphere letter stands, and the blanks between the parts come from the
  // format, so none follows the degree sign here.
  settings.Format("%Q %degOrG%minOrC %secOrCC");
  EXPECT_EQ(lat.ConvertStdTo(text), 0);
  EXPECT_EQ(text, CString("S   28") + kDegree + "38' 52.40312\"");
  lat.SetDouble(0.5);
  lat.GetString(text);
  EXPECT_EQ(text.substr(0, 2), "N ");
}

TEST_F(ValueTest, ALongitudeTakesEastAndWest) {
  CNvxUnitSettingsAngleLatLon settings;
  settings.Unit(11);
  settings.Format("%.2f %Q");
  CNvxValueAngleLon lon(&settings);
  lon.SetDouble(-kPi / 2);
  CString text;
  lon.GetString(text);
  EXPECT_EQ(text, "90.00 W");
  lon.SetDouble(kPi / 4);
  lon.GetString(text);
  EXPECT_EQ(text, "45.00 E");
}

// Building a value without settings is enough to settle a default object that is not chosen yet:
// it takes the stored number, or 12 when nothing is stored. The angle and the latitude use
// separate default objects and separate sections.
TEST_F(ValueTest, UnboundAnglesFetchTheStoredChoiceOr12) {
  EXPECT_EQ(CNvxUnitSettingsAngle::Default().Unit(), 2);
  { CNvxValueAngle value; }
  EXPECT_EQ(CNvxUnitSettingsAngle::Default().Unit(), 12);
  ResetDefaults();
  StoreAngle("CNvxUnitSettingsAngleLatLon", 16);
  { CNvxValueAngleLat lat; }
  EXPECT_EQ(CNvxUnitSettingsAngleLatLon::Default().Unit(), 16);
}

// The two outputs differ on failure: the number is set to 0, while the text keeps what it held. A
// failed ConvertStdTo leaves the value valid, but a failed ConvertToStd sets the held value to 0.
TEST_F(ValueTest, AnUnsupportedUnitGivesError1Once) {
  CNvxUnitSettingsAngle radians(18, nullptr);
  CNvxValueAngle value(1.0, &radians);
  double out = 5.0;
  EXPECT_EQ(value.ConvertStdTo(out, 19L), 1);
  EXPECT_EQ(out, 0.0);
  EXPECT_TRUE(value.IsValid());
  CString text = "kept";
  EXPECT_EQ(value.ConvertStdTo(text, 20L), 1);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(value.ConvertToStd(2.0, 24L), 1);
  EXPECT_EQ(value.GetDouble(), 0.0);
}

TEST_F(ValueTest, DistancesReadTextUpToTheFirstBlankAndConvertFeet) {
  CNvxUnitSettingsDistance metres(21, nullptr);
  CNvxValueDistance value("12.5 m", &metres);
  EXPECT_DOUBLE_EQ(value.GetDouble(), 12.5);
  CNvxValueDistance feet(1.0, 22, CString());
  EXPECT_DOUBLE_EQ(feet.GetDouble(), 0.3048006096012192);
  CString text;
  // The value is held in metres and turned back into its own unit for display, so 0.3048006 shows
  // as 1 foot with six decimals.
  feet.StdFormat(text);
  EXPECT_EQ(text, " 1.000000 fts");
  // The value looks at the settings object when it formats, so a precision changed after
  // construction still shows. The settings therefore have to outlive the value.
  metres.Precision(3);
  value.StdFormat(text);
  EXPECT_EQ(text, " 12.500 m");
}

TEST_F(ValueTest, DistancesWithoutSettingsBindTheDefaultObjectAndItsStoredChoice) {
  // The number has to be in the file before the value is built, because the constructor is what
  // fetches it. As unit 23 the 2.0 becomes 0.6096 metres.
  CNvxProfileEntries::WriteNvxProfileInt("CNvxUnitSettingsDistance", "UnitDistance Format (###)", 23);
  CNvxValueDistance value(2.0, static_cast<CNvxUnitSettingsDistance*>(nullptr));
  EXPECT_EQ(value.UnitSettings(), &CNvxUnitSettingsDistance::Default());
  EXPECT_EQ(CNvxUnitSettingsDistance::Default().Unit(), 23);
  EXPECT_DOUBLE_EQ(value.GetDouble(), 2.0 * 0.3048);
}

TEST_F(ValueTest, AngleStdFormatAddsTheAbbreviationExceptForPackedShapes) {
  CNvxUnitSettingsAngle degrees(11, nullptr);
  degrees.Precision(2);
  CNvxValueAngle value(180.0, &degrees);
  CString text;
  value.StdFormat(text);
  EXPECT_EQ(text, " 180.00 [dec]");
  CNvxUnitSettingsAngle dms(12, nullptr);
  // The same held angle is shown through other settings. In the DMS shape the symbols already tell
  // the unit, so no bracketed abbreviation follows.
  value.UnitSettings(&dms, 0);
  value.StdFormat(text);
  EXPECT_EQ(text, CString(" 180") + kDegree + " 00' 00.0\"");
}

}  // namespace
