// CNvxDateTimeCtrl: bounds and the value, refused settings, the range texts, the library
// formats as picker formats, "none", and UTC MJDs that round-trip under several zones.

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

// The time format is a setting of the process that comes from the profile, so each test begins by
// storing format 0 in a profile of its own. Tests that want another format store it before they
// create their control.
class DateTimeCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch_.file("Nvx220.INI"));
    StoreTimeFormat(0);
  }
  // Nothing is written back: an index stored by a test stays in the scratch profile, and the
  // reload after clearing the path replaces the format that came from it.
  void TearDown() override {
    NvxSetProfilePath("");
    CNvxTime::LoadCurrentTimeFormat();
  }
  // Goes through the profile, not around it: the index is written first and then loaded from
  // there, so the profile path must already point to the scratch file.
  static void StoreTimeFormat(int index) {
    CNvxProfileEntries::WriteNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                           CNvxProfileEntries::TimeEntryFormatNumber(), index);
    CNvxTime::LoadCurrentTimeFormat();
  }
  testsupport::TempDir scratch_;
  testsupport::ScopedRegistry registry_;
  ZoneSetting zone_{"UTC0"};
  Host host_;
};

// Setting a minimum alone changes the value: 1 May 12:00 lies before 1 June 08:30 and is lifted to
// exactly that bound. The bound itself counts as inside the range, so validation then passes. The
// null maximum leaves that side open.
TEST_F(DateTimeCtrlTest, AMinimumAfterTheValueMovesTheValue) {
  CNvxDateTimeCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  const CNvxTime value(2003, 5, 1, 12, 0, 0);
  const CNvxTime later(2003, 6, 1, 8, 30, 0);
  ASSERT_TRUE(ctrl.SetNvxTime(&value));
  EXPECT_TRUE(ctrl.SetRange(&later, nullptr));
  CNvxTime shown(int64_t{0});
  ASSERT_TRUE(ctrl.GetNvxTime(shown));
  EXPECT_EQ(shown.GetTime(), later.GetTime());
  EXPECT_EQ(ctrl.OnValidate(nullptr), CNvxInputControl::eStateValid);
}

// Both the CNvxTime form and the UTC MJD form refuse reversed bounds, and neither may store one of
// the two before it fails.
TEST_F(DateTimeCtrlTest, AMinimumAfterTheMaximumIsRefusedAndTheOldBoundsStay) {
  CNvxDateTimeCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  const CNvxTime a(2003, 5, 1, 0, 0, 0);
  const CNvxTime b(2003, 6, 1, 0, 0, 0);
  ASSERT_TRUE(ctrl.SetRange(&a, &b));
  EXPECT_FALSE(ctrl.SetRange(&b, &a));
  EXPECT_FALSE(ctrl.SetRange(NvxUtcMjdOf(b), NvxUtcMjdOf(a)));
  CNvxTime min(int64_t{0});
  CNvxTime max(int64_t{0});
  ctrl.GetRange(min, max);
  EXPECT_EQ(min.GetTime(), a.GetTime());
  EXPECT_EQ(max.GetTime(), b.GetTime());
}

