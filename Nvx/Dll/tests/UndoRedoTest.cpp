/*
 * Exercises the undo and redo stacks with states that count their own deletion, which makes
 * ownership visible. A state handed over by AddPrevious, or by an Undo or Redo that succeeds,
 * belongs to the stacks; the state returned belongs to the caller, who must delete it or hand it
 * back. Each test follows this exchange step by step, so the order of the calls matters.
 */
#include "Nvx/Dll/NvxUndoRedo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A state that counts its deletions.
class State : public CObject {
 public:
  State(std::string name, int* deleted) : name(std::move(name)), deleted_(deleted) {}
  ~State() override { ++*deleted_; }
  std::string name;

 private:
  int* deleted_;
};

// The cast is unchecked, so only State objects may be put on the stacks in these tests.
std::string nameOf(CObject* state) { return state ? static_cast<State*>(state)->name : "(null)"; }

TEST(NvxUndoRedoTest, UndoAndRedoSwapStatesAndDropTheRedoStackOnANewEdit) {
  // Declared outside the inner block, because the destructor of the stacks still raises it when
  // the block ends.
  int deleted = 0;
  {
    CNvxUndoRedo stacks;
    EXPECT_FALSE(stacks.CanUndo());
    State* current = new State("C", &deleted);
    // A failed Undo leaves current with the caller, which is why the same pointer can be passed
    // again below.
    EXPECT_EQ(nullptr, stacks.Undo(current)) << "nothing to undo";
    EXPECT_FALSE(stacks.CanRedo()) << "the state was not taken";

    stacks.AddPrevious(new State("A", &deleted));
    stacks.AddPrevious(new State("B", &deleted));
    CObject* undone = stacks.Undo(current);
    EXPECT_EQ("B", nameOf(undone));
    EXPECT_TRUE(stacks.CanRedo());
    CObject* redone = stacks.Redo(undone);
    EXPECT_EQ("C", nameOf(redone)) << "Undo(C) gave B; Redo(B) gives C back";
    EXPECT_FALSE(stacks.CanRedo());
    CObject* mine = stacks.Undo(redone);
    EXPECT_EQ("B", nameOf(mine)) << "B is the caller's again, C on redo";

    EXPECT_EQ(0, deleted);
    stacks.AddPrevious(new State("D", &deleted));
    EXPECT_EQ(1, deleted) << "the redo state C is deleted by a new edit";
    EXPECT_FALSE(stacks.CanRedo());
    delete mine;
    EXPECT_EQ(2, deleted);
  }
  EXPECT_EQ(4, deleted) << "A and D go with the stacks";
}

TEST(NvxUndoRedoTest, EmptyDeletesBothStacks) {
  int deleted = 0;
  CNvxUndoRedo stacks;
  stacks.AddPrevious(new State("A", &deleted));
  stacks.AddPrevious(new State("B", &deleted));
  // Leaves A on the undo stack and C on the redo stack, with B back in the caller's hands. Empty
  // therefore deletes two states, and B has to be deleted separately.
  CObject* undone = stacks.Undo(new State("C", &deleted));
  stacks.Empty();
  EXPECT_EQ(2, deleted);
  EXPECT_FALSE(stacks.CanUndo());
  EXPECT_FALSE(stacks.CanRedo());
  delete undone;
  EXPECT_TRUE(stacks.IsKindOf(RUNTIME_CLASS(CObject)));
  // Creation through the run-time class needs no arguments; the caller owns the object.
  CObject* created = RUNTIME_CLASS(CNvxUndoRedo)->CreateObject();
  EXPECT_NE(nullptr, dynamic_cast<CNvxUndoRedo*>(created));
  delete created;
}

}  // namespace
