// The pickers in place: the child windows over their own buttons (ids and rectangles), the
// flat look drawn over them instead of the style's raised frame (pixels of a grab), and
// clicks on the child windows reaching the picker's own buttons.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"
#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"
#include "Nvx/Dll/pickers/tests/PickerHost.h"
#include "platform/ui/Gdi.h"
#include "tools/testsupport/TestSupport.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Selects the control class and its type in InlinePicker. In place, TimeOnly and Span carry spin
// buttons and DateAndTime a drop-down arrow.
enum class Kind { DateAndTime, TimeOnly, Span };

struct Case {
  const char* name;
  Kind kind;
  // This is what the tests expect and is not passed to the picker, which chooses its buttons from
  // its own type.
  bool spin;  // spin buttons, else a drop-down arrow
};

// One picker made in place over a cell of the host.
struct InlinePicker {
  // Exactly one of the two pointers is set after construction, and the accessors below use date to
  // tell which.
  std::unique_ptr<CNvxDateTimeCtrl> date;
  std::unique_ptr<CNvxTimeSpanCtrl> span;

  // SetupInlineRect comes first because it widens the cell that CreateInline then uses. A
  // constructor cannot hold a fatal assertion, so the outcome is kept in created and each test
  // asserts it before using the picker.
  InlinePicker(Kind kind, CWnd& host) {
    CRect cell(10, 10, 60, 26);
    CRect result;
    if (kind == Kind::Span) {
      span = std::make_unique<CNvxTimeSpanCtrl>();
      span->SetupInlineRect(cell, result, nullptr, 0);
      created = span->CreateInline(0, cell, &host, 4712, nullptr);
      span->SetLong(3909);
      return;
    }
    date = std::make_unique<CNvxDateTimeCtrl>(
        kind == Kind::TimeOnly ? CNvxTimeHelper::eTime : CNvxTimeHelper::eDateTime, CNvxTimeHelper::eDateTimeCtrl);
    date->SetupInlineRect(cell, result, nullptr, 0);
    created = date->CreateInline(0, cell, &host, 4711, nullptr);
    // Ten o'clock leaves room for one hour up or down without passing midnight.
    const CNvxTime value(2001, 10, 10, 10, 0, 0);
    date->SetNvxTime(&value);
  }
  QWidget* picker() const { return date ? date->widget() : span->widget(); }
  QWidget* spin() const { return date ? date->SpinWindow().widget() : span->SpinWindow().widget(); }
  // Null for a span picker, which has no drop-down window to ask for.
  QWidget* down() const { return date ? date->DropDownWindow().widget() : nullptr; }
  BOOL created = FALSE;
};

QColor SystemColour(int index) { return platform::ui::colorOf(platform::ui::GetSysColor(index)); }

// Serves both the parameterised tests and plain TEST_F ones. The plain ones have no parameter, so
// they must not call GetParam().
class PickerInlineLook : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch_.file("Nvx220.INI"));
    CNvxTime::LoadCurrentTimeFormat();
    host_.top()->resize(200, 60);
    // The host is shown before a picker is made: a child widget counts as visible only when its
    // parents are.
    host_.top()->show();
  }
  void TearDown() override { NvxSetProfilePath(""); }
  testsupport::TempDir scratch_;
  testsupport::ScopedRegistry registry_;
  PickerHost host_;
};

