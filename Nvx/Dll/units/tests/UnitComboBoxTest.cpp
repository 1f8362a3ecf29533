// The unit combo boxes: filling from the stored choice with fallbacks, exclusions, saving
// a selection and the unit-change message to every window below the notify window.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/units/NvxUnitComboBoxes.h"
#include "UnitTestSupport.h"

#include <QComboBox>
#include <QImage>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Profile section names; the plain and the latitude/longitude settings store their choice apart.
const char* const kAngle = "CNvxUnitSettingsAngle";
const char* const kLatLon = "CNvxUnitSettingsAngleLatLon";

// A window with two children and a grandchild that record the unit-change messages.
class NotifyTree : public CWnd {
 public:
  NotifyTree() : top_(std::make_unique<QWidget>()) {
    top_->resize(320, 120);
    // Qt deletes child widgets with their parent, so only the top widget needs an owner.
    auto* child = new QWidget(top_.get());
    auto* grandchild = new QWidget(child);
    auto* second = new QWidget(top_.get());
    for (QWidget* w : {child, grandchild, second}) {
      platform::ui::setMessageHandler(platform::ui::windowHandle(w), WM_NVX_UNIT_CHANGED_ANGLE,
                                      [this](WPARAM old, LPARAM now) {
                                        // Keeps the old and the new unit in order of arrival; a
                                        // window told twice would show up as an extra pair.
                                        angle.emplace_back(static_cast<long>(old), static_cast<long>(now));
                                        return LRESULT{0};
                                      });
      platform::ui::setMessageHandler(platform::ui::windowHandle(w), WM_NVX_UNIT_CHANGED_DISTANCE,
                                      [this](WPARAM old, LPARAM now) {
                                        distance.emplace_back(static_cast<long>(old), static_cast<long>(now));
                                        return LRESULT{0};
                                      });
    }
    // Ties this CWnd to the top widget, so the tree can serve both as parent of a combo and as
    // notify window.
    SubclassWindow(platform::ui::windowHandle(top_.get()));
  }
  // Runs before the members are destroyed, so the widget still exists when the tie is undone.
  ~NotifyTree() override { UnsubclassWindow(); }
  QWidget* top() const { return top_.get(); }
  // Both lists are declared before top_ and so outlive it; the handlers of the child widgets write
  // into them.
  std::vector<std::pair<long, long>> angle;
  std::vector<std::pair<long, long>> distance;

 private:
  std::unique_ptr<QWidget> top_;
};

std::vector<long> Units(const CNvxComboBox& combo) {
  std::vector<long> units;
  for (int i = 0; i < combo.GetCount(); ++i) units.push_back(static_cast<long>(combo.GetItemData(i)));
  return units;
}

using UnitComboBoxTest = UnitProfileTest;

TEST_F(UnitComboBoxTest, AngleCombosSelectTheStoredChoiceOrTheirFallback) {
  // Exclusion lists end with 0.
  const int excluded12[] = {12, 0};
  const int excluded14[] = {14, 11, 0};
  // A stored value of -1 means that nothing is written to the profile. With no usable choice the
  // plain combo falls back to 14 and the latitude/longitude one to 12. If that unit is excluded
  // too, the cases expect 12 and 11. Each excluded unit takes one of the 8 entries away, and a
  // stored unit that is excluded or not an angle counts as no choice.
  struct Case {
    const char* name;
    bool latLon;
    int stored;
    const int* excluded;
    unsigned selected;
    size_t entries;
  } cases[] = {
      {"plainEmptyProfile", false, -1, nullptr, 14, 8},
      {"latLonEmptyProfile", true, -1, nullptr, 12, 8},
      {"latLonWith12Excluded", true, -1, excluded12, 11, 7},
      {"plainWith14And11Excluded", false, -1, excluded14, 12, 6},
      {"storedChoice", false, 17, nullptr, 17, 8},
      {"storedChoiceOfTheLatLonSection", true, 16, nullptr, 16, 8},
      {"storedButExcluded", true, 12, excluded12, 11, 7},
      {"storedOutsideTheList", false, 21, nullptr, 14, 8},
  };
  for (const Case& c : cases) {
    // A profile of its own for each case keeps a stored choice from reaching the next one.
    NvxSetProfilePath(scratch_.file(std::string(c.name) + ".INI"));
    if (c.stored != -1) StoreAngle(c.latLon ? kLatLon : kAngle, c.stored);
    // Declared before the combo, as are the settings, so the combo is destroyed first while both
    // still exist.
    NotifyTree parent;
    CNvxUnitSettingsAngleLatLon latLon;
    CNvxUnitSettingsAngle plain;
    // Both operands are lvalues, so this binds to the chosen object itself and a
    // latitude/longitude settings object keeps its overrides.
    CNvxUnitSettingsAngle& settings = c.latLon ? latLon : plain;
    CNvxUnitSettingsAngle::CUnitAngleComboBox combo(&settings);
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_SORT | WS_CHILD, RECT{0, 0, 200, 24}, &parent, 7)) << c.name;
    settings.InitializeUnitAngleComboBox(combo, c.excluded);
    EXPECT_EQ(settings.GetCurrentSelection(combo), c.selected) << c.name;
    EXPECT_EQ(Units(combo).size(), c.entries) << c.name;
    // The mask covers the drop-down type and the sort bit. Create was asked for a sorted drop-down
    // list, yet the result has to be a plain, unsorted drop-down.
    EXPECT_EQ(combo.GetStyle() & 0x103u, DWORD{CBS_DROPDOWN}) << c.name;
  }
}

