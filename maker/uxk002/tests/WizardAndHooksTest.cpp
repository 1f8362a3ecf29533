// The sheet's wizard mode, the custom file dialog's hooks around its own controls, and the
// tool tip hidden by a null text.
#include "maker/uxk002/CustomFileDialog.h"
#include "maker/uxk002/PropertyPageEx.h"
#include "maker/uxk002/PropertySheetEx.h"
#include "maker/uxk002/ToolTipWnd.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Handed to EndDialog by the page itself, so DoModal returning it shows that the page's own call
// ended the sheet.
constexpr int kBackOnFirstPage = 678;

// A wizard page that sets its buttons when it comes to the front and answers Back, Next
// and Finish as its test tells it.
class StepPage : public CPropertyPageEx {
 public:
  // The log is kept by reference: the pages of a test write to one list, which shows the order of
  // calls across pages, and it must outlive them.
  StepPage(unsigned templateId, unsigned buttons, std::vector<std::string>& log)
      : CPropertyPageEx(templateId), buttons_(buttons), log_(log) {}
  // As the tests use them, 0 moves to the neighbouring page, -1 stays, and another number is the
  // template id of the page to go to, such as 101.
  int backAnswer = 0;
  int nextAnswer = 0;
  bool finishAnswer = true;
  bool endOnBack = false;

  // The buttons are set anew at each activation, so a test's own SetWizardButtons call holds only
  // until another page comes to the front.
  bool OnSetActive() override {
    log_.push_back("active " + std::to_string(templateId()));
    static_cast<CPropertySheetEx*>(Sheet())->SetWizardButtons(buttons_);
    return CPropertyPageEx::OnSetActive();
  }
  int OnWizardBack() override {
    log_.push_back("back " + std::to_string(templateId()));
    // Ends the sheet from inside the hook; the answer is still returned to the sheet afterwards.
    if (endOnBack) Sheet()->EndDialog(kBackOnFirstPage);
    return backAnswer;
  }
  int OnWizardNext() override {
    log_.push_back("next " + std::to_string(templateId()));
    return nextAnswer;
  }
  bool OnWizardFinish() override {
    log_.push_back("finish " + std::to_string(templateId()));
    return finishAnswer;
  }

 protected:
  // The page needs no controls; the layout belongs to the template area given as its parent.
  void BuildTemplate() override { new QVBoxLayout(TemplateArea()); }

 private:
  unsigned buttons_;
  std::vector<std::string>& log_;
};

class Wizard : public testing::Test {
 protected:
  // The order of adding fixes the indexes: templates 101, 102 and 103 become pages 0, 1 and 2.
  void SetUp() override {
    for (StepPage* page : {&first, &second, &third}) sheet.AddPage(page);
    sheet.SetWizardMode();
  }
  QPushButton* button(int id) const { return qobject_cast<QPushButton*>(sheet.GetDlgItem(id)); }
  // DoModal blocks in its own event loop, so the script is queued first with a zero timer and runs
  // once that loop turns. The captured references stay valid because run returns only after
  // DoModal does. A script that forgets to close the sheet fails the test and cancels it, instead
  // of hanging the run.
  int run(const std::function<void()>& script) {
    QTimer::singleShot(0, [&] {
      script();
      if (sheet.isVisible()) {
        ADD_FAILURE() << "the script left the wizard open";
        sheet.EndDialog(platform::ui::IDCANCEL);
      }
    });
    return sheet.DoModal();
  }

  // Declared before the pages because they bind to it on construction. Members are destroyed in
  // reverse, so the sheet goes before its pages and the pages before the log.
  std::vector<std::string> log;
  // Each page shows another button state: the first has Back enabled although no page precedes it,
  // so its OnWizardBack can be reached; the second leaves Next grey; the third shows Finish,
  // greyed, in place of Next.
  StepPage first{101, CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_NEXT, log};
  StepPage second{102, CPropertySheetEx::PSWIZB_BACK, log};
  StepPage third{103, CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_DISABLEDFINISH, log};
  CPropertySheetEx sheet{QStringLiteral("Input assistant"), nullptr, 0};
};

