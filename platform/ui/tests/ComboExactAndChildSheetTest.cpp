// Exact combo-box exchange and sheets that live as modeless child windows.

#include "platform/ui/DataExchange.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

TEST(DataExchange, ExactComboStringSelectsOnlyTheEqualItem) {
  QComboBox combo;
  combo.addItems({"CRLF", "CR", "ETX"});
  ControlMap controls;
  controls.add(1031, &combo);
  const struct {
    std::string member;
    // The index expected after writing, -1 for no selection. "CR" must not stop at "CRLF", which
    // merely begins with it; "crlf" matches because case is ignored; "C" is only a prefix.
    int selected;
  } cases[] = {{"CR", 1}, {"crlf", 0}, {"C", -1}, {"", -1}, {"ETX", 2}};
  // The combo box is shared by the cases, so "C" also shows that a text without a match clears the
  // selection "crlf" left behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    std::string member = c.member;
    DataExchange write(controls, false);
    DDX_CBStringExact(write, 1031, member);
    EXPECT_EQ(combo.currentIndex(), c.selected);
    // Reading with nothing selected must leave the member alone, which this marker makes visible.
    // After "crlf" the member comes back as the item's own "CRLF".
    member = "kept";
    DataExchange read(controls, true);
    DDX_CBStringExact(read, 1031, member);
    EXPECT_EQ(member, c.selected < 0 ? std::string("kept") : combo.itemText(c.selected).toStdString());
  }
}

class CountingPage : public PropertyPage {
 public:
  int inits = 0;
  int confirms = 0;
  void OnOK() override { ++confirms; }

 protected:
  bool OnInitDialog() override {
    ++inits;
    return PropertyPage::OnInitDialog();
  }
};

TEST(PropertySheet, CreateMakesAModelessChildWithoutItsOwnButtons) {
  QWidget owner;
  auto* layout = new QVBoxLayout(&owner);
  auto* place = new QWidget(&owner);
  layout->addWidget(place);
  // Declared outside the block so that it outlives the sheet. It must end up without a parent,
  // since a Qt parent deletes its children and this page is on the stack.
  CountingPage page;
  {
    PropertySheet sheet;
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(place));
    // A child widget counts as visible only once its ancestors are shown.
    owner.show();
    EXPECT_EQ(sheet.parentWidget(), place);
    EXPECT_FALSE(sheet.isWindow());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(sheet.findChild<QDialogButtonBox*>()->isVisible());
    EXPECT_EQ(page.inits, 1);
    EXPECT_TRUE(page.IsWindowCreated());
    EXPECT_EQ(sheet.GetActivePage(), &page);
    page.OnOK();
    EXPECT_EQ(page.confirms, 1);
  }
  EXPECT_FALSE(page.IsWindowCreated()) << "the sheet going throws the page's window away";
  EXPECT_EQ(page.parent(), nullptr);
}

}  // namespace
