/*
 * Checks that edits made through a CCLObjectManager change the right code list, layer, code or
 * attribute, and that names which clash or break the rules are refused with a fixed error id. Most
 * tests call buildRoads first, because the UpdateCurrent and DeleteCurrent calls act on the
 * selection it leaves, not on an argument. Results are read back through the manager's getters, or
 * through CLObjectManagerTestAccess where a test must see or force the state of a list directly.
 * Tests that depend on template settings must call useTemplate before the edit those settings are
 * to govern.
 */
#include "ModelFixture.h"

namespace {

using kdrtest::ModelTest;
using kdrtest::thrownId;

class ManagerEditingTest : public ModelTest {
 protected:
  // Built after the ModelTest base, so the registry path and storage factory are in place by then,
  // and destroyed before that base removes them.
  std::unique_ptr<CCLObjectManager> m_ = makeManager();
  std::string dump() const { return ::CLObjectManagerTestAccess::dump(*m_); }
  // Hands out the manager's own object, so a test can set a state or field without going through
  // the manager's checks.
  CCodelist* list(unsigned i) const { return ::CLObjectManagerTestAccess::codelist(*m_, i); }
  // Writes the file first and then reads id 9 from it into the manager's defaults. The body lands
  // in section T, so it should hold only key lines, each ended by a line feed.
  void useTemplate(const std::string& body) {
    writeTemplate(kdrtest::templateText("[Template_IDs]\n9=T\n[T]\nID=9\n" + body));
    m_->GetDefVals().ReadTemplate(9);
  }
};

// Only the first add takes effect. The second add and the insert do nothing and throw nothing, so
// the count stays at 1.
TEST_F(ManagerEditingTest, SingleViewWithOneListAddsAndInsertsNothing) {
  auto single = makeManager(true);
  single->AddCodelist("Roads");
  single->AddCodelist("Rivers");
  single->InsertCodelist("Rivers", "Roads");
  EXPECT_EQ(single->GetCountOfCodelist(), 1u);
  EXPECT_FALSE(single->CanInsertCodelist());
}

TEST_F(ManagerEditingTest, CodeListNamesAreTestedOnEveryNamingPath) {
  m_->AddCodelist("Roads");
  // A forbidden character gives 101 on each of the four paths: add, insert, copy and rename.
  EXPECT_EQ(thrownId([&] { m_->AddCodelist("a;b"); }), 101);
  EXPECT_EQ(thrownId([&] { m_->InsertCodelist("a;b", "Roads"); }), 101);
  // Copying and renaming work on the current list, so one is chosen before their names are tried.
  m_->SetCurrentCodelist("Roads");
  EXPECT_EQ(thrownId([&] { m_->CopyCurrentCodelist("a/b"); }), 101);
  EXPECT_EQ(thrownId([&] { m_->UpdateCurrentCodelist("a|b"); }), 101);
  // Differs from Roads in case only and still counts as taken.
  EXPECT_EQ(thrownId([&] { m_->AddCodelist("ROADS"); }), 100);
  // The new list goes in front of the named one: Rivers gets index 0 and Roads moves to 1.
  m_->InsertCodelist("Rivers", "Roads");
  EXPECT_EQ(m_->GetCodelist(0), "Rivers");
  EXPECT_EQ(thrownId([&] { m_->InsertCodelist("Lakes", "Nowhere"); }), 190);
}

TEST_F(ManagerEditingTest, CopyingNeedsACurrentListAndGivesANewOne) {
  // Nothing is current yet, so the copy throws. The count of 2 further down shows that it left no
  // list behind.
  EXPECT_EQ(kdrtest::thrownText([&] { m_->CopyCurrentCodelist("Copy"); }),
            "Fail to delete codelist.\nTry again after select a application.");
  kdrtest::buildRoads(*m_, true);
  list(0)->SetAuthor("Li");
  m_->CopyCurrentCodelist("Copy");
  ASSERT_EQ(m_->GetCountOfCodelist(), 2u);
  EXPECT_EQ(list(1)->GetName(), "Copy");
  // The source is Stored and has an author, yet the copy starts as New, without author or rename
  // mark. The content does come along: code 1001 has its three attributes.
  EXPECT_EQ(list(1)->GetStateValue(), CCode::New);
  EXPECT_EQ(list(1)->GetAuthor(), "");
  EXPECT_FALSE(list(1)->IsNameChanged());
  EXPECT_EQ(list(1)->GetLayer(0)->GetCode(0)->GetAttributeCount(), 3u);
}

// The list added here was never stored, so deleting it leaves no record. The Stored one leaves a
// record that keeps name and author but no layers.
TEST_F(ManagerEditingTest, DeletingKeepsARecordOnlyForStoredLists) {
  m_->AddCodelist("Fresh");
  m_->SetCurrentCodelist("Fresh");
  m_->DeleteCurrentCodelist();
  EXPECT_EQ(m_->GetCountOfDeletedCodelist(), 0u);
  kdrtest::buildRoads(*m_, true);
  list(0)->SetAuthor("Li");
  m_->DeleteCurrentCodelist();
  ASSERT_EQ(m_->GetCountOfDeletedCodelist(), 1u);
  const CCodelist* record = ::CLObjectManagerTestAccess::deletedRecord(*m_, 0);
  EXPECT_EQ(record->GetName(), "Roads");
  EXPECT_EQ(record->GetAuthor(), "Li");
  EXPECT_EQ(record->GetLayerCount(), 0u);
  EXPECT_EQ(m_->GetCountOfCodelist(), 0u);
  // Deleting the list also clears the layer that was current inside it.
  EXPECT_EQ(m_->GetCurrentLayer(), "");
}

TEST_F(ManagerEditingTest, RenamingAppliesOnlyARealRename) {
  kdrtest::FakeExplorer explorer;
  CInitKDRExplorerView options(false, false);
  options.SetCKDRExplorerView(&explorer);
  m_->SetInitKDRExplorerView(options);
  kdrtest::buildRoads(*m_, true);
  const std::string before = dump();
  // Emptied so that the check below sees only what the rename itself sends to the explorer.
  explorer.title_.clear();
  // The same name in another case is no rename. The dump covers the fields and the selection, so
  // even a changed state would show.
  m_->UpdateCurrentCodelist("ROADS");
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(explorer.title_, "");
  m_->UpdateCurrentCodelist("Streets");
  EXPECT_EQ(m_->GetCurrentCodelist(), "Streets");
  EXPECT_TRUE(m_->IsCurrentCodelistNameChanged());
  EXPECT_EQ(explorer.title_, "Streets.crf");
  m_->AddCodelist("Other");
  // A taken name gives 140 on renaming, where adding one gives 100.
  EXPECT_EQ(thrownId([&] { m_->UpdateCurrentCodelist("other"); }), 140);
}

// A list renamed leaves its file for one of its new name; given back its name (in any case) in
// the same folder, it has its file again, while in another folder it goes to a file there.
struct RenameBackCase {
  const char* name;
  const char* back;    // the name given back
  const char* folder;  // the folder the renamed list moves to, or null
  const char* file;    // the file it saves to then
};

class RenameBack : public ManagerEditingTest, public testing::WithParamInterface<RenameBackCase> {};

TEST_P(RenameBack, TheListsOwnFileComesBackWithItsNameInItsFolder) {
  const RenameBackCase& c = GetParam();
  kdrtest::buildRoads(*m_, true);
  list(0)->SetLocation("/data");
  // The file is called Wege, not Roads, so getting it back can't be mistaken for a path built from
  // the list's name. The disk path differs from the shown path for the same reason.
  list(0)->SetFile("/data/Wege.crf", "/disk/Wege.crf", std::nullopt);
  m_->UpdateCurrentCodelist("Streets");
  EXPECT_EQ(m_->GetCurrentCodelistFilePath(), "/data/Streets.crf");
  // The move must come between the two renames: the list then gets its name back in a folder where
  // it has no file of its own, and the path is built anew as /other/Roads.crf.
  if (c.folder) m_->UpdateCurrentCodelistDBName(c.folder);
  m_->UpdateCurrentCodelist(c.back);
  EXPECT_EQ(m_->GetCurrentCodelistFilePath(), c.file);
  // Back on its own file, the list again knows the disk path given to SetFile. After the move the
  // disk path is simply the path itself.
  EXPECT_EQ(list(0)->DiskPathOf(c.file), c.folder ? std::string(c.file) : "/disk/Wege.crf");
}

// The last argument makes the first field the suffix of the test name, so these names must be
// unique and use only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, RenameBack,
                         testing::Values(RenameBackCase{"ItsOwnName", "Roads", nullptr, "/data/Wege.crf"},
                                         RenameBackCase{"InAnotherCase", "ROADS", nullptr, "/data/Wege.crf"},
                                         RenameBackCase{"InAnotherFolder", "Roads", "/other", "/other/Roads.crf"}),
                         [](const auto& info) { return std::string(info.param.name); });

