/*
 * Runs property sheets modally and checks when their pages are built, filled, read and confirmed.
 * Each page of the first fixture writes its framework calls into one shared log, and the tests
 * compare that log after every action, so the order of calls across pages is checked along with
 * the results. Because DoModal blocks, the actions are queued on a zero timer beforehand and run
 * inside the sheet's own event loop. The last test covers a page with a required field and two
 * child dialogs that take turns in one place.
 */
#include "maker/uxk002/DialogEx.h"
#include "maker/uxk002/PropertyPageEx.h"
#include "maker/uxk002/PropertySheetEx.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using platform::ui::DataExchange;
using Events = std::vector<std::string>;

constexpr int kValueEdit = 1000;

// A page with one number from 1 to 10, logging the framework's calls.
class NumberPage : public CPropertyPageEx {
 public:
  // The log is kept by reference so that several pages can write into one list; it has to outlive
  // the page.
  NumberPage(std::string name, Events& events) : name_(std::move(name)), events_(events) {
    SetCaption(QString::fromStdString(name_));
  }
  // The number the exchange copies to the edit and back. It belongs to the page object, so it
  // survives from one run of the sheet to the next.
  int value = 5;
  // Looks the control up on each call, because the page is initialised again every time the sheet
  // is shown and a kept pointer could be out of date.
  QLineEdit* edit() const { return qobject_cast<QLineEdit*>(GetDlgItem(kValueEdit)); }

  bool OnSetActive() override {
    log("active");
    return CPropertyPageEx::OnSetActive();
  }
  // Logs before calling the base class, so the read that leaving the page sets off appears after
  // the entry: "A:kill", then "A:read".
  bool OnKillActive() override {
    log("kill");
    return CPropertyPageEx::OnKillActive();
  }
  void OnOK() override { log("ok"); }

 protected:
  void BuildTemplate() override {
    auto* layout = new QVBoxLayout(TemplateArea());
    auto* edit = new QLineEdit(TemplateArea());
    layout->addWidget(edit);
    SetControl(kValueEdit, edit);
  }
  bool OnInitDialog() override {
    log("init");
    return CPropertyPageEx::OnInitDialog();
  }
  void DoDataExchange(DataExchange& dx) override {
    // The flag is true when the controls are read into value and false when value is written to
    // them.
    log(dx.m_bSaveAndValidate ? "read" : "write");
    DDX_Text(dx, kValueEdit, value);
    // Has to follow DDX_Text, since it checks the number that call has just read. A number outside
    // 1 to 10 fails the exchange, and the page then stays in front.
    DDV_MinMaxInt(dx, value, 1, 10);
  }

 private:
  void log(const std::string& what) { events_.push_back(name_ + ":" + what); }
  std::string name_;
  Events& events_;
};

// The order of the members matters. The log comes before the pages that refer to it, and the pages
// before the sheet that is given their addresses; destruction runs in reverse, so nothing is left
// pointing at a destroyed object.
class TwoPageSheet : public ::testing::Test {
 protected:
  Events events;
  NumberPage first{"A", events};
  NumberPage second{"B", events};
  CPropertySheetEx sheet{QStringLiteral("Sheet"), nullptr, 0};
  platform::prompt::ScriptedPrompt prompt;

  void SetUp() override {
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.RemoveApplyButton(true);
  }
  // Runs the sheet modally; script acts on the shown sheet and must end it.
  int run(const std::function<void()>& script) {
    // Queued before DoModal blocks and run once the sheet's event loop turns. Capturing by
    // reference works because this function does not return until the loop has ended.
    QTimer::singleShot(0, [&] {
      script();
      // An ASSERT that fails in the script returns from the script alone. Without this fallback
      // the sheet would stay open and the test would hang instead of failing.
      if (sheet.isVisible()) {
        ADD_FAILURE() << "the script left the sheet open";
        sheet.EndDialog(platform::ui::IDCANCEL);
      }
    });
    return sheet.DoModal();
  }
  // Empties the log as it returns it, so each expectation covers just the calls made since the
  // last one.
  Events take() { return std::exchange(events, {}); }
};

