// CNvxDateTimeCtrl's OLE date forms: an OLE date is local calendar fields and meets the
// UTC MJDs of the double interface through the zone; refusals, "none" and the bounds.

#include "Nvx/Dll/NvxOleDateTime.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"
#include "Nvx/Dll/pickers/tests/PickerHost.h"
#include "Nvx/Dll/tests/TimeTestSupport.h"
#include "tools/testsupport/TestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Host = PickerHost;

// Each test runs with a profile file in a directory of its own, the zone at UTC0 and a host window
// that outlives the controls, which are locals of the test body. Tests that need another zone put
// a second ZoneSetting on the stack, declared before the control so that the control is destroyed
// first.
class DateTimeCtrlOleTest : public ::testing::Test {
 protected:
  // The path has to be set before the load, because the time format is read from the profile. The
  // loader is static, so the format belongs to the process and not to one control.
  void SetUp() override {
    NvxSetProfilePath(scratch_.file("Nvx220.INI"));
    CNvxTime::LoadCurrentTimeFormat();
  }
  // Runs before scratch_ is destroyed. The reload after clearing the path keeps a format read from
  // this test's profile from reaching the next test.
  void TearDown() override {
    NvxSetProfilePath("");
    CNvxTime::LoadCurrentTimeFormat();
  }
  testsupport::TempDir scratch_;
  testsupport::ScopedRegistry registry_;
  ZoneSetting zone_{"UTC0"};
  Host host_;
};

COleDateTime Date(int y, int mo, int d, int h, int mi, int s) { return COleDateTime(y, mo, d, h, mi, s); }

// Checks both directions of the conversion: local fields in and a UTC MJD out, then the MJD in and
// local fields out. The MJD may differ by 1e-9 day, about 0.09 ms, while the OLE date must come
// back exactly.
TEST_F(DateTimeCtrlOleTest, LocalFieldsMeetTheUtcMjdsUnderEveryZone) {
  // 2009-06-18 06:00 and 2010-01-04 21:00 local; the zone's offset east in summer and winter.
  struct Zone {
    // A POSIX zone string counts hours west of UTC as positive, the opposite of the two offsets
    // beside it: "CST-8" is 8 hours east and "EST5EDT" is 5 hours west, so -5 in winter and -4 in
    // summer.
    const char* tz;
    double summerHours;
    double winterHours;
  } zones[] = {{"UTC0", 0, 0}, {"CET-1CEST,M3.5.0,M10.5.0/3", 2, 1}, {"EST5EDT,M3.2.0,M11.1.0", -4, -5}, {"CST-8", 8, 8}};
  for (const Zone& zone : zones) {
    ZoneSetting setting(zone.tz);
    CNvxDateTimeCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1)) << zone.tz;
    struct Case {
      COleDateTime local;
      // Local time minus the eastward offset gives UTC. MJD 55000.25 is 2009-06-18 06:00, so 06:00
      // local in the CET zone is 55000.25 - 2/24, or 04:00 UTC.
      double utcMjd;
    } cases[] = {{Date(2009, 6, 18, 6, 0, 0), 55000.25 - zone.summerHours / 24},
                 {Date(2010, 1, 4, 21, 0, 0), 55200.875 - zone.winterHours / 24}};
    for (const Case& c : cases) {
      ASSERT_TRUE(ctrl.SetOleDateTime(&c.local)) << zone.tz;
      EXPECT_NEAR(ctrl.GetDouble(), c.utcMjd, 1e-9) << zone.tz << " " << c.local.m_dt;
      // A value such as 55000.25 - 2/24 has no exact binary form, so the exact match below needs
      // the control to come back to the whole second.
      ASSERT_TRUE(ctrl.SetDouble(c.utcMjd)) << zone.tz;
      COleDateTime back;
      ASSERT_TRUE(ctrl.GetOleDateTime(back)) << zone.tz;
      EXPECT_EQ(back.m_dt, c.local.m_dt) << zone.tz;
      EXPECT_EQ(back.GetStatus(), COleDateTime::valid);
    }
  }
}

