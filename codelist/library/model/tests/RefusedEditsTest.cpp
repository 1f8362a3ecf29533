// Refused edits leave the whole model as it was, and nothing reads freed memory after the
// current code list is deleted.
#include "ModelFixture.h"

#include <functional>

namespace {

using kdrtest::ModelTest;

// One row of the table: the text shown in the failure message and the edit run on the prepared
// manager. An edit may refuse by throwing or by returning quietly; the test takes both, as long as
// the model's dump stays the same.
struct RefusedEdit {
  const char* what;
  std::function<void(CCLObjectManager&)> edit;
};

class RefusedEditsTest : public ModelTest, public ::testing::WithParamInterface<RefusedEdit> {};

// Builds the Roads model, adds Rivers, dumps the model to text, runs the row's edit and dumps
// again. A CCLObjectException counts as a refusal; an exception of another type leaves the catch
// and fails the test.
TEST_P(RefusedEditsTest, ChangesNothing) {
  auto m = makeManager();
  kdrtest::buildRoads(*m, true);
  // A second list gives the code-list rows a name to collide with: they try RIVERS, rivers and
  // rIVERS, which differ from it in case alone.
  m->AddCodelist("Rivers");
  // Taken after the whole setup. A dump made before Rivers was added would differ from the later
  // one even when the edit changed nothing.
  const std::string before = ::CLObjectManagerTestAccess::dump(*m);
  try {
    GetParam().edit(*m);
  } catch (const CCLObjectException& error) {
    // A refusal that throws must carry a real ID. An edit that returns without throwing does not
    // pass through here.
    EXPECT_NE(error.GetID(), -1);
  }
  // Stands after the try block so that it runs on both ways out, whether the edit threw or
  // returned.
  EXPECT_EQ(::CLObjectManagerTestAccess::dump(*m), before) << GetParam().what;
}

// Lives at namespace scope so that the captureless lambdas in the table can use it. They read it
// when a test runs, not when the table is built.
const std::string kChineseLayer = kdrtest::gbk("一二三四五六七八九十一二三四五六");  // 16 characters, 32 bytes

// The tests are named Case0, Case1 and so on by position, because the row texts hold spaces and
// hyphens, which a test name may not contain. Moving a row therefore renames the tests after it.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedEditsTest,
    ::testing::Values(
        RefusedEdit{"code list in other case", [](CCLObjectManager& m) { m.AddCodelist("RIVERS"); }},
        RefusedEdit{"inserted code list in other case", [](CCLObjectManager& m) { m.InsertCodelist("rivers", "Roads"); }},
        RefusedEdit{"copy onto a name", [](CCLObjectManager& m) { m.CopyCurrentCodelist("rIVERS"); }},
        RefusedEdit{"rename onto a name", [](CCLObjectManager& m) { m.UpdateCurrentCodelist("RIVERS"); }},
        RefusedEdit{"layer in other case", [](CCLObjectManager& m) { m.AddLayer("l2"); }},
        RefusedEdit{"inserted layer in other case", [](CCLObjectManager& m) { m.InsertLayer("l2", "L1"); }},
        RefusedEdit{"layer renamed onto a name", [](CCLObjectManager& m) { m.UpdateCurrentLayer("l2"); }},
        RefusedEdit{"code in other case", [](CCLObjectManager& m) { m.AddCode("2001", nullptr); }},
        RefusedEdit{"attribute in other case", [](CCLObjectManager& m) { m.AddAttribute("y"); }},
        RefusedEdit{"inserted attribute in other case", [](CCLObjectManager& m) { m.InsertAttribute("z", "X"); }},
        RefusedEdit{"attribute renamed onto a name", [](CCLObjectManager& m) { m.UpdateCurrentAttribute("Z"); }},
        RefusedEdit{"16-character Chinese layer", [](CCLObjectManager& m) { m.AddLayer(kChineseLayer); }},
        RefusedEdit{"16-character Chinese layer inserted", [](CCLObjectManager& m) { m.InsertLayer(kChineseLayer, ""); }},
        RefusedEdit{"16-character Chinese layer rename", [](CCLObjectManager& m) { m.UpdateCurrentLayer(kChineseLayer); }},
        RefusedEdit{"slash in a code-list name", [](CCLObjectManager& m) { m.AddCodelist("a/b"); }},
        RefusedEdit{"slash in an inserted name", [](CCLObjectManager& m) { m.InsertCodelist("a/b", "Roads"); }},
        RefusedEdit{"slash in a rename", [](CCLObjectManager& m) { m.UpdateCurrentCodelist("a/b"); }},
        RefusedEdit{"code longer than 8 bytes", [](CCLObjectManager& m) { m.AddCode("123456789", nullptr); }},
        RefusedEdit{"code name longer than 30 bytes",
                    [](CCLObjectManager& m) {
                      // 31 bytes is one more than the 30 the row names, the shortest text over
                      // that limit.
                      std::string name(31, 'n');
                      m.UpdateCurrentCodeName(name);
                    }},
        RefusedEdit{"default value longer than 254 bytes",
                    [](CCLObjectManager& m) { m.UpdateCurrentDefaultValue(std::string(255, '1')); }},
        RefusedEdit{"short cut A",
                    [](CCLObjectManager& m) {
                      // A letter is no number, so the short cut falls outside the permitted 0 to
                      // 99.
                      std::string key = "A";
                      m.UpdateCurrentCodeShortCut(key);
                    }},
        RefusedEdit{"short cut 100",
                    [](CCLObjectManager& m) {
                      // 100 is the first whole number past the permitted range, which ends at 99.
                      std::string key = "100";
                      m.UpdateCurrentCodeShortCut(key);
                    }},
        RefusedEdit{"unknown attribute type text", [](CCLObjectManager& m) { m.UpdateCurrentAttributeType("Mandatory"); }}),
    [](const ::testing::TestParamInfo<RefusedEdit>& info) { return "Case" + std::to_string(info.index); });