TEST_F(TwoPageSheet, RunsThePageLifecycle) {
  int result = run([&] {
    // Nothing from page B yet: a page is initialised when it first comes to the front.
    EXPECT_EQ(take(), (Events{"A:init", "A:write", "A:active"}));
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    EXPECT_FALSE(sheet.HelpButton()->isVisible());
    EXPECT_TRUE(sheet.OkButton()->isVisible());
    EXPECT_EQ(first.edit()->text(), "5");

    // A number out of range keeps the page in front, with the framework's message.
    first.edit()->setText("42");
    sheet.GetTabControl()->setCurrentIndex(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The tab bar had already moved to the second tab when the page refused, so it must be put
    // back to agree with the sheet's active index.
    EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 0);
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, "Please enter an integer between 1 and 10.");
    EXPECT_EQ(take(), (Events{"A:kill", "A:read"}));

    first.edit()->setText("7");
    sheet.GetTabControl()->setCurrentIndex(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(first.value, 7);
    // Page A is read before B is initialised, so B could already rely on the 7 stored in
    // first.value.
    EXPECT_EQ(take(), (Events{"A:kill", "A:read", "B:init", "B:write", "B:active"}));

    // Hiding the page in front brings the other one; shown again, it is back at its place.
    sheet.HidePage(1, true);
    EXPECT_EQ(sheet.GetTabControl()->count(), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // A is written again but not initialised again, because its window still exists. B logs no
    // "kill", so hiding a page does not validate it.
    EXPECT_EQ(take(), (Events{"A:active", "A:write"}));
    sheet.HidePage(&second, false);
    ASSERT_EQ(sheet.GetTabControl()->count(), 2);
    EXPECT_EQ(sheet.GetTabControl()->tabText(1), "B");
    EXPECT_EQ(sheet.GetTabControl()->tabText(0), "A");

    first.edit()->setText("3");
    sheet.OkButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(first.value, 3);
  // Only the page in front is validated, but both pages were opened in this run, so both are
  // confirmed, in sheet order.
  EXPECT_EQ(take(), (Events{"A:kill", "A:read", "A:ok", "B:ok"}));
}

TEST_F(TwoPageSheet, InitialisesThePagesAgainEachTimeItIsShown) {
  EXPECT_EQ(run([&] { sheet.OkButton()->click(); }), platform::ui::IDOK);
  // A page never shown in a run is neither read nor confirmed.
  EXPECT_EQ(take(), (Events{"A:init", "A:write", "A:active", "A:kill", "A:read", "A:ok"}));
  // Changed between two runs. The second run must show 9, which proves that the edit is filled
  // from value again and keeps nothing from the first run.
  first.value = 9;
  int result = run([&] {
    EXPECT_EQ(take(), (Events{"A:init", "A:write", "A:active"}));
    EXPECT_EQ(first.edit()->text(), "9");
    first.edit()->setText("0");
    sheet.OkButton()->click();  // refused: the page stays open
    EXPECT_TRUE(sheet.isVisible());
    sheet.reject();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
  // The entries come from the refused OK alone. Cancelling reads no page and confirms none.
  EXPECT_EQ(take(), (Events{"A:kill", "A:read"}));
}

// A page with a required name (at most 8 characters) that decides the sheet's OK button.
class NamePage : public CPropertyPageEx {
 public:
  // The children are members, so the page destroys them. If they kept a Qt parent, that parent
  // would delete them as well when its window goes.
  CDialogEx childEdit;
  CDialogEx childList;

 protected:
  void BuildTemplate() override {
    auto* layout = new QVBoxLayout(TemplateArea());
    auto* name = new QLineEdit(QStringLiteral("first"), TemplateArea());
    auto* place = new QLabel(TemplateArea());
    layout->addWidget(name);
    layout->addWidget(place);
    SetControl(1013, name);
    SetControl(1020, place);
  }
  // Label 1020 is named as the place before the children are added for it. The masked field is
  // added after the base call, and EnableOkButton comes last so that it judges the finished page:
  // "first" has five of the eight characters allowed.
  bool OnInitDialog() override {
    ExchangeItem(1020);
    AddChild(&childEdit, 144);
    AddChild(&childList, 145);
    bool result = CPropertyPageEx::OnInitDialog();
    AddPicEdit(1013, "XXXXXXXX", 0);
    EnableOkButton();
    return result;
  }
};

TEST(PropertyPageEx, RequiredFieldsAndChildDialogs) {
  NamePage page;
  CPropertySheetEx sheet(QStringLiteral("Attribute"), nullptr, 0);
  sheet.AddPage(&page);
  QTimer::singleShot(0, [&] {
    CPicEdit* name = page.PicEdit(1013);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "first");  // the edit it replaced kept its text
    EXPECT_EQ(page.GetDlgItem(1013), name);
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
    name->clear();
    // Clearing the text updates the button at once. A change of the rule through AllowEmptyField
    // is followed by an explicit EnableOkButton.
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    page.AllowEmptyField(1013, true);
    page.EnableOkButton();
    EXPECT_TRUE(sheet.OkButton()->isEnabled());

    EXPECT_EQ(page.CurrentChild(), &page.childEdit);
    // Children are counted from 0 in the order they were added, so 1 is childList, and 2 is
    // refused because there are just two.
    EXPECT_TRUE(page.Switch(1));
    EXPECT_EQ(page.CurrentChild(), &page.childList);
    EXPECT_FALSE(page.childEdit.isVisible());
    EXPECT_TRUE(page.childList.isVisible());
    EXPECT_EQ(page.childList.GetHost(), &page);
    EXPECT_FALSE(page.Switch(2));
    sheet.reject();
  });
  EXPECT_EQ(sheet.DoModal(), platform::ui::IDCANCEL);
  // The children belong to the page, not to the window that was thrown away.
  EXPECT_EQ(page.childEdit.parent(), nullptr);
}

}  // namespace