// The control's type decides what is compared and how the bound is written. Against a maximum of 1
// May 23:00, 23:59 on the same day is valid for a date control, which looks at the day alone, but
// invalid for a date-and-time control.
TEST_F(DateTimeCtrlTest, RangeTextsNameTheBoundsByType) {
  const CNvxTime max(2003, 5, 1, 23, 0, 0);
  const CNvxTime min(2003, 4, 1, 0, 0, 0);
  struct Case {
    const char* name;
    CNvxTimeHelper::eType type;
    bool withMin;
    CNvxTime value;
    CNvxInputControl::eState state;
    CString message;
  } cases[] = {
      {"dateAbove", CNvxTimeHelper::eDate, false, CNvxTime(2003, 5, 2, 1, 0, 0), CNvxInputControl::eStateInvalid,
       "Maximum value is " + max.FormatDate(0)},
      {"sameDateLater", CNvxTimeHelper::eDate, false, CNvxTime(2003, 5, 1, 23, 59, 0), CNvxInputControl::eStateValid,
       ""},
      {"dateTimeLater", CNvxTimeHelper::eDateTime, false, CNvxTime(2003, 5, 1, 23, 59, 0),
       CNvxInputControl::eStateInvalid, "Maximum value is " + max.Format(0)},
      {"bothBounds", CNvxTimeHelper::eDate, true, CNvxTime(2003, 3, 1, 0, 0, 0), CNvxInputControl::eStateInvalid,
       "Valid range is from " + min.FormatDate(0) + " to " + max.FormatDate(0)},
  };
  for (const Case& c : cases) {
    CNvxDateTimeCtrl ctrl(c.type, CNvxTimeHelper::eDateTimeCtrl);
    ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1)) << c.name;
    // The bounds go in before the value. A value set first could be moved to a bound, as the
    // minimum test above shows, and then there would be nothing invalid to report.
    ASSERT_TRUE(ctrl.SetRange(c.withMin ? &min : nullptr, &max)) << c.name;
    ASSERT_TRUE(ctrl.SetNvxTime(&c.value)) << c.name;  // later: the bounds do not move it
    // Starts non-empty so that the valid case proves that OnValidate clears the message.
    CString message = "stale";
    EXPECT_EQ(ctrl.OnValidate(&message), c.state) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

// A time control compares the time of day and ignores the date: the value is three years later
// than the minimum, yet 08:00 is before 09:00 and so invalid.
TEST_F(DateTimeCtrlTest, MinimumOnlyText) {
  CNvxDateTimeCtrl ctrl(CNvxTimeHelper::eTime, CNvxTimeHelper::eDateTimeCtrl);
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  const CNvxTime value(2003, 5, 1, 8, 0, 0);
  const CNvxTime min(2000, 1, 1, 9, 0, 0);
  ASSERT_TRUE(ctrl.SetRange(&min, nullptr));
  ctrl.SetNvxTime(&value);
  CString message;
  EXPECT_EQ(ctrl.OnValidate(&message), CNvxInputControl::eStateInvalid);
  EXPECT_EQ(message, "Minimum value is " + min.FormatTime(0));
}

// One format appears in two notations. The picker's format marks the half of the day with tt and
// Qt's with AP, and in Qt it is AP that makes hh count twelve hours.
TEST_F(DateTimeCtrlTest, TwelveHourLibraryFormatsBecomePickerFormats) {
  struct Case {
    int index;
    const char* picker;
    const char* qt;
  } cases[] = {{26, "dd. MMM yyyy tt hh:mm:ss", "dd. MMM yyyy AP hh:mm:ss"},
               {27, "dd-MMM-yyyy tt hh:mm:ss", "dd-MMM-yyyy AP hh:mm:ss"}};
  for (const Case& c : cases) {
    StoreTimeFormat(c.index);
    EXPECT_EQ(CNvxTimeHelper::GetNvxTimeFormat(CNvxTimeHelper::eDateTime), c.picker);
    CNvxDateTimeCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
    EXPECT_EQ(ctrl.DisplayFormat(), c.qt);
  }
}

