// The time-format combo box: its style, its 32 entries, the selection read back, and saving
// it with one change message to every window below the notify window.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxTimeFormatComboBox.h"
#include "Nvx/Dll/tests/TimeTestSupport.h"
#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int64_t k20031231134507 = 1072878307;  // 2003-12-31 13:45:07 UTC

// A window with two children and a grandchild that record the format-change messages.
class NotifyTree : public CWnd {
 public:
  // The handlers capture this, so the object must stay at one address while its widgets live. Only
  // the descendants record messages; the top window is the one subclassed as the CWnd passed to
  // the combo and to the save call.
  NotifyTree() : top_(std::make_unique<QWidget>()) {
    top_->resize(360, 80);
    auto* child = new QWidget(top_.get());
    auto* grandchild = new QWidget(child);
    auto* second = new QWidget(top_.get());
    for (QWidget* w : {child, grandchild, second})
      platform::ui::setMessageHandler(platform::ui::windowHandle(w), WM_NVX_FORMAT_CHANGED_TIME,
                                      [this](WPARAM old, LPARAM now) {
                                        changes.emplace_back(static_cast<long>(old), static_cast<long>(now));
                                        return LRESULT{0};
                                      });
    SubclassWindow(platform::ui::windowHandle(top_.get()));
  }
  // The destructor body runs before the members are destroyed, so the window is released while its
  // widget still exists.
  ~NotifyTree() override { UnsubclassWindow(); }
  QWidget* top() const { return top_.get(); }
  // Pairs of old and new format index, in order of arrival. Declared before top_, so the widgets
  // whose handlers write here are destroyed first.
  std::vector<std::pair<long, long>> changes;

 private:
  std::unique_ptr<QWidget> top_;
};

class TimeFormatComboBoxTest : public ::testing::Test {
 protected:
  // The path must be set before the load, because the current format is static state filled from
  // that INI file.
  void SetUp() override {
    NvxSetProfilePath(scratch_.file("Nvx220.INI"));
    CNvxTime::LoadCurrentTimeFormat();
  }
  // Runs while the scratch directory still exists. The reload keeps a format chosen by one test
  // from reaching the next.
  void TearDown() override {
    NvxSetProfilePath("");
    CNvxTime::LoadCurrentTimeFormat();
  }
  // The -1 stands for a missing entry, which no valid index from 0 to 31 can be mistaken for.
  static int storedIndex() {
    return CNvxProfileEntries::ReadNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                                 CNvxProfileEntries::TimeEntryFormatNumber(), -1);
  }
  static CString storedText() {
    return CNvxProfileEntries::ReadNvxProfileString(CNvxProfileEntries::TimeSection(),
                                                    CNvxProfileEntries::TimeEntryFormatString(), "<none>");
  }
  testsupport::ScopedRegistry registry_;
  testsupport::TempDir scratch_;
};

TEST_F(TimeFormatComboBoxTest, ItIsADropDownListOfThe32FormatsWithTheCurrentOneSelected) {
  // Simple, drop-down, sorted and owner-drawn styles must all come out as a plain drop-down list.
  // Sorting would break the rule that an entry's position is its format index.
  const DWORD styles[] = {DWORD{CBS_SIMPLE} | WS_CHILD, DWORD{CBS_DROPDOWN} | CBS_SORT | WS_CHILD,
                          DWORD{CBS_DROPDOWNLIST} | CBS_OWNERDRAWFIXED | WS_CHILD, DWORD{CBS_OWNERDRAWVARIABLE} | WS_CHILD};
  for (const DWORD style : styles) {
    EXPECT_EQ(CNvxTime::CTimeFormatComboBox::PreCreateStyle(style), DWORD{CBS_DROPDOWNLIST} | DWORD{WS_CHILD}) << style;
  }
  // Saved before the combo is filled, since filling it selects the current format.
  CNvxTime::SaveTimeFormat(27);
  // The entries show the clock's instant in local time, so zone and clock are both fixed to make
  // them read 13:45:07.
  ZoneSetting zone("UTC");
  platform::process::ManualClock manual{std::chrono::system_clock::time_point{std::chrono::seconds{k20031231134507}}};
  platform::process::ScopedClock installed(manual);
  NotifyTree parent;
  CNvxTime::CTimeFormatComboBox combo;
  ASSERT_TRUE(combo.Create(CBS_DROPDOWN | CBS_SORT | WS_CHILD | WS_VISIBLE, RECT{0, 0, 340, 24}, &parent, 7));
  // The mask covers the two type bits, both owner-draw bits and the sort bit, so this also proves
  // that the requested CBS_SORT is gone.
  EXPECT_EQ(combo.GetStyle() & 0x133u, DWORD{CBS_DROPDOWNLIST});
  const CNvxTime value;
  value.InitializeTimeFormatComboBox(combo);
  ASSERT_EQ(combo.GetCount(), 32);
  EXPECT_EQ(combo.GetCurSel(), 27);
  EXPECT_EQ(value.GetCurrentSelection(combo), 27u);
  // The clock's instant in each table format, in table order (a sorted list would differ).
  const CNvxTime instant(2003, 12, 31, 13, 45, 7);
  // Entry text and table position are checked together, as the selection is later read back as a
  // format index.
  for (int index = 0; index < 32; ++index) {
    CString entry;
    combo.GetLBText(index, entry);
    EXPECT_EQ(entry, instant.Format(static_cast<CNvxTime::eTimeFormat>(index), 0)) << index;
  }
  CString first;
  CString named;
  combo.GetLBText(0, first);
  combo.GetLBText(24, named);
  EXPECT_EQ(first, "12/31/2003 13:45:07");
  EXPECT_EQ(named, "31. Dec 2003 13:45:07");

  // The picture is saved for people to look at; the test itself asks only that it exists and can
  // be written.
  parent.top()->show();
  const QImage shot = parent.top()->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("nvx-time-format-combo.png"))));
}