TEST_F(Wizard, ButtonsFollowThePagesAndFinishEndsWithItsId) {
  const int result = run([&] {
    EXPECT_FALSE(sheet.GetTabControl()->isVisible());
    EXPECT_FALSE(sheet.OkButton()->isVisible());
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    EXPECT_FALSE(sheet.HelpButton()->isVisible());
    EXPECT_TRUE(sheet.GetDlgItem(platform::ui::IDCANCEL)->isVisible());
    EXPECT_TRUE(button(CPropertySheetEx::ID_WIZNEXT)->isEnabled());
    EXPECT_FALSE(button(CPropertySheetEx::ID_WIZFINISH)->isVisible());
    button(CPropertySheetEx::ID_WIZNEXT)->click();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // Next greyed on the second page: neither the button nor Enter moves on.
    EXPECT_FALSE(button(CPropertySheetEx::ID_WIZNEXT)->isEnabled());
    // Calls what Enter leads to, past the button, so the sheet itself has to respect the greyed
    // Next.
    sheet.accept();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // Page 1 stays in front, so its OnSetActive does not run again and Next remains enabled for
    // the accept that follows.
    sheet.SetWizardButtons(CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_NEXT);
    sheet.accept();
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(button(CPropertySheetEx::ID_WIZFINISH)->isVisible());
    EXPECT_FALSE(button(CPropertySheetEx::ID_WIZFINISH)->isEnabled());
    EXPECT_FALSE(button(CPropertySheetEx::ID_WIZNEXT)->isVisible());
    // A false answer must leave the sheet open. The hook logs before answering, so the refused and
    // the accepted click each add a "finish 103".
    third.finishAnswer = false;
    sheet.SetWizardButtons(CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_FINISH);
    button(CPropertySheetEx::ID_WIZFINISH)->click();
    EXPECT_TRUE(sheet.isVisible());  // the page kept it open
    third.finishAnswer = true;
    button(CPropertySheetEx::ID_WIZFINISH)->click();
  });
  EXPECT_EQ(result, CPropertySheetEx::ID_WIZFINISH);
  // "next 102" appears once: the accept made while Next was grey never reached the page's hook.
  EXPECT_EQ(log, (std::vector<std::string>{"active 101", "next 101", "active 102", "next 102", "active 103",
                                           "finish 103", "finish 103"}));
}

// The path is page 0, page 1, a refused Next, page 2, then Back straight to page 0, where a second
// Back ends the sheet.
TEST_F(Wizard, BackStaysGoesToAPageOrEndsTheSheet) {
  third.backAnswer = 101;
  second.nextAnswer = -1;
  first.endOnBack = true;
  const int result = run([&] {
    button(CPropertySheetEx::ID_WIZNEXT)->click();
    // The second page enables Back alone, and click() on a disabled button does nothing, so Next
    // is enabled before it is used.
    sheet.SetWizardButtons(CPropertySheetEx::PSWIZB_BACK | CPropertySheetEx::PSWIZB_NEXT);
    button(CPropertySheetEx::ID_WIZNEXT)->click();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);  // -1 stays
    second.nextAnswer = 0;
    button(CPropertySheetEx::ID_WIZNEXT)->click();
    button(CPropertySheetEx::ID_WIZBACK)->click();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);  // straight to the page with template 101
    button(CPropertySheetEx::ID_WIZBACK)->click();
  });
  EXPECT_EQ(result, kBackOnFirstPage);
  EXPECT_EQ(log.back(), "back 101");
}

TEST_F(Wizard, CancelEndsWithCancel) {
  EXPECT_EQ(run([&] { sheet.reject(); }), platform::ui::IDCANCEL);
}

// A save dialog with one check box of its own, enabled only while the third filter is
// chosen, that refuses names until its test allows them.
class OptionDialog : public CCustomFileDialog {
 public:
  // The filter text is pairs of description and pattern, closed by a double bar. The first two
  // filters share the pattern *.tesk, so only the filter index can tell them apart.
  OptionDialog()
      : CCustomFileDialog(7001, false, nullptr, "tesk", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          "Tesk-8 Files (*.tesk)|*.tesk|Tesk-16 Files (*.tesk)|*.tesk|ASCII Files (*.txt)|*.txt||",
                          nullptr) {}
  // Null until BuildTemplate has run; afterwards the custom area owns it as its Qt parent.
  QCheckBox* option = nullptr;
  bool acceptNames = false;
  int vetoed = 0;
  // The filter index seen at each OnInitDone, so the list gives both the number of calls and the
  // starting filter.
  std::vector<int> initDone;

