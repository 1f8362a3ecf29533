/*
 * Checks what a CCLObjectManager reports about its content and its selection, and how it loads
 * code lists from a storage. Selection tests build the Roads sample, move the selection and read
 * the getters, since counts and indexes of codes and attributes refer to what is current above
 * them. Loading tests fill the fixture's storage_ script before the call that loads, because the
 * connection is made during that call. Afterwards they check which lists arrived and that no
 * storage stays attached.
 */
#include "ModelFixture.h"

#include "platform/process/Clock.h"
#include "platform/text/GbkPath.h"
#include "platform/registry/Registry.h"

#include <chrono>
#include <ctime>

namespace {

using kdrtest::ModelTest;

class ManagerSelectionTest : public ModelTest {
 protected:
  std::unique_ptr<CCLObjectManager> m_ = makeManager();
};

TEST_F(ManagerSelectionTest, ANewManagerIsEmptyAndUsesTheSharedFolder) {
  EXPECT_EQ(m_->GetCountOfCodelist(), 0u);
  EXPECT_EQ(m_->GetCountOfDeletedCodelist(), 0u);
  EXPECT_EQ(m_->GetCurrentCodelist(), "");
  EXPECT_FALSE(m_->IsCLObjectSaved());
  EXPECT_FALSE(m_->IsStorageAttached());
  EXPECT_EQ(m_->GetEnvironment().storageKind, 0);
  const auto shared = platform::registry::readString(platform::registry::Hive::LocalMachine,
                                                     "SOFTWARE\\Terrak\\Shared", "Path");
  ASSERT_TRUE(shared.has_value());
  // The ModelTest constructor wrote this registry value, so the default folder is shown to come
  // from the registry.
  EXPECT_EQ(m_->GetDatabasePath(), *shared);
  EXPECT_EQ(m_->GetDefaultNone(), "None");
  // Compares addresses: the const and the non-const getter must give the same object, not a copy.
  EXPECT_EQ(&m_->GetCLPageSetup(), &static_cast<const CCLObjectManager&>(*m_).GetCLPageSetup());
}

TEST_F(ManagerSelectionTest, LayerOnOffTurnsTheLayerViewOff) {
  writeTemplate(kdrtest::templateText("[Template_IDs]\n7=T\n[T]\nID=7\nLayerOn=0\n"));
  m_->GetDefVals().ReadTemplate(7);
  // The template setting is carried over to the environment by this call, so it must follow
  // ReadTemplate.
  m_->UpdateEnvironment();
  EXPECT_FALSE(m_->IsLayerViewEnabled());
  EXPECT_FALSE(m_->IsLayerViewPossible());
}

TEST_F(ManagerSelectionTest, DocumentTitleAndSpreadFlagReachTheExplorer) {
  // No explorer is set yet, and the call still reports success. With one set, the title arrives
  // with .crf added.
  EXPECT_TRUE(m_->SetDocumentTitle("Roads"));
  kdrtest::FakeExplorer explorer;
  CInitKDRExplorerView options(false, false);
  options.SetCKDRExplorerView(&explorer);
  m_->SetInitKDRExplorerView(options);
  EXPECT_TRUE(m_->SetDocumentTitle("Roads"));
  EXPECT_EQ(explorer.title_, "Roads.crf");
  m_->SetSpreadFlag(CCLObjectManager::SpreadAll);
  EXPECT_EQ(explorer.spreadFlag_, 1);
}

TEST_F(ManagerSelectionTest, NamesWithoutCaseButCodesAndAttributesByIndexExactly) {
  kdrtest::buildRoads(*m_, false);
  EXPECT_EQ(m_->GetCodelistIndex("ROADS"), 0u);
  EXPECT_TRUE(m_->IsCodelistAvailable("roads"));
  m_->SetCurrentCode("1002");
  std::string text = "1001a";
  m_->UpdateCurrentCode(text);
  // An index is found only by the exact text, while availability ignores case. So 1001A counts as
  // available although it has no index; attributes behave the same way below.
  EXPECT_EQ(m_->GetCodeIndex("1001A"), CCLObjectManager::kNotFound);
  EXPECT_EQ(m_->GetCodeIndex("1001a"), 1u);
  EXPECT_TRUE(m_->IsCodeAvailable("1001A"));
  m_->SetCurrentCode("1001");
  EXPECT_EQ(m_->GetAttributeIndex("x"), CCLObjectManager::kNotFound);
  EXPECT_EQ(m_->GetAttributeIndex("X"), 0u);
  EXPECT_TRUE(m_->IsAttributeAvailable("x"));
}

TEST_F(ManagerSelectionTest, CodeCountsAndPositionsBelongToTheCurrentLayer) {
  kdrtest::buildRoads(*m_, false);
  EXPECT_EQ(m_->GetCountOfCode(), 2u);
  EXPECT_EQ(m_->GetCode(1), "1002");
  // A position past the end gives an empty text, not an exception.
  EXPECT_EQ(m_->GetCode(2), "");
  // The string overload looks for the layer holding a code, and finds L2 while L1 is current. The
  // explicit std::string here and the 1u below choose between the two overloads.
  EXPECT_EQ(m_->GetLayer(std::string("2001")), "L2");
  EXPECT_EQ(kdrtest::thrownId([&] { m_->GetLayer(std::string("9999")); }), 190);
  m_->SetCurrentLayer("l2");
  EXPECT_EQ(m_->GetCountOfCode(), 1u);
  EXPECT_EQ(m_->GetCountOfLayer(), 2u);
  EXPECT_EQ(m_->GetLayer(1u), "L2");
}

TEST_F(ManagerSelectionTest, AnUnknownCodeListLeavesTheLowerLevels) {
  kdrtest::buildRoads(*m_, false);
  // An unknown name empties only the list level of the selection. Layer, code and attribute keep
  // their old names, so they can be set while no list is current.
  m_->SetCurrentCodelist("Nowhere");
  EXPECT_EQ(m_->GetCurrentCodelist(), "");
  EXPECT_EQ(m_->GetCurrentLayer(), "L1");
  EXPECT_EQ(m_->GetCurrentCode(), "1001");
  EXPECT_EQ(m_->GetCurrentAttribute(), "X");
}

TEST_F(ManagerSelectionTest, PutAsideAndRestoreBringBackEveryLevel) {
  kdrtest::buildRoads(*m_, false);
  m_->SaveCurrentCLObject();
  EXPECT_TRUE(m_->IsCLObjectSaved());
  EXPECT_EQ(m_->GetCurrentCodelist(), "");
  m_->RestoreCurrentCLObject();
  EXPECT_FALSE(m_->IsCLObjectSaved());
  EXPECT_EQ(m_->GetCurrentCodelist(), "Roads");
  EXPECT_EQ(m_->GetCurrentAttribute(), "X");
  // The first restore used up what was put aside, so a second one empties the selection.
  m_->RestoreCurrentCLObject();
  EXPECT_EQ(m_->GetCurrentCodelist(), "");
  EXPECT_EQ(m_->GetCurrentAttribute(), "");
}

TEST_F(ManagerSelectionTest, DatesShowOnTheTwelveHourClockOrNowForZero) {
  // Dates are shown in local time, so the zone is fixed before any date is read.
  kdrtest::ScopedTimeZone utc("UTC0");
  platform::process::ManualClock clock(std::chrono::system_clock::from_time_t(1700000000));
  platform::process::ScopedClock scoped(clock);
  m_->AddCodelist("Roads");
  m_->SetCurrentCodelist("Roads");
  // 2009-05-07 15:12 local time.
  ::CLObjectManagerTestAccess::codelist(*m_, 0)->SetDate(54958.0 + (15 * 60 + 12) / 1440.0);
  // The fraction of the date is the time of day: 15 * 60 + 12 = 912 of 1440 minutes is 15:12,
  // shown as 03:12 with no mark for the afternoon.
  EXPECT_EQ(m_->GetCurrentCodelistDate(), "05-07-09 03:12");
  std::vector<std::string> row;
  m_->GetCodelistItem(0, row);
  EXPECT_EQ(row, (std::vector<std::string>{"Roads", "", "05-07-09 03:12"}));
  ::CLObjectManagerTestAccess::codelist(*m_, 0)->SetDate(0.0);
  // A date of zero shows the present moment, taken from the manual clock: 1700000000 seconds is
  // 22:13:20 UTC on 14 November 2023, shown as 10:13.
  EXPECT_EQ(m_->GetCodelistDate(0), "11-14-23 10:13");
  EXPECT_EQ(kdrtest::thrownId([&] { m_->GetCodelistItem(1, row); }), 190);
}

TEST_F(ManagerSelectionTest, FilePathJoinsLocationNameAndExtension) {
  m_->AddCodelist("Roads");
  m_->SetCurrentCodelist("Roads");
  // Without a location there is no path at all, not even the bare file name.
  EXPECT_EQ(m_->GetCurrentCodelistFilePath(), "");
  m_->UpdateCurrentCodelistDBName("C:\\Lists");
  EXPECT_EQ(m_->GetCurrentCodelistFilePath(), "C:\\Lists\\Roads.crf");
  // A separator at the end of the folder is not doubled in the path.
  m_->UpdateCurrentCodelistDBName("C:\\Lists\\");
  EXPECT_EQ(m_->GetCurrentCodelistFilePath(), "C:\\Lists\\Roads.crf");
}

TEST_F(ManagerSelectionTest, AttributeRowsShowKnownTextsAndNoneForAnEmptyDefault) {
  kdrtest::buildRoads(*m_, false);
  std::vector<std::string> row;
  m_->GetAttributeItem(0, row);
  EXPECT_EQ(row, (std::vector<std::string>{"X", "Normal", "Strings", "None", "", "None"}));
  ::CLObjectManagerTestAccess::codelist(*m_, 0)->GetLayer(0)->GetCode(0)->GetAttribute(0)->SetAttrType(7);
  // Type 7 was set on the attribute itself, past the manager. A number without a text of its own
  // is shown as Normal.
  m_->GetAttributeItem(0, row);
  EXPECT_EQ(row[1], "Normal");
  EXPECT_EQ(kdrtest::thrownId([&] { m_->GetAttributeItem(5, row); }), 190);
  m_->UpdateCurrentDefaultValue("");
  EXPECT_EQ(m_->GetCurrentDefaultValue(), "None");
}

TEST_F(ManagerSelectionTest, ValueListAsArrayWalksTheElements) {
  kdrtest::buildRoads(*m_, false);
  // Two separators in a row enclose an empty element, which counts: three elements in all. C
  // stands in its own literal because it is a hex digit and would join the escape.
  m_->UpdateCurrentValueList("A\x01\x01" "C");
  std::vector<std::string> out;
  EXPECT_EQ(m_->GetCurrentValueListAsArray(out), 3);
  EXPECT_EQ(out, (std::vector<std::string>{"A", "", "C"}));
}

TEST_F(ManagerSelectionTest, OneChangedListMakesTheManagerSaveable) {
  kdrtest::buildRoads(*m_, true);
  EXPECT_FALSE(m_->IsOneCodelistSaveable());
  m_->UpdateCurrentCodelistAuthor("Li");
  EXPECT_TRUE(m_->IsOneCodelistSaveable());
  EXPECT_TRUE(m_->IsCurrentCodelistChanged());
  EXPECT_FALSE(m_->IsCurrentCodelistNew());
}

TEST_F(ManagerSelectionTest, InitializeLoadsOnlyOutsideSingleView) {
  writeTemplate(kdrtest::templateText(""));
  storage_.registeredNames = {"Roads", "Rivers"};
  // The second argument is the single view. With it set, the two registered names are not loaded.
  CInitKDRExplorerView single(true, true);
  m_->SetInitKDRExplorerView(single);
  m_->InitializeFromView();
  EXPECT_EQ(m_->GetCountOfCodelist(), 0u);
  m_->SetInitKDRExplorerView(CInitKDRExplorerView(true, false));
  m_->InitializeFromView();
  EXPECT_EQ(m_->GetCountOfCodelist(), 2u);
  EXPECT_EQ(m_->GetCodelist(1), "Rivers");
  // One close after both calls: the single view opened no connection that had to be closed, and
  // the real load closed its own.
  EXPECT_EQ(storage_.closed, 1);
  EXPECT_FALSE(m_->IsStorageAttached());
}

TEST_F(ManagerSelectionTest, ATemplateErrorOfTheFirstLoadedListIsPassedOn) {
  storage_.registeredNames = {"Roads"};
  // The template file written below has a header and no templates, so this id can't be found.
  // Unlike a failed connection, that error leaves InitializeFromView.
  storage_.templateId = 4711;
  writeTemplate(kdrtest::templateText(""));
  m_->SetInitKDRExplorerView(CInitKDRExplorerView(true, false));
  EXPECT_THROW(m_->InitializeFromView(), CCLTemplateException);
  EXPECT_EQ(m_->GetCountOfCodelist(), 0u);
  EXPECT_FALSE(m_->IsStorageAttached());
}

TEST_F(ManagerSelectionTest, InitializeDropsALoadErrorWithoutAMessage) {
  storage_.registeredNames = {"Roads"};
  storage_.failOpen = true;
  m_->SetInitKDRExplorerView(CInitKDRExplorerView(true, false));
  m_->InitializeFromView();
  EXPECT_EQ(m_->GetCountOfCodelist(), 0u);
  EXPECT_TRUE(prompt_.shown().empty());
  // The same failed open does reach a caller of LoadAllCodelist, as 180; InitializeFromView drops
  // it.
  EXPECT_EQ(kdrtest::thrownId([&] { m_->LoadAllCodelist(true); }), 180);
  EXPECT_FALSE(m_->IsStorageAttached());
}

TEST_F(ManagerSelectionTest, WithoutADatabaseStorageAConnectionIsADatabaseError) {
  // Nothing has to be put back afterwards, since the fixture's destructor clears the factory too.
  SetCLDatabaseStorageFactory(nullptr);
  EXPECT_EQ(kdrtest::thrownId([&] { m_->LoadAllCodelist(false); }), 180);
}

}  // namespace