TEST_F(UnitComboBoxTest, AngleEntriesCarryTheirUnitsAndTexts) {
  NotifyTree parent;
  CNvxUnitSettingsAngle settings;
  CNvxUnitSettingsAngle::CUnitAngleComboBox combo(&settings);
  ASSERT_TRUE(combo.Create(WS_CHILD, RECT{0, 0, 200, 24}, &parent, 7));
  settings.InitializeUnitAngleComboBox(combo, nullptr);
  // Entries stand in the order of their unit numbers, not of their texts.
  EXPECT_EQ(Units(combo), (std::vector<long>{11, 12, 13, 14, 15, 16, 17, 18}));
  CString text;
  // The argument is a unit, not a row: the list has only 8 rows.
  combo.GetStringAt(15, text);
  EXPECT_EQ(text, "Gon [ gon ]");
  EXPECT_EQ(settings.FallbackUnit(), 14);
}

TEST_F(UnitComboBoxTest, SavingAnotherUnitStoresItAndTellsEveryDescendant) {
  NotifyTree parent;
  // Gives the shared default a known unit, which the messages below must report as the old one.
  CNvxUnitSettingsAngle::DefaultSettings(14, nullptr);
  CNvxUnitSettingsAngle& settings = CNvxUnitSettingsAngle::Default();
  CNvxUnitSettingsAngle::CUnitAngleComboBox combo(&settings);
  ASSERT_TRUE(combo.Create(WS_CHILD, RECT{0, 0, 200, 24}, &parent, 7));
  settings.InitializeUnitAngleComboBox(combo, nullptr);
  // Drops anything recorded while the combo was being filled, so only the save is counted.
  parent.angle.clear();
  combo.SetLong(16);
  settings.SaveCurrentSelection(combo, &parent);
  EXPECT_EQ(CNvxUnitSettingsAngle::Default().Unit(), 16);
  EXPECT_EQ(StoredAngle(kAngle), 16);
  EXPECT_EQ(StoredAngleText(kAngle), "gon");
  // Two children and a grandchild; the combo itself is a child too but does not record.
  EXPECT_EQ(parent.angle, (std::vector<std::pair<long, long>>{{14, 16}, {14, 16}, {14, 16}}));

  parent.angle.clear();
  // Changes the profile behind the settings object, which still holds 16. Saving 16 again is
  // therefore no change and sends no message, but it must still overwrite the 99.
  CNvxProfileEntries::WriteNvxProfileInt(kAngle, "UnitAngle Format (###)", 99);
  settings.SaveCurrentSelection(combo, &parent);
  EXPECT_TRUE(parent.angle.empty());
  EXPECT_EQ(StoredAngle(kAngle), 16);  // written again
}

TEST_F(UnitComboBoxTest, LatLonSavesIntoItsOwnSectionAndDefaultObject) {
  NotifyTree parent;
  CNvxUnitSettingsAngleLatLon settings;
  CNvxUnitSettingsAngle::CUnitAngleComboBox combo(&settings);
  ASSERT_TRUE(combo.Create(WS_CHILD, RECT{0, 0, 200, 24}, &parent, 7));
  settings.InitializeUnitAngleComboBox(combo, nullptr);
  combo.SetLong(11);
  // Without a notify window the choice is saved and nobody is told, not even the parent of the
  // combo.
  settings.SaveCurrentSelection(combo, nullptr);
  EXPECT_EQ(CNvxUnitSettingsAngleLatLon::Default().Unit(), 11);
  // The plain settings and their section must stay untouched by a latitude/longitude save.
  EXPECT_EQ(CNvxUnitSettingsAngle::Default().Unit(), 2);
  EXPECT_EQ(StoredAngle(kLatLon), 11);
  EXPECT_EQ(StoredAngle(kAngle), -1);
  EXPECT_TRUE(parent.angle.empty());
}

TEST_F(UnitComboBoxTest, DistanceCombosFallBackToMetresAndSendTheDistanceMessage) {
  NotifyTree parent;
  CNvxUnitSettingsDistance& settings = CNvxUnitSettingsDistance::Default();
  // 7 is not a distance unit of the list, so the combo has to fall back to metres (21).
  CNvxProfileEntries::WriteNvxProfileInt("CNvxUnitSettingsDistance", "UnitDistance Format (###)", 7);
  CNvxUnitSettingsDistance::CUnitDistanceComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD, RECT{0, 0, 200, 24}, &parent, 8));
  settings.InitializeUnitDistanceComboBox(combo);
  EXPECT_EQ(settings.GetCurrentSelection(combo), 21u);
  EXPECT_EQ(Units(combo), (std::vector<long>{21, 22, 23}));
  combo.SetLong(23);
  settings.SaveCurrentSelection(combo, &parent);
  EXPECT_EQ(parent.distance.size(), 3u);
  // The old unit is 2 and not 21: filling the combo selected metres without writing them into the
  // settings.
  EXPECT_EQ(parent.distance.front(), (std::pair<long, long>{2, 23}));
  EXPECT_TRUE(parent.angle.empty());
  // A unit without an entry selects the fallback and does not leave 23 selected.
  combo.SetLong(99);
  EXPECT_EQ(combo.GetCurrentSelection(), 21u);
}

TEST_F(UnitComboBoxTest, AScreenshotOfAnAngleUnitCombo) {
  NotifyTree parent;
  CNvxUnitSettingsAngle settings;
  CNvxUnitSettingsAngle::CUnitAngleComboBox combo(&settings);
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 230, 36}, &parent, 7));
  settings.InitializeUnitAngleComboBox(combo, nullptr);
  parent.top()->show();
  const QImage shot = parent.top()->grab().toImage();
  // The picture is only saved for viewing and not compared with another one; the text of the
  // selected entry below is the actual check.
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("nvx-unit-angle-combo.png"))));
  EXPECT_EQ(qobject_cast<QComboBox*>(combo.widget())->currentText(), "Grad [ grad ]");
}

}  // namespace