// The refusal depends on the type and not on the window: the first control has no window yet and
// still keeps the library format, while the date control drops it even after Create. The range
// type is different, since a change after Create has no effect.
TEST_F(DateTimeCtrlTest, ATypeZeroControlKeepsTheLibraryFormat) {
  CNvxDateTimeCtrl dateTime;
  EXPECT_FALSE(dateTime.SetUseNvxTimeFormat(FALSE));
  EXPECT_TRUE(dateTime.GetUseNvxTimeFormat());
  CNvxDateTimeCtrl date(CNvxTimeHelper::eDate, CNvxTimeHelper::eDateTimeCtrl);
  ASSERT_TRUE(date.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  EXPECT_TRUE(date.SetUseNvxTimeFormat(FALSE));
  EXPECT_EQ(date.DisplayFormat(), "dd.MM.yyyy");
  date.SetRangeType(CNvxTimeHelper::eOleDateTime);
  EXPECT_EQ(date.GetRangeType(), CNvxTimeHelper::eDateTimeCtrl);
}

// In the double interface 0.0 stands for "none". Without DTS_SHOWNONE it is refused, the old value
// stays and emptiness cannot be allowed either.
TEST_F(DateTimeCtrlTest, NoneIsRefusedWithoutShowNoneAndKeptWithIt) {
  CNvxDateTimeCtrl plain;
  ASSERT_TRUE(plain.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  const double before = plain.GetDouble();
  EXPECT_FALSE(plain.SetDouble(0.0));
  EXPECT_EQ(plain.GetDouble(), before);
  EXPECT_FALSE(plain.IsEmpty());
  EXPECT_FALSE(plain.SetEmptyAllowed(TRUE));

  CNvxDateTimeCtrl none;
  // With DTS_SHOWNONE a new control starts empty, before any value is set.
  ASSERT_TRUE(none.Create(DWORD{WS_CHILD} | DTS_SHOWNONE, RECT{0, 0, 200, 24}, &host_, 2));
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.GetDouble(), 0.0);
  EXPECT_EQ(none.GetRawString(), "");
  EXPECT_EQ(none.OnValidate(nullptr), CNvxInputControl::eStateEmpty);
  // Allowing emptiness changes the verdict and not the content: the same empty control goes from
  // eStateEmpty to eStateValid.
  EXPECT_TRUE(none.SetEmptyAllowed(TRUE));
  EXPECT_EQ(none.OnValidate(nullptr), CNvxInputControl::eStateValid);
  const CNvxTime value(2010, 7, 4, 10, 20, 30);
  EXPECT_TRUE(none.SetNvxTime(&value));
  EXPECT_FALSE(none.IsEmpty());
  EXPECT_EQ(none.GetRawString(), value.Format(0));
  // Setting 0.0 empties the control again after it has held a value, so "none" is not just the
  // starting state.
  EXPECT_TRUE(none.SetDouble(0.0));
  EXPECT_TRUE(none.IsEmpty());
}

// Each moment is shown with the offset of its own season. In the CET zone the summer value is
// 08:00 local and the winter value 22:00, and the way back to UTC must undo the same offset, for
// the value as well as for the bounds.
TEST_F(DateTimeCtrlTest, UtcMjdsRoundTripUnderEveryZone) {
  const char* zones[] = {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "CST-8"};
  const double summer = 55000.25;   // 2009-06-18 06:00 UTC
  const double winter = 55200.875;  // 2010-01-04 21:00 UTC
  for (const char* zone : zones) {
    ZoneSetting setting(zone);
    CNvxDateTimeCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1)) << zone;
    for (double mjd : {summer, winter}) {
      ASSERT_TRUE(ctrl.SetDouble(mjd)) << zone;
      EXPECT_NEAR(ctrl.GetDouble(), mjd, 1e-9) << zone;
    }
    ASSERT_TRUE(ctrl.SetRange(summer, winter)) << zone;
    double min = 0.0;
    double max = 0.0;
    ctrl.GetRange(min, max);
    EXPECT_NEAR(min, summer, 1e-9) << zone;
    EXPECT_NEAR(max, winter, 1e-9) << zone;
  }
}