 protected:
  // Has to run before OnInitDone, since follow() uses the check box without a null test.
  void BuildTemplate() override {
    option = new QCheckBox(QStringLiteral("Columns"), CustomArea());
    (new QVBoxLayout(CustomArea()))->addWidget(option);
  }
  void OnInitDone() override {
    initDone.push_back(static_cast<int>(m_ofn.nFilterIndex));
    follow();
  }
  void OnTypeChange() override { follow(); }
  // The base class judges the name first, and its refusal is not counted in vetoed. A nonzero
  // answer keeps the dialog open.
  int OnFileNameOK() override {
    if (CCustomFileDialog::OnFileNameOK() != 0) return 1;
    if (acceptNames) return 0;
    ++vetoed;
    return 1;
  }

 private:
  // nFilterIndex counts from 1, so 3 is the ASCII filter.
  void follow() { option->setEnabled(m_ofn.nFilterIndex == 3); }
};

TEST(CustomFileDialogHooks, ExtraControlOnlyForTheThirdFilterAndANameVetoKeepsItOpen) {
  testsupport::TempDir folder;
  OptionDialog dialog;
  dialog.m_ofn.lpstrInitialDir = QString::fromStdString(folder.path());
  QTimer::singleShot(0, [&] {
    ASSERT_NE(dialog.option, nullptr);
    EXPECT_FALSE(dialog.option->isEnabled());
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // The combo box counts from 0, so index 2 is filter 3. Setting the index in code does not emit
    // the activated signals a user's choice would, so they are emitted by hand. The round ends on
    // 2, which GetFilterIndex later reports as 3.
    for (int index : {2, 1, 0, 2}) {
      types->setCurrentIndex(index);
      emit types->activated(index);
      emit types->textActivated(types->itemText(index));
      EXPECT_EQ(dialog.option->isEnabled(), index == 2) << index;
    }
    dialog.selectFile(QString::fromStdString(folder.file("pts.txt")));
    // This accept is refused and raises vetoed to 1; the second passes without counting.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    dialog.acceptNames = true;
    dialog.accept();
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  EXPECT_EQ(dialog.initDone, std::vector<int>{1});
  EXPECT_EQ(dialog.vetoed, 1);
  EXPECT_EQ(dialog.GetFilterIndex(), 3);
  EXPECT_EQ(dialog.GetPathName().toStdString(), folder.file("pts.txt"));
}

TEST(ToolTipWnd, ShownWithATextAndHiddenByANullText) {
  QWidget owner;
  owner.resize(200, 100);
  owner.show();
  CToolTipWnd tip;
  EXPECT_FALSE(tip.Create(nullptr));
  const QString nothing = QStringLiteral("never");
  tip.Show(&nothing, QPoint(5, 5));
  EXPECT_FALSE(tip.IsShown());  // no owner yet
  ASSERT_TRUE(tip.Create(&owner));
  const QString text = QStringLiteral("列 3: X");
  tip.Show(&text, QPoint(10, 20));
  ASSERT_NE(tip.Window(), nullptr);
  EXPECT_TRUE(tip.IsShown());
  EXPECT_TRUE(tip.Window()->isVisible());
  EXPECT_EQ(tip.Window()->text(), text);
  // The tip is placed in screen coordinates, 2 right of and 16 below the given point: (10, 20) in
  // the owner becomes (12, 36) before mapping.
  EXPECT_EQ(tip.Window()->pos(), owner.mapToGlobal(QPoint(10, 20)) + QPoint(2, 16));
  // A null text hides the tip but keeps its window, which the next Show brings back.
  tip.Show(nullptr, QPoint(10, 20));
  EXPECT_FALSE(tip.IsShown());
  EXPECT_FALSE(tip.Window()->isVisible());
  tip.Show(&text, QPoint(30, 40));
  EXPECT_TRUE(tip.IsShown());
}

}  // namespace
