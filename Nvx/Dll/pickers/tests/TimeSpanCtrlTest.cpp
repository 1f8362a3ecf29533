// CNvxTimeSpanCtrl: the span's limits, the type formats, user formats only before the
// window, the range and its text.

#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"
#include "Nvx/Dll/pickers/tests/PickerHost.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Host = PickerHost;

// A span runs from 0 to 86399 seconds. A full day is refused in every form, as 86400 seconds, as
// 1.0 day and as a CTimeSpan of one day, and a refusal leaves the last value in place.
TEST(TimeSpanCtrl, OneSecondBelowADayIsShownAndADayIsRefused) {
  Host host;
  CNvxTimeSpanCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 120, 24}, &host, 1));
  EXPECT_TRUE(ctrl.SetLong(86399));
  EXPECT_EQ(ctrl.GetRawString(), "23:59:59");
  EXPECT_FALSE(ctrl.SetLong(86400));
  EXPECT_FALSE(ctrl.SetLong(-1));
  EXPECT_FALSE(ctrl.SetDouble(1.0));
  EXPECT_FALSE(ctrl.SetTimeSpan(CTimeSpan(1, 0, 0, 0)));
  EXPECT_EQ(ctrl.GetLong(), 86399);
  EXPECT_TRUE(ctrl.SetDouble(0.5));
  EXPECT_EQ(ctrl.GetRawString(), "12:00:00");
  EXPECT_FALSE(ctrl.IsEmpty());
  // A span picker has no "none" state, so allowing emptiness is refused and the control still
  // counts as filled.
  EXPECT_FALSE(ctrl.SetEmptyAllowed(TRUE));
  EXPECT_FALSE(ctrl.IsEmpty());
  ctrl.SetReadOnlyMode(TRUE);
  EXPECT_FALSE(ctrl.widget()->isEnabled());
  EXPECT_FALSE(ctrl.ResetAttributes());
}

// The type sets the display format and the text together. Parts outside the format are dropped and
// not carried over: 3909 seconds in eMS read 05:09, not 65:09.
TEST(TimeSpanCtrl, TypesGiveTheirDisplayAndOutputFormats) {
  struct Case {
    CNvxTimeSpanCtrl::eType type;
    const char* display;
    const char* text;
  } cases[] = {{CNvxTimeSpanCtrl::eHMS, "HH:mm:ss", "01:05:09"},
               {CNvxTimeSpanCtrl::eHM, "HH:mm", "01:05"},
               {CNvxTimeSpanCtrl::eMS, "mm:ss", "05:09"}};
  for (const Case& c : cases) {
    Host host;
    CNvxTimeSpanCtrl ctrl(c.type);
    ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 120, 24}, &host, 1));
    EXPECT_EQ(ctrl.DisplayFormat(), c.display);
    ctrl.SetLong(3909);
    EXPECT_EQ(ctrl.GetRawString(), c.text);
  }
}

TEST(TimeSpanCtrl, UserFormatsCountOnlyBeforeTheWindowExists) {
  Host host;
  CNvxTimeSpanCtrl ctrl;
  // Set before Create, so it counts. The two calls after Create are ignored without a result, and
  // the input format stays at the type's default.
  ctrl.SetFormatOutput("%M min");
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 120, 24}, &host, 1));
  ctrl.SetFormatOutput("%H h");
  ctrl.SetFormatInput("HH");
  // 125 seconds are 2 minutes and 5 seconds, and the output format shows the minutes alone.
  ctrl.SetLong(125);
  EXPECT_EQ(ctrl.GetRawString(), "02 min");
  EXPECT_EQ(ctrl.GetFormatOutput(), "%M min");
  EXPECT_EQ(ctrl.GetFormatInput(), "HH:mm:ss");
}