// Made 340 x 200, the combo's field takes its font's height and its list the rest: the
// dropped list shows the rows that fit there, right below the field, whichever format is
// selected (a menu-like popup showed all 32, placed by the selection, far down the screen).
TEST_F(TimeFormatComboBoxTest, TheDroppedListShowsTheRowsItsRectangleLeaves) {
  // Index 27 lies near the end of the list, so a popup placed by its selection would open far from
  // the field.
  CNvxTime::SaveTimeFormat(27);
  NotifyTree parent;
  parent.top()->resize(360, 240);
  CNvxTime::CTimeFormatComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 350, 210}, &parent, 7));
  const CNvxTime value;
  value.InitializeTimeFormatComboBox(combo);
  parent.top()->show();
  auto* box = qobject_cast<QComboBox*>(combo.widget());
  ASSERT_NE(box, nullptr);
  const int field = box->height();
  EXPECT_LT(field, 40) << "the window is the field";
  combo.ShowDropDown(TRUE);
  QAbstractItemView* list = box->view();
  ASSERT_TRUE(list->isVisible());
  // The height of one real row is measured, because it depends on the font and style of the
  // machine.
  const int row = list->visualRect(list->model()->index(0, 0)).height();
  ASSERT_GT(row, 0);
  const int rows = list->viewport()->height() / row;
  // With a 24 pixel field and 16 pixel rows, 176 / 16 allows 11 rows. The next check accepts 10 as
  // well, which leaves room for a frame around the list.
  EXPECT_LE(rows, (200 - field) / row) << "no more rows than the rectangle leaves";
  EXPECT_GE(rows, (200 - field) / row - 1);
  const QRect dropped(list->window()->geometry());
  const QPoint fieldBottom = box->mapToGlobal(QPoint(0, box->height()));
  EXPECT_LE(std::abs(dropped.top() - fieldBottom.y()), 2) << "the list drops right below the field";
  combo.ShowDropDown(FALSE);
}

TEST_F(TimeFormatComboBoxTest, ASelectionOutsideTheTableReadsAsTheFirstFormat) {
  NotifyTree parent;
  CNvxTime::CTimeFormatComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD, RECT{0, 0, 340, 24}, &parent, 7));
  const CNvxTime value;
  EXPECT_EQ(value.GetCurrentSelection(combo), 0u);  // empty: no selection
  value.InitializeTimeFormatComboBox(combo);
  combo.AddString("an extra entry");
  // The table ends at 31, so the added entry at position 32 is a real selection with no format
  // behind it, and reads as 0.
  combo.SetCurSel(32);
  EXPECT_EQ(value.GetCurrentSelection(combo), 0u);
}

TEST_F(TimeFormatComboBoxTest, SavingAnotherFormatStoresItAndTellsEveryDescendantOnce) {
  // Sets the old index that the messages must carry; the combo starts out on it.
  CNvxTime::SaveTimeFormat(3);
  NotifyTree parent;
  CNvxTime::CTimeFormatComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD, RECT{0, 0, 340, 24}, &parent, 7));
  const CNvxTime value;
  value.InitializeTimeFormatComboBox(combo);
  combo.SetCurSel(17);
  // One call stores the number and the text, updates the static current format and sends the
  // messages, so each of these is checked below.
  value.SaveCurrentSelection(combo, &parent);
  EXPECT_EQ(storedIndex(), 17);
  EXPECT_EQ(storedText(), "%d.%m.%Y %H:%M:%S");
  EXPECT_EQ(CNvxTime::CurrentTimeFormat(), "%d.%m.%Y %H:%M:%S");
  EXPECT_EQ(CNvxTime::CurrentTimeFormatIndex(), 17u);
  // Two children and a grandchild, each once; the combo itself records nothing.
  EXPECT_EQ(parent.changes, (std::vector<std::pair<long, long>>{{3, 17}, {3, 17}, {3, 17}}));

  parent.changes.clear();
  // 99 is written behind the library's back. The save compares with the format in memory, still
  // 17, so it sends nothing, yet it puts 17 back into the file.
  CNvxProfileEntries::WriteNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                         CNvxProfileEntries::TimeEntryFormatNumber(), 99);
  value.SaveCurrentSelection(combo, &parent);  // unchanged: written again, no message
  EXPECT_TRUE(parent.changes.empty());
  EXPECT_EQ(storedIndex(), 17);

  combo.SetCurSel(4);
  // Without a window to notify the choice is still stored, and the tree created above hears
  // nothing.
  value.SaveCurrentSelection(combo, nullptr);  // no window to tell
  EXPECT_EQ(storedIndex(), 4);
  EXPECT_TRUE(parent.changes.empty());
}

}  // namespace