TEST_F(DateTimeCtrlOleTest, DatesRoundTripWithTheirFieldsAndText) {
  // The fraction of a negative OLE date still counts forward in time: -1.75 is one day before
  // 1899-12-30, plus 0.75 of a day, hence 12-29 18:00. A time in a repeated hour names two UTC
  // moments, 00:30 and 01:30 for the Berlin entry, yet its fields must come back unchanged.
  const COleDateTime dates[] = {
      Date(2003, 12, 31, 13, 45, 7),
      Date(2009, 10, 25, 2, 30, 0),   // the repeated hour of the autumn change in Berlin
      Date(2009, 11, 1, 1, 30, 0),    // the repeated hour in New York
      Date(1601, 1, 1, 0, 0, 0),      // the picker's first day
      Date(9999, 12, 31, 0, 0, 0),    // and its last
      Date(1899, 12, 29, 18, 0, 0),   // a negative OLE date (-1.75)
  };
  for (const char* tz : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "CST-8"}) {
    ZoneSetting setting(tz);
    CNvxDateTimeCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1)) << tz;
    for (const COleDateTime& date : dates) {
      ASSERT_TRUE(ctrl.SetOleDateTime(&date)) << tz << " " << date.m_dt;
      COleDateTime back;
      ASSERT_TRUE(ctrl.GetOleDateTime(back)) << tz << " " << date.m_dt;
      EXPECT_EQ(back.m_dt, date.m_dt) << tz;
      // The expected text is formatted from the same fields, so the test does not depend on how
      // the loaded format looks.
      const CNvxTime fields(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(),
                            date.GetSecond());
      EXPECT_EQ(ctrl.GetRawString(), fields.Format(0)) << tz << " " << date.m_dt;
    }
    // The assignment form gives no result to check, so the value is read back. It replaces the
    // last date of the loop.
    ctrl = Date(2004, 2, 29, 12, 0, 0);
    COleDateTime assigned;
    ASSERT_TRUE(ctrl.GetOleDateTime(assigned));
    EXPECT_EQ(assigned.m_dt, Date(2004, 2, 29, 12, 0, 0).m_dt) << tz;
  }
}

// Every case starts from a control that shows a known date. A refused date must leave that date in
// place, and an accepted null must empty the control.
TEST_F(DateTimeCtrlOleTest, DatesOutsideTheRangeTypeOrInvalidAreRefusedAndNullMeansNone) {
  COleDateTime invalid(2005, 13, 1, 0, 0, 0);
  // The fields are a valid date in range and only the status is changed, so the outcome of the
  // null cases depends on the status alone.
  COleDateTime null(2005, 1, 1, 0, 0, 0);
  null.SetStatus(COleDateTime::null);
  const DWORD plain = WS_CHILD;
  const DWORD none = DWORD{WS_CHILD} | DTS_SHOWNONE;
  // The limits are tested one second apart. The picker's range ends at 9999-12-31 00:00:00, not at
  // the end of that day, so 00:00:01 is already refused. The calendar-time range runs from
  // 1970-01-02 00:00:00 through 2030-01-18 23:59:59.
  struct Case {
    const char* name;
    CNvxTimeHelper::eRangeType range;
    DWORD style;
    COleDateTime date;
    int accepted;
    bool emptyAfter;
  } cases[] = {
      {"pickerFirstSecond", CNvxTimeHelper::eDateTimeCtrl, plain, Date(1601, 1, 1, 0, 0, 0), TRUE, false},
      {"beforeThePicker", CNvxTimeHelper::eDateTimeCtrl, plain, Date(1600, 12, 31, 23, 59, 59), FALSE, false},
      {"afterThePicker", CNvxTimeHelper::eDateTimeCtrl, plain, Date(9999, 12, 31, 0, 0, 1), FALSE, false},
      {"calendarTimeFirst", CNvxTimeHelper::eCTime, plain, Date(1970, 1, 2, 0, 0, 0), TRUE, false},
      {"beforeCalendarTime", CNvxTimeHelper::eCTime, plain, Date(1970, 1, 1, 23, 59, 59), FALSE, false},
      {"calendarTimeLast", CNvxTimeHelper::eCTime, plain, Date(2030, 1, 18, 23, 59, 59), TRUE, false},
      {"afterCalendarTime", CNvxTimeHelper::eCTime, plain, Date(2030, 1, 19, 0, 0, 0), FALSE, false},
      {"invalid", CNvxTimeHelper::eDateTimeCtrl, plain, invalid, FALSE, false},
      {"invalidWithNone", CNvxTimeHelper::eDateTimeCtrl, none, invalid, FALSE, false},
      {"nullWithoutNone", CNvxTimeHelper::eDateTimeCtrl, plain, null, FALSE, false},
      {"nullWithNone", CNvxTimeHelper::eDateTimeCtrl, none, null, TRUE, true},
  };
  // Lies inside both range types, so the first SetOleDateTime succeeds in every case.
  const COleDateTime before = Date(2012, 3, 4, 5, 6, 7);
  for (const Case& c : cases) {
    CNvxDateTimeCtrl ctrl(CNvxTimeHelper::eDateTime, c.range);
    ASSERT_TRUE(ctrl.Create(c.style, RECT{0, 0, 200, 24}, &host_, 1)) << c.name;
    ASSERT_TRUE(ctrl.SetOleDateTime(&before)) << c.name;
    EXPECT_EQ(ctrl.SetOleDateTime(&c.date), c.accepted) << c.name;
    EXPECT_EQ(static_cast<bool>(ctrl.IsEmpty()), c.emptyAfter) << c.name;
    COleDateTime shown;
    // An empty control has no date to give, so the getter returns FALSE and the content of shown
    // is not looked at.
    EXPECT_EQ(ctrl.GetOleDateTime(shown), c.emptyAfter ? FALSE : TRUE) << c.name;
    if (!c.emptyAfter) EXPECT_EQ(shown.m_dt, c.accepted ? c.date.m_dt : before.m_dt) << c.name;
  }
}