TEST_P(PickerInlineLook, ChildWindowsLieOverTheButtons) {
  InlinePicker control(GetParam().kind, host_);
  ASSERT_TRUE(control.created);
  QWidget* picker = control.picker();
  const int scrollBar = static_cast<int>(NvxPickerScrollBarWidth());
  const int w = picker->width();
  const int h = picker->height();
  if (GetParam().spin) {
    QWidget* spin = control.spin();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->parentWidget(), picker);
    // The spin window takes the rightmost strip, one scroll bar wide, over the full height of the
    // picker.
    EXPECT_EQ(spin->geometry(), QRect(w - scrollBar, 0, scrollBar, h));
    EXPECT_TRUE(spin->isVisible());
    if (control.date) {
      EXPECT_TRUE(control.date->HasSpin());
      ASSERT_NE(control.down(), nullptr);  // made by CreateInline, left empty beside a spin
      EXPECT_TRUE(control.down()->geometry().isEmpty());
    }
  } else {
    EXPECT_EQ(control.spin(), nullptr);
    // Dereferencing date is fine here, as DateAndTime is the only case without a spin.
    EXPECT_FALSE(control.date->HasSpin());
    QWidget* down = control.down();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->parentWidget(), picker);
    EXPECT_EQ(platform::ui::GetDlgCtrlID(control.date->DropDownWindow().GetSafeHwnd()), 0xFFFF);
    // The drop-down window is four pixels wider than a scroll bar, and so two pixels wider than
    // the button drawn under it, whose left edge the pixel test finds at scrollBar + 2 from the
    // right.
    EXPECT_EQ(down->geometry(), QRect(w - (scrollBar + 4), 0, scrollBar + 4, h));
  }
  // Only the widget is resized and the control is not told, so the child windows have to follow
  // the resize themselves. QRect::right() is the last column inside the rectangle, hence the - 1.
  picker->resize(w + 30, h + 4);  // the windows follow a new size
  QWidget* child = GetParam().spin ? control.spin() : control.down();
  EXPECT_EQ(child->geometry().right(), w + 30 - 1);
  EXPECT_EQ(child->height(), h + 4);
}

// Reads the grabbed picture from the outside in: the frame on all four sides, the window colour
// just inside the left edge, then the button's own edges and face.
TEST_P(PickerInlineLook, FlatFrameAndButtonsAreDrawn) {
  InlinePicker control(GetParam().kind, host_);
  ASSERT_TRUE(control.created);
  QWidget* picker = control.picker();
  const QImage shot = picker->grab().toImage();
  const int w = shot.width();
  const int h = shot.height();
  const QColor frame = SystemColour(COLOR_WINDOWFRAME);
  const QColor window = SystemColour(COLOR_WINDOW);
  const QColor face = SystemColour(COLOR_BTNFACE);
  // If two of these system colours were equal, the pixel checks below could pass without proving
  // anything.
  ASSERT_NE(frame, window);
  ASSERT_NE(face, window);
  for (int x = 0; x < w; ++x) {
    ASSERT_EQ(shot.pixelColor(x, 0), frame) << "top, x " << x;
    ASSERT_EQ(shot.pixelColor(x, h - 1), frame) << "bottom, x " << x;
  }
  for (int y = 0; y < h; ++y) {
    ASSERT_EQ(shot.pixelColor(0, y), frame) << "left, y " << y;
    ASSERT_EQ(shot.pixelColor(w - 1, y), frame) << "right, y " << y;
  }
  for (int y = 1; y < h - 1; ++y) ASSERT_EQ(shot.pixelColor(1, y), window) << "inner left, y " << y;
  const int scrollBar = static_cast<int>(NvxPickerScrollBarWidth());
  if (GetParam().spin) {
    // The drawn edge is the column just left of the spin window.
    const int left = w - control.spin()->width() - 1;
    // The middle row, or the upper of the two middle rows when the height is even: h = 16 gives 7
    // and h = 17 gives 8.
    const int split = (h + 1) / 2 - 1;  // the line the two buttons share
    for (int y = 0; y < h; ++y) EXPECT_EQ(shot.pixelColor(left, y), frame) << "spin's left edge, y " << y;
    for (int x = left; x < w; ++x) EXPECT_EQ(shot.pixelColor(x, split), frame) << "split, x " << x;
    // The two probes lie in the first and last rows inside the frame, so one falls in the upper
    // button and the other in the lower.
    EXPECT_EQ(shot.pixelColor(left + 1, 1), face);
    EXPECT_EQ(shot.pixelColor(left + 1, h - 2), face);
  } else {
    const int left = w - (scrollBar + 2);
    for (int y = 0; y < h; ++y) EXPECT_EQ(shot.pixelColor(left, y), frame) << "button's left edge, y " << y;
    EXPECT_EQ(shot.pixelColor(left + 1, 1), face);
    EXPECT_EQ(shot.pixelColor(left + 1, h - 2), face);
  }
}

