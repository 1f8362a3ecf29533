/*
 * Runs the attribute sheet modally against a small model and checks what it shows, what it asks
 * and what it stores. Each test that opens a sheet first gives the current attribute a state, then
 * works the pages' controls inside the modal run, and reads the manager again after OK where the
 * stored result matters. The fixture's prompt recorder supplies queued answers and keeps the
 * messages shown. Choices are compared with texts taken from the model, so the tests do not spell
 * out the wording of types and regions.
 */
#include "codelist/library/dialogs/AttributeTexts.h"
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/ListBoxEditorEx.h"
#include "codelist/library/dialogs/PPAttributeGeneral.h"
#include "codelist/library/dialogs/PPAttributeValue.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/model/tests/ModelFixture.h"
#include "DialogRun.h"
#include "platform/ui/FrameworkTexts.h"
#include "tools/testsupport/CommaLocale.h"

#include <QComboBox>
#include <clocale>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace kdrtest;

// Stands between the items of a stored value list; the range from 1 to 10 is "1", this character,
// then "10".
const std::string kSep = "\x01";

class AttributeSheetTest : public ModelTest {
 protected:
  std::unique_ptr<CCLObjectManager> manager = makeManager();
  std::unique_ptr<kdr::AttributeTexts> texts;

  // The model is filled before the texts are built from it.
  void SetUp() override {
    buildRoads(*manager, false);
    texts = std::make_unique<kdr::AttributeTexts>(*manager);
  }
  // Gives the current attribute X its type, region, values and default.
  void store(const std::string& type, const std::string& region, const std::string& values,
             const std::string& defaultValue) {
    // The name and the attribute's present type are handed back as they are, so only the last four
    // entries change.
    CCLObjectManager::StringArray row{"X", manager->GetCurrentAttributeType(), type, region, values, defaultValue};
    manager->UpdateCurrentAttributeItem(row);
  }
  // Only moves the selection; the tests then call the page's OnSelChange method themselves. A text
  // the box does not list gives index -1, which clears the selection.
  static void choose(QComboBox* box, const std::string& text) {
    box->setCurrentIndex(box->findText(kdr::widgetText(text)));
  }
  static std::vector<std::string> items(QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(kdr::engineText(box->itemText(i)));
    return out;
  }
  // Null if the control is missing or is not a CPicEdit. It is called inside the modal run, once
  // the page has its controls.
  CPicEdit* nameEdit(CPSAttribute& sheet) {
    return qobject_cast<CPicEdit*>(sheet.GeneralPage()->GetDlgItem(CPPAttributeGeneral::IDC_NAME));
  }
};

// The attribute's own name is no clash, so "x" is accepted for X. "Y" and "z" meet other
// attributes of the code when case is ignored, "W" is free, and an empty name is refused.
TEST_F(AttributeSheetTest, NamesMustDifferFromTheCodesOtherAttributesInAnyCase) {
  CPSAttribute sheet(*manager, 0, nullptr);
  kdrtest::runModal(sheet, [&] {
    EXPECT_EQ(sheet.windowTitle(), "Attribute");
    CPicEdit* name = nameEdit(sheet);
    ASSERT_NE(name, nullptr);
    const struct {
      const char* text;
      bool ok;
    } cases[] = {{"x", true}, {"Y", false}, {"z", false}, {"W", true}, {"", false}};
    for (const auto& c : cases) {
      name->setText(QString::fromLatin1(c.text));
      // Called directly so that the state of OK is worked out for each name, whatever signals
      // setText sends.
      sheet.GeneralPage()->OnChangeName();
      EXPECT_EQ(sheet.OkButton()->isEnabled(), c.ok) << c.text;
    }
    sheet.EndDialog(platform::ui::IDCANCEL);
  });

  // An attribute with an empty name counts as a new one: the title changes and OK stays off until
  // a name is entered.
  manager->AddAttribute("");
  manager->SetCurrentAttribute("");
  CPSAttribute fresh(*manager, 0, nullptr);
  kdrtest::runModal(fresh, [&] {
    EXPECT_EQ(fresh.windowTitle(), "New Attribute");
    EXPECT_FALSE(fresh.OkButton()->isEnabled());
    nameEdit(fresh)->setText("Height");
    fresh.GeneralPage()->OnChangeName();
    EXPECT_TRUE(fresh.OkButton()->isEnabled());
    fresh.OkButton()->click();
  });
  EXPECT_EQ(manager->GetCurrentAttribute(), "Height");
}