// buildRoads adds two layers, which uses up LayerMaxCount=2. AddLayer then throws, while
// InsertLayer still puts a third one in front of L1.
TEST_F(ManagerEditingTest, LayerLimitCountsAddsButNotInserts) {
  useTemplate("LayerMaxCount=2\n");
  kdrtest::buildRoads(*m_, false);
  EXPECT_EQ(kdrtest::thrownText([&] { m_->AddLayer("L3"); }), "Can't add Layer. Reach the maximum\n");
  m_->InsertLayer("L3", "L1");
  EXPECT_EQ(m_->GetLayer(0u), "L3");
  EXPECT_EQ(thrownId([&] { m_->UpdateCurrentLayer("L1"); }), 140);
}

// L1 is current and 2001 lies in L2, so the first two checks show that a clash is looked for in
// the whole list. The same clash gives 100 on adding and 190 on renaming.
TEST_F(ManagerEditingTest, CodeTextsAreUniqueAcrossLayers) {
  kdrtest::buildRoads(*m_, false);
  EXPECT_EQ(thrownId([&] { m_->AddCode("2001", nullptr); }), 100);
  std::string other = "2001";
  EXPECT_EQ(thrownId([&] { m_->UpdateCurrentCode(other); }), 190);
  // 2001 exists, but not in the current layer, so it can't mark the place to insert at.
  EXPECT_EQ(thrownId([&] { m_->InsertCode("3001", "2001"); }), 170);
  m_->InsertCode("1000", "1001");
  EXPECT_EQ(m_->GetCode(0), "1000");
}