class AfterDeletionTest : public ModelTest {};

// Every read and edit with a selection that pointed into the deleted code list, including a
// put-aside selection restored afterwards.
TEST_F(AfterDeletionTest, EveryReadAndEditIsSafe) {
  auto m = makeManager();
  kdrtest::buildRoads(*m, true);
  m->AddCodelist("Rivers");
  // Two full rounds of saving and restoring come first, so the selection put aside further down is
  // not the first one the manager has held.
  m->SaveCurrentCLObject();
  m->RestoreCurrentCLObject();
  m->SaveCurrentCLObject();
  m->RestoreCurrentCLObject();
  // The selection is made from the outside in: list, layer, code, attribute. Each name belongs to
  // the object chosen just before it.
  m->SetCurrentCodelist("Roads");
  m->SetCurrentLayer("L1");
  m->SetCurrentCode("1001");
  m->SetCurrentAttribute("X");
  m->SaveCurrentCLObject();
  // Selected again after the save, so that both the put-aside selection and the current one lead
  // into Roads when it is deleted, whatever the save left current.
  m->SetCurrentCodelist("Roads");
  m->SetCurrentLayer("L1");
  m->SetCurrentCode("1001");
  m->SetCurrentAttribute("X");
  m->DeleteCurrentCodelist();
  // Restored after the deletion on purpose: the selection that comes back was taken while Roads
  // was still there, and the steps below must cope with it.
  m->RestoreCurrentCLObject();
  int refused = 0;
  // Runs one step and counts a CCLObjectException or a CUserException as a refusal, so the steps
  // after it still run. Other exceptions are not caught and fail the test.
  const auto attempt = [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const CCLObjectException&) {
      ++refused;
    } catch (const CUserException&) {
      ++refused;
    }
  };
  // Starts empty and is handed to the reads that fill an array. The later
  // SetCurrentValueListAsArray passes on whatever it holds by then.
  std::vector<std::string> row;
  std::string text = "x";
  // The reads come first and the edits later. These four must give an empty name if they return at
  // all; if one throws, its expectation is skipped and the refusal is counted.
  attempt([&] { EXPECT_EQ(m->GetCurrentCodelist(), ""); });
  attempt([&] { EXPECT_EQ(m->GetCurrentLayer(), ""); });
  attempt([&] { EXPECT_EQ(m->GetCurrentCode(), ""); });
  attempt([&] { EXPECT_EQ(m->GetCurrentAttribute(), ""); });
  attempt([&] { m->GetCurrentCodelistAuthor(); });
  attempt([&] { m->GetCurrentCodelistDate(); });
  attempt([&] { m->GetCurrentCodelistDBName(); });
  attempt([&] { m->GetCurrentCodelistFilePath(); });
  attempt([&] { m->IsCurrentCodelistNew(); });
  attempt([&] { m->IsCurrentCodelistChanged(); });
  attempt([&] { m->IsCurrentCodelistNameChanged(); });
  attempt([&] { EXPECT_EQ(m->GetCountOfLayer(), 0u); });
  attempt([&] { EXPECT_EQ(m->GetCountOfCode(), 0u); });
  attempt([&] { EXPECT_EQ(m->GetCountOfAttribute(), 0u); });
  // The argument picks the overload: a number here, a string on the next line.
  attempt([&] { m->GetLayer(0u); });
  attempt([&] { m->GetLayer(std::string("1001")); });
  attempt([&] { m->GetCode(0); });
  attempt([&] { m->GetCodeName(0); });
  attempt([&] { m->GetCodeShortCut(0); });
  attempt([&] { m->GetCodeObjectType(0u); });
  attempt([&] { m->GetCodeIndex("1001"); });
  attempt([&] { m->IsCodeAvailable("1001"); });
  attempt([&] { m->IsLayerAvailable("L1"); });
  attempt([&] { m->IsAttributeAvailable("X"); });
  attempt([&] { m->GetCurrentCodeName(); });
  attempt([&] { m->GetCurrentCodeShortCut(); });
  attempt([&] { m->GetCurrentCodeObjectType(); });
  attempt([&] { m->GetCurrentCodeState(); });
  attempt([&] { m->SetCurrentCodeState(2); });
  attempt([&] { m->GetAttribute(0); });
  attempt([&] { m->GetAttributeIndex("X"); });
  attempt([&] { m->GetAttributeItem(0, row); });
  attempt([&] { m->GetCurrentAttributeType(); });
  attempt([&] { m->GetCurrentAttributeValueType(); });
  attempt([&] { m->GetCurrentAttributeValueRegion(); });
  attempt([&] { m->GetCurrentDefaultValue(); });
  attempt([&] { m->GetCurrentValueList(); });
  attempt([&] { m->GetCurrentValueListAsArray(row); });
  attempt([&] { m->IsCodeShortCutUnique("1", nullptr); });
  // The edits start here. They may throw or do nothing, but the counts at the end show that they
  // neither add a list nor remove the remaining one.
  attempt([&] { m->UpdateCurrentCodelist("New"); });
  attempt([&] { m->UpdateCurrentCodelistAuthor("a"); });
  attempt([&] { m->UpdateCurrentCodelistDBName("/x"); });
  attempt([&] { m->CopyCurrentCodelist("Copy"); });
  // A second deletion with Roads already gone. It must not fall on Rivers, and the count of
  // deleted lists must stay at one.
  attempt([&] { m->DeleteCurrentCodelist(); });
  attempt([&] { m->RemoveCurrentCodelist(); });
  attempt([&] { m->AddLayer("L9"); });
  attempt([&] { m->InsertLayer("L9", "L1"); });
  attempt([&] { m->DeleteCurrentLayer(); });
  attempt([&] { m->UpdateCurrentLayer("L8"); });
  attempt([&] { m->AddCode("9", nullptr); });
  attempt([&] { m->InsertCode("9", "1001"); });
  attempt([&] { m->DeleteCurrentCode(); });
  attempt([&] { m->UpdateCurrentCode(text); });
  attempt([&] { m->UpdateCurrentCodeName(text); });
  attempt([&] { m->UpdateCurrentCodeShortCut(text); });
  attempt([&] { m->UpdateCurrentCodeObjectType(text); });
  attempt([&] { m->AddAttribute("W"); });
  attempt([&] { m->InsertAttribute("W", "X"); });
  attempt([&] { m->DeleteCurrentAttribute(); });
  attempt([&] { m->MoveAttributeItem("X", "Y"); });
  attempt([&] { m->UpdateCurrentAttribute("V"); });
  attempt([&] { m->UpdateCurrentAttributeType("Fixed"); });
  attempt([&] { m->UpdateCurrentValueType("Integer"); });
  attempt([&] { m->UpdateCurrentValueRegion("Range"); });
  attempt([&] { m->UpdateCurrentDefaultValue("1"); });
  attempt([&] { m->UpdateCurrentValueList("1"); });
  attempt([&] { m->SetCurrentValueListAsArray(row); });
  std::vector<std::string> full{"a", "b", "c", "d", "e", "f"};
  attempt([&] { m->UpdateCurrentAttributeItem(full); });
  // Called twice, so the second call starts from the state the first one left.
  attempt([&] { m->SwitchLayerView(); });
  attempt([&] { m->SwitchLayerView(); });
  // At least one step has to throw. The exact number is left open, so a step may change from
  // throwing to returning quietly without breaking the test.
  EXPECT_GT(refused, 0);
  // Rivers alone is left and Roads is counted once as deleted, so renaming to New, copying to Copy
  // and deleting again left no trace in the lists.
  EXPECT_EQ(m->GetCountOfCodelist(), 1u);
  EXPECT_EQ(m->GetCodelist(0), "Rivers");
  EXPECT_EQ(m->GetCountOfDeletedCodelist(), 1u);
}

}  // namespace