// The last argument turns each case's name into the end of the test's name, such as
// FlatFrameAndButtonsAreDrawn/TimeOnly. The names must therefore be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pickers, PickerInlineLook,
                         ::testing::Values(Case{"DateAndTime", Kind::DateAndTime, false},
                                           Case{"TimeOnly", Kind::TimeOnly, true}, Case{"Span", Kind::Span, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Button windows come with CreateInline and not with the type: a time control, which has a spin in
// place, gets none from a plain Create.
TEST_F(PickerInlineLook, AControlNotInPlaceHasNoButtonWindows) {
  CNvxDateTimeCtrl date(CNvxTimeHelper::eTime, CNvxTimeHelper::eDateTimeCtrl);
  ASSERT_TRUE(date.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 120, 24}, &host_, 1));
  CNvxTimeSpanCtrl span;
  ASSERT_TRUE(span.Create(WS_CHILD | WS_VISIBLE, RECT{0, 30, 120, 54}, &host_, 2));
  EXPECT_EQ(date.SpinWindow().widget(), nullptr);
  EXPECT_EQ(date.DropDownWindow().widget(), nullptr);
  EXPECT_FALSE(date.HasSpin());
  EXPECT_EQ(span.SpinWindow().widget(), nullptr);
}

// A click on either half of the spin window steps the picker's first section.
TEST_F(PickerInlineLook, SpinWindowHalvesStepThePicker) {
  struct Step {
    Kind kind;
    bool upper;
    long seconds;  // of the picker's time after the click
  };
  // The first section is the hour, so a click moves the time by 3600 seconds. The time picker goes
  // from 10:00 to 11:00 or 09:00, and the span from 01:05:09 to 02:05:09 or 00:05:09.
  for (const Step& step : {Step{Kind::TimeOnly, true, 11 * 3600}, Step{Kind::TimeOnly, false, 9 * 3600},
                           Step{Kind::Span, true, 3909 + 3600}, Step{Kind::Span, false, 3909 - 3600}}) {
    InlinePicker control(step.kind, host_);
    ASSERT_TRUE(control.created);
    QWidget* spin = control.spin();
    ASSERT_NE(spin, nullptr);
    // Clicks two pixels from the top or bottom edge, well away from the line between the halves.
    // The click goes to the spin window, not to the picker below it.
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier,
                      QPoint(spin->width() / 2, step.upper ? 2 : spin->height() - 3));
    const auto* edit = qobject_cast<QDateTimeEdit*>(control.picker());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(QTime(0, 0).secsTo(edit->time()), step.seconds) << (step.upper ? "upper" : "lower");
    // The control must report the stepped value too, so the click has reached more than the edit's
    // display.
    if (control.span) EXPECT_EQ(control.span->GetLong(), step.seconds);
  }
}

TEST_F(PickerInlineLook, DropDownWindowOpensTheCalendar) {
  InlinePicker control(Kind::DateAndTime, host_);
  ASSERT_TRUE(control.created);
  auto* edit = qobject_cast<QDateTimeEdit*>(control.picker());
  ASSERT_NE(edit, nullptr);
  // Qt gives a calendar widget only while the calendar popup is enabled, so this has to hold
  // before the click is worth testing.
  ASSERT_TRUE(edit->calendarPopup());
  QWidget* down = control.down();
  ASSERT_NE(down, nullptr);
  // Column 1 of the window is one pixel left of the drawn button's edge, so this also shows that
  // the whole window reacts and not just the part over the button.
  QTest::mouseClick(down, Qt::LeftButton, Qt::NoModifier, QPoint(1, down->height() / 2));
  ASSERT_NE(edit->calendarWidget(), nullptr);
  EXPECT_TRUE(edit->calendarWidget()->isVisible());
  // The calendar sits in a popup window of its own, which is hidden here so that it does not stay
  // open when the test ends.
  edit->calendarWidget()->window()->hide();
}

}  // namespace