TEST_F(ManagerEditingTest, ATakenShortCutIsRefusedAndTheOldOneGivenBack) {
  kdrtest::buildRoads(*m_, false);
  std::string key = "07";
  // The argument is also an output: it comes back holding what the code has now, here 7 for the
  // typed 07.
  m_->UpdateCurrentCodeShortCut(key);
  EXPECT_EQ(key, "7");
  EXPECT_EQ(m_->GetCurrentCodeShortCut(), "7");
  m_->SetCurrentCode("1002");
  // 1001 holds 7 already, so 1002 keeps what it had, which is nothing, and key comes back empty.
  key = "7";
  m_->UpdateCurrentCodeShortCut(key);
  EXPECT_EQ(key, "");
  EXPECT_EQ(m_->GetCurrentCodeShortCut(), "");
}

// The typed text is entered over a short cut of 5; a stored value of 5 therefore means that the
// entry was refused.
struct ShortCutCase {
  const char* typed;
  const char* stored;
};

class ShortCutEditTest : public ManagerEditingTest, public ::testing::WithParamInterface<ShortCutCase> {};

TEST_P(ShortCutEditTest, OnlyEmptyOrAWholeNumberUpToNinetyNineIsStored) {
  kdrtest::buildRoads(*m_, false);
  // Starting from 5 lets the test tell a refused entry, which leaves 5, from an empty one, which
  // clears the short cut.
  std::string key = "5";
  m_->UpdateCurrentCodeShortCut(key);
  key = GetParam().typed;
  m_->UpdateCurrentCodeShortCut(key);
  EXPECT_EQ(m_->GetCurrentCodeShortCut(), GetParam().stored);
  EXPECT_EQ(key, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortCutEditTest,
                         ::testing::Values(ShortCutCase{"07", "7"}, ShortCutCase{"012", "12"},
                                           ShortCutCase{"0", "0"}, ShortCutCase{"A", "5"},
                                           ShortCutCase{"100", "5"}, ShortCutCase{"", ""}));

TEST_F(ManagerEditingTest, DefaultAttributesComeInTheTemplateOrder) {
  // The blank after the comma is not part of the second name, which comes out as Time.
  useTemplate("AttrNameEditOn=0\nAttrDefNameList=Date, Time\n");
  kdrtest::buildRoads(*m_, false);
  std::vector<std::string> added;
  // The vector receives the names of the attributes the new code was given; nullptr is passed
  // where the caller doesn't need them.
  m_->AddCode("3001", &added);
  EXPECT_EQ(added, (std::vector<std::string>{"Date", "Time"}));
  m_->SetCurrentCode("3001");
  EXPECT_EQ(m_->GetAttribute(0), "Date");
  EXPECT_EQ(m_->GetAttribute(1), "Time");
  EXPECT_EQ(m_->GetCurrentCode(), "3001");
}

TEST_F(ManagerEditingTest, FittingRenamesTheFirstAttributesAndAddsMissingOnes) {
  kdrtest::buildRoads(*m_, false);
  // Read only after the list is built, so its codes don't have the default attributes yet and
  // there is something to fit.
  useTemplate("AttrNameEditOn=0\nAttrDefNameList=A,B\n");
  EXPECT_TRUE(::CLObjectManagerTestAccess::adapt(*m_, 0));
  m_->SetCurrentCode("1001");
  // 1001 goes from X, Y, Z to A, B, Z: two names in the template rename the first two attributes
  // and leave the third. 1002 had none and gets both.
  EXPECT_EQ(m_->GetAttribute(0), "A");
  EXPECT_EQ(m_->GetAttribute(1), "B");
  EXPECT_EQ(m_->GetAttribute(2), "Z");
  m_->SetCurrentCode("1002");
  EXPECT_EQ(m_->GetCountOfAttribute(), 2u);
  EXPECT_EQ(m_->GetAttribute(1), "B");
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(ManagerEditingTest, FittingNeverGivesACodeTwoAttributesOfOneName) {
  kdrtest::buildRoads(*m_, false);
  useTemplate("AttrNameEditOn=0\nAttrDefNameList=Z,Y\n");
  ::CLObjectManagerTestAccess::adapt(*m_, 0);
  m_->SetCurrentCode("1001");
  // X would become Z while the third attribute is Z already; Y keeps its name.
  EXPECT_EQ(m_->GetAttribute(0), "X");
  EXPECT_EQ(m_->GetAttribute(1), "Y");
  EXPECT_EQ(m_->GetAttribute(2), "Z");
  // The rename that can't be done is reported through the prompt, not by an exception. Only 1001
  // can clash, since the other codes start without attributes, hence one message.
  const auto shown = prompt_.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "attribute Z is exist\nPlease select an other.");
}

TEST_F(ManagerEditingTest, FittingClonedListsFitsEachCopy) {
  kdrtest::buildRoads(*m_, false);
  m_->CopyCurrentCodelist("Copy");
  useTemplate("AttrNameEditOn=0\nAttrDefNameList=A,B\n");
  EXPECT_TRUE(::CLObjectManagerTestAccess::adapt(*m_, 1));
  EXPECT_EQ(list(1)->GetLayer(0)->GetCode(0)->GetAttribute(0)->GetName(), "A");
  // The original still has X, so the copy has attributes of its own and doesn't share them.
  EXPECT_EQ(list(0)->GetLayer(0)->GetCode(0)->GetAttribute(0)->GetName(), "X");
}

TEST_F(ManagerEditingTest, MovingAnAttributeCopiesItUnderTheTargetNameAndMarksTheList) {
  kdrtest::buildRoads(*m_, true);
  m_->SetCurrentAttribute("X");
  // Byte 1 separates the values. The literal is split because a following 2 would be read as one
  // more digit of the hex escape.
  m_->UpdateCurrentValueList("1\x01" "2");
  // Set back to Stored so that the change found at the end can come only from the move.
  list(0)->SetState(CCode::Stored);
  m_->MoveAttributeItem("X", "Y");
  std::vector<std::string> row;
  m_->GetAttributeItem(1, row);
  EXPECT_EQ(row[0], "Y");
  // Index 4 of a row is the value list and 5 the default value.
  EXPECT_EQ(row[4], "");
  EXPECT_EQ(row[5], "None");
  EXPECT_TRUE(m_->IsCurrentCodelistChanged());
}

TEST_F(ManagerEditingTest, ArrayValueListsAndAuthorMovesMarkTheListChanged) {
  kdrtest::buildRoads(*m_, true);
  std::vector<std::string> elements{"A", "B"};
  m_->SetCurrentValueListAsArray(elements);
  EXPECT_EQ(m_->GetCurrentValueList(), "A\x01" "B");
  EXPECT_TRUE(m_->IsCurrentCodelistChanged());
  m_->AddCodelist("Rivers");
  // Both lists are put back to Stored first, so the Changed state of Rivers comes from the move
  // that gives it the author.
  list(0)->SetState(CCode::Stored);
  list(0)->SetAuthor("Li");
  list(1)->SetState(CCode::Stored);
  m_->MoveCodelistItem("Roads", "Rivers");
  EXPECT_EQ(list(1)->GetAuthor(), "Li");
  EXPECT_EQ(list(1)->GetStateValue(), CCode::Changed);
  EXPECT_EQ(thrownId([&] { m_->MoveCodelistItem("Roads", "Nowhere"); }), 190);
}

TEST_F(ManagerEditingTest, AttributeTypeTextsMustMatchExactly) {
  kdrtest::buildRoads(*m_, false);
  // Wrong case matches no known text, so the call is ignored without an exception and the type
  // stays Normal.
  m_->UpdateCurrentAttributeType("fixed");
  EXPECT_EQ(m_->GetCurrentAttributeType(), "Normal");
  m_->UpdateCurrentAttributeType("Fixed");
  EXPECT_EQ(m_->GetCurrentAttributeType(), "Fixed");
  // The value type is set before the default, which is then put into number form: 0.50 loses its
  // leading and trailing zero and becomes .5.
  m_->UpdateCurrentValueType("Real number");
  m_->UpdateCurrentDefaultValue("0.50");
  EXPECT_EQ(m_->GetCurrentDefaultValue(), ".5");
  // Six fields in the order GetAttributeItem returns them, so the row must come back unchanged. A
  // row of one field is refused with 190.
  std::vector<std::string> row{"W", "Necessary", "Integer", "Range", "1\x01" "9", "3"};
  m_->UpdateCurrentAttributeItem(row);
  std::vector<std::string> back;
  m_->GetAttributeItem(0, back);
  EXPECT_EQ(back, row);
  std::vector<std::string> shortRow{"W"};
  EXPECT_EQ(thrownId([&] { m_->UpdateCurrentAttributeItem(shortRow); }), 190);
}

TEST_F(ManagerEditingTest, LayerViewOffAddsDefaultAndOnRemovesItWhereEmpty) {
  kdrtest::buildRoads(*m_, false);
  m_->AddCodelist("Rivers");
  ASSERT_TRUE(m_->IsLayerViewEnabled());
  // Turning the view off gives both lists a Default layer, not just the current one.
  m_->SwitchLayerView();
  EXPECT_FALSE(m_->IsLayerViewEnabled());
  m_->SetCurrentCodelist("Roads");
  EXPECT_TRUE(m_->IsLayerAvailable("Default"));
  m_->SetCurrentCodelist("Rivers");
  EXPECT_TRUE(m_->IsLayerAvailable("default"));
  m_->SetCurrentLayer("Default");
  // This code makes Default non-empty in Rivers. Turning the view on again therefore removes
  // Default from Roads only.
  m_->AddCode("5001", nullptr);
  m_->SwitchLayerView();
  EXPECT_TRUE(m_->IsLayerViewEnabled());
  m_->SetCurrentCodelist("Roads");
  EXPECT_FALSE(m_->IsLayerAvailable("Default"));
  m_->SetCurrentCodelist("Rivers");
  EXPECT_TRUE(m_->IsLayerAvailable("Default"));
}

TEST_F(ManagerEditingTest, LayerViewStaysOnWhenDefaultCannotBeAdded) {
  useTemplate("LayerMaxCount=2\n");
  kdrtest::buildRoads(*m_, false);
  // Roads has two layers already and Default would be the third. The switch throws, and the view
  // must then still be on.
  EXPECT_EQ(thrownId([&] { m_->SwitchLayerView(); }), 200);
  EXPECT_TRUE(m_->IsLayerViewEnabled());
}

TEST_F(ManagerEditingTest, DeletingTheCurrentCodeOutsideALayerIsSilent) {
  // With nothing chosen the call throws. The type is checked directly because thrownId catches
  // only CCLObjectException.
  EXPECT_THROW(m_->DeleteCurrentCode(), CUserException);
  kdrtest::buildRoads(*m_, false);
  m_->DeleteCurrentCode();
  EXPECT_EQ(m_->GetCurrentCode(), "");
  EXPECT_EQ(m_->GetCountOfCode(), 1u);
}

TEST_F(ManagerEditingTest, DestroyingAManagerDiscardsChangesWithoutAsking) {
  kdrtest::buildRoads(*m_, true);
  m_->UpdateCurrentCodelistAuthor("Li");
  // Destroys the manager inside the test, while the prompt can still be asked whether a message
  // was shown.
  m_.reset();
  EXPECT_TRUE(prompt_.shown().empty());
}

}  // namespace
