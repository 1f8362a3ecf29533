/*
 * Exercises layers, codes and code lists together, then the list splitter, the string module
 * switch and the explorer options. The object tests build their objects on one manager from the
 * fixture and pass ownership along: a code added to a layer belongs to it, and one replaced,
 * removed or refused belongs to the test again. That is why some codes are deleted by hand and
 * others are not. The code list tests also follow the New, Stored and Changed states through
 * setters and cloning.
 */
#include "ModelFixture.h"

#include "codelist/library/model/Layer.h"

#include "codelist/library/model/CrackCString.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/process/Clock.h"
#include "platform/strings/StringTable.h"

#include <chrono>

namespace {

using kdrtest::ModelTest;

class CodelistObjectsTest : public ModelTest {
 protected:
  std::unique_ptr<CCLObjectManager> manager_ = makeManager();
  // The caller owns the result until a layer accepts it.
  CCode* code(const char* text) { return new CCode(manager_.get(), text, "", -1, CCode::New); }
};

TEST_F(CodelistObjectsTest, ReplaceKeepsThePositionAndRefusesAnEmptyList) {
  CLayer layer(manager_.get(), "L", -1);
  CCode* a = code("A");
  // The layer is still empty, so there is nothing to replace, and a remains with the test to be
  // added next.
  EXPECT_FALSE(layer.ReplaceCode(a, a));
  ASSERT_TRUE(layer.AddCode(a));
  CCode* only = code("only");
  ASSERT_TRUE(layer.ReplaceCode(a, only));
  // ReplaceCode lets go of the old code without deleting it; the layer now owns its replacement.
  delete a;
  EXPECT_EQ(layer.GetCodeCount(), 1u);
  EXPECT_EQ(layer.GetCode(0), only);
  CCode* last = code("last");
  ASSERT_TRUE(layer.AddCode(last));
  CCode* newLast = code("newLast");
  ASSERT_TRUE(layer.ReplaceCode(last, newLast));
  delete last;
  EXPECT_EQ(layer.GetCode(1), newLast);
  // An index past the last code gives null rather than failing.
  EXPECT_EQ(layer.GetCode(2), nullptr);
  CCode* stray = code("stray");
  // The code to insert before is not in the layer, so the insertion is refused and stray still
  // belongs to the test.
  EXPECT_FALSE(layer.InsertCode(stray, stray));
  delete stray;
}

TEST_F(CodelistObjectsTest, RenamingAStoredListRecordsOnlyARealRename) {
  CCodelist list(manager_.get(), "Roads", 1, CCode::Stored, 0.0, "", "");
  // A change of case alone does not count as a rename.
  list.SetName("ROADS");
  EXPECT_FALSE(list.IsNameChanged());
  list.SetName("Streets");
  EXPECT_TRUE(list.IsNameChanged());
  // Marking the list as stored makes the present name the stored one, which clears the mark.
  list.SetState(CCode::Stored);
  EXPECT_FALSE(list.IsNameChanged());
  // A list that is still New has no stored name to differ from.
  CCodelist fresh(manager_.get(), "Roads", -1, CCode::New, 0.0, "", "");
  fresh.SetName("Streets");
  EXPECT_FALSE(fresh.IsNameChanged());
}

TEST_F(CodelistObjectsTest, ShortCutUniquenessComparesNumbersWithoutLeadingZeros) {
  CCodelist list(manager_.get(), "Roads", -1, CCode::New, 0.0, "", "");
  auto* layer = new CLayer(manager_.get(), "L", -1);
  list.AddLayer(layer);
  CCode* seven = code("1");
  // The cast selects the numeric overload; the next code goes through the text overload, and both
  // must compare alike.
  seven->SetShortCut(static_cast<unsigned short>(7));
  CCode* twelve = code("2");
  twelve->SetShortCut("12");
  layer->AddCode(seven);
  layer->AddCode(twelve);
  // "07" and "012" reduce to the taken 7 and 12. "2" is free, although it is a code's text and a
  // digit of 12, and an empty short cut clashes with nothing.
  EXPECT_FALSE(list.IsShortCutUnique("07"));
  EXPECT_FALSE(list.IsShortCutUnique("012"));
  EXPECT_TRUE(list.IsShortCutUnique("2"));
  EXPECT_TRUE(list.IsShortCutUnique(""));
}

TEST_F(CodelistObjectsTest, CodeSettersMarkTheCodeChangedButTheNameDoesNot) {
  std::unique_ptr<CCode> c(code("1001"));
  c->SetName("Tree");
  EXPECT_EQ(c->GetState(), CCode::New);
  c->SetObjectType("Line");
  EXPECT_EQ(c->GetState(), CCode::Changed);
  // Back to Stored, so that the check after the refused removal can tell an untouched state from
  // Changed.
  c->SetState(CCode::Stored);
  auto* stray = new CAttribute(manager_.get());
  EXPECT_FALSE(c->RemoveAttribute(stray));
  EXPECT_EQ(c->GetState(), CCode::Stored);
  delete stray;
  EXPECT_EQ(c->GetObjectType(), "Line");
  EXPECT_EQ(std::unique_ptr<CCode>(code("x"))->GetObjectType(), "Point");
}

TEST_F(CodelistObjectsTest, CloneIsNewDatedNowWithoutAuthorAndLocation) {
  // A hand-set clock gives Clone and the later nowAsMjd() the same time; a copy that kept the
  // source's 50000.0 would fail the date check.
  platform::process::ManualClock clock(std::chrono::system_clock::from_time_t(1700000000));
  platform::process::ScopedClock scoped(clock);
  CCodelist source(manager_.get(), "Roads", 5, CCode::Stored, 50000.0, "Li", "/data");
  auto* layer = new CLayer(manager_.get(), "L", 3);
  source.AddLayer(layer);
  CCode* c = code("1001");
  c->SetShortCut("7");
  layer->AddCode(c);
  std::unique_ptr<CCodelist> copy(source.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetStateValue(), CCode::New);
  EXPECT_DOUBLE_EQ(copy->GetDate(), nowAsMjd());
  EXPECT_EQ(copy->GetAuthor(), "");
  EXPECT_EQ(copy->GetLocation(), "");
  EXPECT_EQ(copy->GetTemplateID(), manager_->GetDefVals().GetCurrTemplateID());
  ASSERT_EQ(copy->GetLayerCount(), 1u);
  // The copy must own a layer of its own, since both lists delete their layers.
  EXPECT_NE(copy->GetLayer(0), layer);
  EXPECT_EQ(copy->GetLayer(0)->GetCode(0)->GetShortCut(), "7");
  EXPECT_EQ(copy->GetLayer(0)->GetCode(0)->GetState(), CCode::Changed);
}

// A layer finds a code by its text without regard to case, the first of that text, whatever
// happened to its codes since the last look-up: added, inserted, removed, replaced, renamed.
TEST_F(CodelistObjectsTest, ALayerFindsItsCodesByTextThroughEveryChange) {
  CLayer layer(manager_.get(), "L", -1);
  CCode* a = code("a1");
  CCode* b = code("B2");
  ASSERT_TRUE(layer.AddCode(a));
  ASSERT_TRUE(layer.AddCode(b));
  EXPECT_EQ(layer.FindCode("A1"), a);
  EXPECT_EQ(layer.FindCode("b2"), b);
  EXPECT_EQ(layer.FindCode("b"), nullptr);
  // Split before the C, which is a hex digit and would otherwise be read as part of the escape
  // \xE2.
  CCode* c = code("\xB2\xE2" "C");  // GBK text with a letter after it
  ASSERT_TRUE(layer.InsertCode(c, b));
  EXPECT_EQ(layer.FindCode("\xB2\xE2" "c"), c);
  // The rename goes to the code and not through the layer; FindCode notices it by
  // CCode::TextChanges() and builds its index again.
  b->SetCodeText("x9");
  EXPECT_EQ(layer.FindCode("B2"), nullptr) << "the old text is gone";
  EXPECT_EQ(layer.FindCode("X9"), b);
  CCode* twin = code("A1");
  ASSERT_TRUE(layer.AddCode(twin));
  EXPECT_EQ(layer.FindCode("a1"), a) << "the first of two equal texts";
  // With a renamed, the rebuilt index gives the key "a1" to twin, which the earlier code had
  // hidden.
  a->SetCodeText("z");
  EXPECT_EQ(layer.FindCode("a1"), twin);
  CCode* replacement = code("R");
  ASSERT_TRUE(layer.ReplaceCode(c, replacement));
  EXPECT_EQ(layer.FindCode("\xB2\xE2" "C"), nullptr);
  EXPECT_EQ(layer.FindCode("r"), replacement);
  EXPECT_FALSE(layer.Holds(c));
  EXPECT_TRUE(layer.Holds(replacement));
  delete c;
  // RemoveCode hands twin back undeleted. With a now "z" and twin gone, no code of that text is
  // left.
  ASSERT_TRUE(layer.RemoveCode(twin));
  EXPECT_EQ(layer.FindCode("A1"), nullptr);
  EXPECT_FALSE(layer.Holds(twin));
  delete twin;
}

// "a,,b" makes three pieces, "a,b," two. Contains("") is false even where an empty piece exists.
TEST(CrackCStringTest, PiecesKeepEmptyOnesButNotATrailingOne) {
  std::vector<std::string> pieces;
  EXPECT_EQ(CCrackCString("a,,b", ',').GetList(pieces), 3);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(CCrackCString("a,b,", ',').GetList(pieces), 2);
  EXPECT_TRUE(CCrackCString("a,b", ',').Contains("b"));
  EXPECT_FALSE(CCrackCString("a,,b", ',').Contains(""));
}

// The count runs 0, 1, then 1, 0: enters return it before the change, leaves after. "Host" must be
// current before the first enter, because that is the module the last leave restores.
TEST(LibraryResourcesTest, NestedEntersRestoreTheHostModuleOnceAtTheLastLeave) {
  platform::strings::setCurrentModule("Host");
  EXPECT_EQ(KdrUseLibraryResources(1), 0);
  EXPECT_EQ(platform::strings::currentModule(), "Kdr003");
  EXPECT_EQ(KdrUseLibraryResources(1), 1);
  EXPECT_EQ(KdrUseLibraryResources(0), 1);
  EXPECT_EQ(platform::strings::currentModule(), "Kdr003");
  EXPECT_EQ(KdrUseLibraryResources(0), 0);
  EXPECT_EQ(platform::strings::currentModule(), "Host");
}

TEST(InitKDRExplorerViewTest, DefaultsAndCopiesKeepTheExplorer) {
  CInitKDRExplorerView options;
  EXPECT_FALSE(options.GetOpenExistingCodelists());
  EXPECT_TRUE(options.GetIsSingleCodelistView());
  EXPECT_TRUE(options.GetCodelistPathes().empty());
  kdrtest::FakeExplorer view;
  CKDRExplorerViewPort* explorer = &view;
  // The copy is made after the pointer is set and must refer to the same view object, not to a new
  // one.
  options.SetCKDRExplorerView(explorer);
  CInitKDRExplorerView copy(options);
  EXPECT_EQ(copy.GetCKDRExplorerView(), explorer);
}

}  // namespace