// The bounds fall on both sides of the autumn change, June at two hours east and December at one,
// and both must come back with the fields they were given.
TEST_F(DateTimeCtrlOleTest, BoundsAreKeptAsLocalFieldsAndMissingOnesAreTheOleRange) {
  ZoneSetting setting("CET-1CEST,M3.5.0,M10.5.0/3");
  CNvxDateTimeCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  COleDateTime min;
  COleDateTime max;
  // With no bounds set, the OLE form reports the range of the OLE type from year 100, not the
  // picker's first day in 1601.
  ctrl.GetRange(min, max);
  EXPECT_EQ(min.m_dt, Date(100, 1, 1, 0, 0, 0).m_dt);
  EXPECT_EQ(max.m_dt, Date(9999, 12, 31, 0, 0, 0).m_dt);

  const COleDateTime value = Date(2003, 5, 1, 12, 0, 0);
  const COleDateTime low = Date(2003, 6, 1, 8, 30, 0);
  const COleDateTime high = Date(2003, 12, 24, 18, 15, 45);
  // The value is set before the bounds, because the move to the minimum is made by SetRange.
  ASSERT_TRUE(ctrl.SetOleDateTime(&value));
  EXPECT_FALSE(ctrl.SetRange(&high, &low));
  ASSERT_TRUE(ctrl.SetRange(&low, &high));
  COleDateTime shown;
  ASSERT_TRUE(ctrl.GetOleDateTime(shown));
  EXPECT_EQ(shown.m_dt, low.m_dt);  // the value below the new minimum moved to it
  ctrl.GetRange(min, max);
  EXPECT_EQ(min.m_dt, low.m_dt);
  EXPECT_EQ(max.m_dt, high.m_dt);
  // Both start at time 0, so the matches below can only come from GetRange.
  CNvxTime nvxMin(int64_t{0});
  CNvxTime nvxMax(int64_t{0});
  ctrl.GetRange(nvxMin, nvxMax);
  EXPECT_EQ(nvxMin.GetTime(), CNvxTime(2003, 6, 1, 8, 30, 0).GetTime());
  EXPECT_EQ(nvxMax.GetTime(), CNvxTime(2003, 12, 24, 18, 15, 45).GetTime());

  COleDateTime invalid(2003, 2, 30, 0, 0, 0);
  ASSERT_EQ(invalid.GetStatus(), COleDateTime::invalid);
  // A successful call replaces both bounds, so the June minimum is dropped and not kept in place
  // of the invalid one.
  ASSERT_TRUE(ctrl.SetRange(&invalid, &high));  // an invalid bound is no bound
  ctrl.GetRange(min, max);
  EXPECT_EQ(min.m_dt, Date(100, 1, 1, 0, 0, 0).m_dt);
  EXPECT_EQ(max.m_dt, high.m_dt);
  // The cast selects the COleDateTime overload, since a bare nullptr would fit the other pointer
  // forms too.
  ASSERT_TRUE(ctrl.SetRange(static_cast<const COleDateTime*>(nullptr), nullptr));
  ctrl.GetRange(min, max);
  EXPECT_EQ(max.m_dt, Date(9999, 12, 31, 0, 0, 0).m_dt);
}

}  // namespace