// The control can hold bounds that a CTime cannot express. Only the CTime form of GetRange is
// limited by that, and it writes either both outputs or neither.
TEST_F(DateTimeCtrlTest, CalendarTimeBoundsOnlyForCTimeOutputs) {
  CNvxDateTimeCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  SYSTEMTIME early{};
  early.wYear = 1800;
  early.wMonth = 3;
  early.wDay = 4;
  SYSTEMTIME later{};
  later.wYear = 2005;
  later.wMonth = 6;
  later.wDay = 7;
  ASSERT_TRUE(ctrl.SetRange(&early, &later));
  // Arbitrary marks, so that outputs left untouched can be told from outputs that were written.
  CTime min(12345);
  CTime max(67890);
  ctrl.GetRange(min, max);
  EXPECT_EQ(min.GetTime(), 12345);  // 1800 is outside the calendar time: both stay
  EXPECT_EQ(max.GetTime(), 67890);
  SYSTEMTIME low{};
  SYSTEMTIME high{};
  // The same stored bounds are read in a form wide enough for 1800 and come back as they were set.
  ctrl.GetRange(low, high);
  EXPECT_EQ(low.wYear, 1800);
  EXPECT_EQ(high.wDay, 7);
  const CTime from(2004, 1, 1, 0, 0, 0);
  // The cast names the overload for the missing maximum. The maximum of 2005 from the earlier call
  // is dropped, so the upper end falls back to the limit of the calendar time.
  ASSERT_TRUE(ctrl.SetRange(&from, static_cast<const CTime*>(nullptr)));
  ctrl.GetRange(min, max);
  EXPECT_EQ(min.GetTime(), from.GetTime());
  EXPECT_EQ(max.GetYear(), 2030);  // no maximum: the calendar-time bound
  SYSTEMTIME bad{};
  bad.wYear = 2005;
  bad.wMonth = 13;
  bad.wDay = 1;
  EXPECT_FALSE(ctrl.SetSystemTime(&bad));
}

// SetType gives no result, so a call after Create is ignored silently and shows only in GetType.
// ResetAttributes reports its refusal.
TEST_F(DateTimeCtrlTest, SettingsOnlyBeforeTheWindowExists) {
  CNvxDateTimeCtrl ctrl;
  ctrl.SetType(CNvxTimeHelper::eTime);
  EXPECT_EQ(ctrl.GetType(), CNvxTimeHelper::eTime);
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 200, 24}, &host_, 1));
  ctrl.SetType(CNvxTimeHelper::eDate);
  EXPECT_EQ(ctrl.GetType(), CNvxTimeHelper::eTime);
  EXPECT_FALSE(ctrl.ResetAttributes());
}

}  // namespace

#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"

#include <QImage>

namespace {

// SetupInlineRect widens the cell it is given, and CreateInline must then receive that widened
// cell, so the two calls belong together in this order. Each picker gets its own cell and id on
// the one host.
TEST_F(DateTimeCtrlTest, BothPickersInPlaceOverCellsWithAScreenshot) {
  host_.top()->resize(360, 80);
  CNvxDateTimeCtrl date;
  CNvxTimeSpanCtrl span;
  CRect cell(10, 10, 60, 26);
  CRect result;
  ASSERT_TRUE(date.SetupInlineRect(cell, result, nullptr, 0));
  EXPECT_EQ(result, cell);
  EXPECT_GT(cell.Width(), 50);  // widened to the sample text
  ASSERT_TRUE(date.CreateInline(0, cell, &host_, 4711, nullptr));
  CRect spanCell(10, 44, 30, 60);
  ASSERT_TRUE(span.SetupInlineRect(spanCell, result, nullptr, 0));
  ASSERT_TRUE(span.CreateInline(0, spanCell, &host_, 4712, nullptr));
  EXPECT_TRUE(date.IsInline());
  EXPECT_TRUE(span.IsInline());
  const CNvxTime value(2001, 10, 10, 22, 0, 0);
  date.SetNvxTime(&value);
  // 3909 seconds are 3600 + 5 * 60 + 9, shown as 01:05:09.
  span.SetLong(3909);
  host_.top()->show();
  // Grabs the host with both child pickers in it. The image is kept for a person to look at, and
  // the test checks only that it could be saved.
  const QImage shot = host_.top()->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("nvx-pickers-inline.png"))));
  EXPECT_EQ(span.GetRawString(), "01:05:09");
}

}  // namespace