// Changing a real attribute with a range to the character type must ask first, because characters
// have no range. Cancel has to restore the type, region and values together; OK drops the range
// and the default and hides the value page.
TEST_F(AttributeSheetTest, CharacterDropsRangeAfterTheWarningAndCancelKeepsEverything) {
  store(texts->real, texts->range, "1" + kSep + "10", "5");
  CPSAttribute sheet(*manager, 0, nullptr);
  const int result = kdrtest::runModal(sheet, [&] {
    CPPAttributeGeneral& general = *sheet.GeneralPage();
    // A real attribute offers three regions, while the character type below offers two.
    EXPECT_EQ(items(general.ValueRegionCombo()).size(), 3u);
    EXPECT_FALSE(sheet.IsPageHidden(1));
    // Queued before the change, since the question is put while OnSelChangeValueType is running.
    prompt_.queue(platform::prompt::Answer::Cancel);
    choose(general.ValueTypeCombo(), texts->character);
    general.OnSelChangeValueType();
    ASSERT_EQ(prompt_.shown().size(), 1u);
    EXPECT_EQ(prompt_.shown()[0].name, "KDR_ChangeValueTypeWarning");
    EXPECT_EQ(prompt_.shown()[0].text, "Will delete \n range and the default value!");
    // The combo had already moved to the character type, so this shows that Cancel moves it back.
    EXPECT_EQ(kdr::engineText(general.ValueTypeCombo()->currentText()), texts->real);
    EXPECT_EQ(sheet.GetCurrValueRegion(), texts->range);
    CPSAttribute::StringArray list;
    sheet.GetCurrValueList(list);
    EXPECT_EQ(list, (CPSAttribute::StringArray{"1", "10"}));

    prompt_.queue(platform::prompt::Answer::Ok);
    choose(general.ValueTypeCombo(), texts->character);
    general.OnSelChangeValueType();
    EXPECT_EQ(items(general.ValueRegionCombo()), (std::vector<std::string>{texts->none, texts->choiceList}));
    EXPECT_EQ(sheet.GetCurrValueRegion(), texts->none);
    EXPECT_EQ(sheet.GetCurrDefaultValue(), texts->noneText);
    EXPECT_TRUE(sheet.IsPageHidden(1));
    kdrtest::saveShot(sheet, "attribute-general.png");
    sheet.OkButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(manager->GetCurrentAttributeValueType(), texts->character);
  EXPECT_EQ(manager->GetCurrentValueList(), "");
}

// With region none there are no values to lose, so moving to a choice list asks nothing and just
// brings the value page into view.
TEST_F(AttributeSheetTest, LeavingNoneNeverAsks) {
  store(texts->integer, texts->none, "", texts->noneText);
  CPSAttribute sheet(*manager, 0, nullptr);
  kdrtest::runModal(sheet, [&] {
    CPPAttributeGeneral& general = *sheet.GeneralPage();
    choose(general.ValueRegionCombo(), texts->choiceList);
    general.OnSelChangeValueRegion();
    EXPECT_TRUE(prompt_.shown().empty());
    EXPECT_EQ(sheet.GetCurrValueRegion(), texts->choiceList);
    EXPECT_FALSE(sheet.IsPageHidden(1));
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
}

// The sheet opens straight on the value page. A range typed as 10 to 1 is accepted with a message
// and stored as 1 to 10.
TEST_F(AttributeSheetTest, ReversedRangeIsReportedAndStoredInOrder) {
  store(texts->integer, texts->range, "", texts->noneText);
  CPSAttribute sheet(*manager, 1, nullptr);
  const int result = kdrtest::runModal(sheet, [&] {
    CDlgValueRange& range = sheet.ValuePage()->Range();
    ASSERT_NE(range.FromEdit(), nullptr);
    // The Add button is of no use to a range, so it must not show here.
    EXPECT_FALSE(sheet.ValuePage()->GetDlgItem(CPPAttributeValue::IDC_ADD)->isVisible());
    range.FromEdit()->setText("10");
    range.ToEdit()->setText("1");
    sheet.OkButton()->click();
    // The edits keep the order typed; only the stored list is swapped.
    EXPECT_EQ(range.FromEdit()->text(), "10");
    EXPECT_EQ(range.ToEdit()->text(), "1");
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  ASSERT_EQ(prompt_.shownIds().size(), 1u);
  EXPECT_EQ(prompt_.shownIds()[0], 61455u);
  EXPECT_EQ(prompt_.shown()[0].text, "范围 [10; 1] 是无效的, 请用 [1; 10] 。");
  EXPECT_EQ(prompt_.shown()[0].caption, "Invalidation range");
  EXPECT_EQ(manager->GetCurrentValueList(), "1" + kSep + "10");
}

TEST_F(AttributeSheetTest, BoundsAreComparedWithoutTheLocale) {
  testsupport::ScopedCommaLocale locale;
  if (!locale.loaded()) GTEST_SKIP() << "no German locale can be made here";
  // Makes sure the comma really is the decimal sign now, or the test would prove nothing.
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  store(texts->real, texts->range, "", texts->noneText);
  CPSAttribute sheet(*manager, 1, nullptr);
  kdrtest::runModal(sheet, [&] {
    CDlgValueRange& range = sheet.ValuePage()->Range();
    range.FromEdit()->setText("1.5");
    range.ToEdit()->setText("1.25");  // read by the locale both would be 1
    sheet.OkButton()->click();
  });
  // 1.5 is greater than 1.25, so the message about a reversed range shows that the fractions were
  // read.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61455});
  EXPECT_EQ(manager->GetCurrentValueList(), "1.25" + kSep + "1.5");
}

// Entries are trimmed and blank ones dropped before duplicates merge. Reals are also rewritten in
// short form, so "1.50" and "1.5" give one "1.5", and "10.0" gives "10". Integers compare by value
// but keep the first spelling: "07" then "7" leaves "07". Characters compare with case, so "a" and
// "A" both stay.
TEST_F(AttributeSheetTest, EqualNumbersAndBlankEntriesMergeInAChoiceList) {
  const struct {
    std::string type;
    std::vector<const char*> entries;
    std::string stored;
  } cases[] = {
      {texts->real, {"1.50", "1.5", " 2.500 ", "", "10.0"}, "1.5" + kSep + "2.5" + kSep + "10"},
      {texts->integer, {"07", "7", " 8", "8 "}, "07" + kSep + "8"},
      {texts->character, {"a", " a", "A", "  "}, "a" + kSep + "A"},
  };
  for (const auto& c : cases) {
    store(c.type, texts->choiceList, "", texts->noneText);
    CPSAttribute sheet(*manager, 1, nullptr);
    kdrtest::runModal(sheet, [&] {
      QListWidget* list = sheet.ValuePage()->Choicelist().Editor()->GetListBox();
      ASSERT_NE(list, nullptr);
      // Put straight into the list box, so it is the sheet's OK that has to clean the entries up.
      for (const char* entry : c.entries) list->addItem(QString::fromLatin1(entry));
      sheet.OkButton()->click();
    });
    EXPECT_EQ(manager->GetCurrentValueList(), c.stored) << c.type;
  }
}

// The check happens on opening: with a range of 1 to 10, a stored default of 12 already shows as
// none, while 7 is kept.
TEST_F(AttributeSheetTest, DefaultOutsideTheRangeBecomesNone) {
  store(texts->integer, texts->range, "1" + kSep + "10", "12");
  CPSAttribute sheet(*manager, 0, nullptr);
  kdrtest::runModal(sheet, [&] {
    CPicEdit* edit = sheet.GeneralPage()->DefaultEdit().Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(kdr::engineText(edit->text()), texts->noneText);
    EXPECT_EQ(sheet.GetCurrDefaultValue(), texts->noneText);
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
  store(texts->integer, texts->range, "1" + kSep + "10", "7");
  CPSAttribute inside(*manager, 0, nullptr);
  kdrtest::runModal(inside, [&] {
    EXPECT_EQ(inside.GeneralPage()->DefaultEdit().Edit()->text(), "7");
    inside.EndDialog(platform::ui::IDCANCEL);
  });
}

// A key that would push the number above the upper bound is dropped at once. A number below the
// lower bound has to be let in, because more digits may follow, so it is judged only on OK.
TEST_F(AttributeSheetTest, ADefaultTypedAfterTheRangeStaysInsideItOrIsRefusedWithTheRangeMessage) {
  // The range is typed on the value page, then the default on the general page, then OK.
  const struct {
    // Appears in failure messages to tell which row went wrong.
    const char* name;
    bool real;
    const char* from;
    const char* to;
    const char* typed;
    const char* shown;    // what the edit holds after typing
    const char* stored;   // nullptr: refused, the sheet stays open
    std::string message;  // the refusal's text
  } cases[] = {
      {"above the range: its last key is refused", false, "1", "30", "45", "4", "4", ""},
      {"inside", false, "1", "30", "30", "30", "30", ""},
      {"below a range above ten", false, "10", "30", "5", "5", nullptr, platform::ui::texts::integerRange(10, 30)},
      {"a sign alone", false, "-5", "5", "-", "-", nullptr, platform::ui::texts::integerRange(-5, 5)},
      {"real above the range", true, "1.5", "2.5", "3", "", "", ""},
      {"real inside", true, "1.5", "2.5", "2.25", "2.25", "2.25", ""},
      {"real too small", true, "1.5", "2.5", "1", "1", nullptr, platform::ui::texts::realRange(1.5, 2.5)},
  };
  for (const auto& c : cases) {
    store(c.real ? texts->real : texts->integer, texts->range, "", texts->noneText);
    // The recorder is shared by all rows, so an earlier refusal must not count towards this one.
    prompt_.clear();
    CPSAttribute sheet(*manager, 1, nullptr);
    const int result = kdrtest::runModal(sheet, [&] {
      CDlgValueRange& range = sheet.ValuePage()->Range();
      range.FromEdit()->setText(c.from);
      range.ToEdit()->setText(c.to);
      // Leaving the value page must succeed, and the default edit must then follow the bounds just
      // typed.
      ASSERT_TRUE(sheet.SetActivePage(0));
      CPicEdit* edit = sheet.GeneralPage()->DefaultEdit().Edit();
      edit->setFocus();
      edit->clear();
      // Typed key by key, since the filter works on single keys. With a range of 1 to 30, "45"
      // keeps its 4 and loses the 5. With 1.5 to 2.5, the "3" is lost and the edit stays empty.
      kdrtest::typeText(edit, QString::fromLatin1(c.typed));
      EXPECT_EQ(edit->text(), c.shown) << c.name;
      sheet.OkButton()->click();
      // After a refusal the sheet is still running, so the test has to end it itself for runModal
      // to return.
      if (c.stored == nullptr) {
        EXPECT_TRUE(sheet.isVisible()) << c.name << ": the sheet stays open";
        EXPECT_EQ(sheet.GetActivePage(), sheet.GeneralPage()) << c.name;
        sheet.EndDialog(platform::ui::IDCANCEL);
      }
    });
    const std::string none = texts->noneText;
    if (c.stored == nullptr) {
      EXPECT_EQ(result, platform::ui::IDCANCEL) << c.name;
      ASSERT_EQ(prompt_.shown().size(), 1u) << c.name;
      EXPECT_EQ(prompt_.shown()[0].text, c.message) << c.name;
      EXPECT_EQ(manager->GetCurrentDefaultValue(), none) << c.name;
    } else {
      EXPECT_EQ(result, platform::ui::IDOK) << c.name;
      EXPECT_TRUE(prompt_.shown().empty()) << c.name;
      // An empty expected text stands for the none text, which is what an empty edit stores.
      EXPECT_EQ(manager->GetCurrentDefaultValue(), *c.stored ? std::string(c.stored) : none) << c.name;
      EXPECT_EQ(manager->GetCurrentValueList(), std::string(c.from) + kSep + c.to) << c.name;
    }
  }
}

// C is not one of A and B, so the box falls back to its first entry, the none text, which stands
// ahead of the values.
TEST_F(AttributeSheetTest, ChoiceListDefaultNotAmongTheValuesBecomesNone) {
  store(texts->character, texts->choiceList, "A" + kSep + "B", "C");
  CPSAttribute sheet(*manager, 0, nullptr);
  kdrtest::runModal(sheet, [&] {
    QComboBox* box = sheet.GeneralPage()->DefaultCombo().Combo();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(items(box), (std::vector<std::string>{texts->noneText, "A", "B"}));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(sheet.GetCurrDefaultValue(), texts->noneText);
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
}

// An empty text splits into no items rather than one empty item, and a separator at the end adds
// none. Joining puts separators only between items.
TEST_F(AttributeSheetTest, ValueItemsSplitAtTheSeparator) {
  EXPECT_EQ(CPSAttribute::SplitValues("a" + kSep + "b"), (CPSAttribute::StringArray{"a", "b"}));
  EXPECT_EQ(CPSAttribute::SplitValues(""), CPSAttribute::StringArray{});
  EXPECT_EQ(CPSAttribute::SplitValues("a" + kSep), (CPSAttribute::StringArray{"a"}));
  EXPECT_EQ(CPSAttribute::JoinValues({"a", "b"}), "a" + kSep + "b");
}

}  // namespace