TEST(TimeSpanCtrl, RangeInSecondsAndItsText) {
  Host host;
  CNvxTimeSpanCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 120, 24}, &host, 1));
  EXPECT_FALSE(ctrl.SetRange(10L, 5L));
  ASSERT_TRUE(ctrl.SetRange(0L, 3600L));
  long min = -1;
  long max = -1;
  ctrl.GetRange(min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 3600);
  // The value is taken although it lies one second above the range, as by default the bounds
  // matter only to OnValidate.
  ctrl.SetLong(3601);
  CString message;
  EXPECT_EQ(ctrl.OnValidate(&message), CNvxInputControl::eStateInvalid);
  EXPECT_EQ(message, "Valid range is from 00:00:00 to 01:00:00");
  ctrl.SetLong(3600);
  EXPECT_EQ(ctrl.OnValidate(&message), CNvxInputControl::eStateValid);
  EXPECT_EQ(message, "");
  // A bound of 1.5 days is beyond the longest span. Two zeros, in contrast, remove the range, and
  // the maximum returns to 86399.
  EXPECT_FALSE(ctrl.SetRange(0.0, 1.5));
  EXPECT_TRUE(ctrl.SetRange(0.0, 0.0));
  ctrl.GetRange(min, max);
  EXPECT_EQ(max, 86399);
}

TEST(TimeSpanCtrl, ForwardedRangeKeepsThePickerInside) {
  Host host;
  CNvxTimeSpanCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 120, 24}, &host, 1));
  ctrl.SetLong(7200);
  ctrl.SetRange(0L, 3600L);
  EXPECT_EQ(ctrl.GetLong(), 7200);  // not forwarded: only validation sees the bounds
  // Switching the forwarding on applies the stored range at once and pulls 7200 down to the
  // maximum, with no new call to SetRange.
  ctrl.SetForwardRangetoCtrl(TRUE);
  EXPECT_EQ(ctrl.GetLong(), 3600);
}

// All the span types share one set of bounds and the same limits: reversed, negative or full-day
// bounds are refused. A range set in one type can be read in another.
TEST(TimeSpanCtrl, RangeFormsOfSpansAgree) {
  Host host;
  CNvxTimeSpanCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(WS_CHILD, RECT{0, 0, 120, 24}, &host, 1));
  EXPECT_FALSE(ctrl.SetRange(CTimeSpan(10), CTimeSpan(5)));
  EXPECT_FALSE(ctrl.SetRange(CTimeSpan(0), CTimeSpan(86400)));
  EXPECT_FALSE(ctrl.SetRange(COleDateTimeSpan(0.0), COleDateTimeSpan(1.0)));
  EXPECT_FALSE(ctrl.SetRange(CNvxTimeSpan(-1L), CNvxTimeSpan(10L)));
  // The four-part form counts days, hours, minutes and seconds, so the bounds are 60 and 3600
  // seconds.
  ASSERT_TRUE(ctrl.SetRange(CNvxTimeSpan(60L), CNvxTimeSpan(0, 1, 0, 0)));
  COleDateTimeSpan min;
  COleDateTimeSpan max;
  ctrl.GetRange(min, max);
  EXPECT_EQ(min.GetRoundedSeconds(), 60);
  EXPECT_EQ(max.GetRoundedSeconds(), 3600);
  ASSERT_TRUE(ctrl.SetRange(COleDateTimeSpan(0, 0, 2, 0), COleDateTimeSpan(0, 0, 30, 0)));
  CTimeSpan low;
  CTimeSpan high;
  ctrl.GetRange(low, high);
  EXPECT_EQ(low.GetTimeSpan(), 120);
  EXPECT_EQ(high.GetTimeSpan(), 1800);
  // 40 minutes are 2400 seconds, above the maximum of 1800. The assignment still takes the value,
  // and only validation reports it.
  ctrl = CTimeSpan(0, 0, 40, 0);
  EXPECT_EQ(static_cast<long>(ctrl), 2400);
  EXPECT_EQ(ctrl.OnValidate(nullptr), CNvxInputControl::eStateInvalid);
}

}  // namespace

