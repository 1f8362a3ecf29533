/*
 * Pins down what a tree item's packed value permits, as plain value tests with no driver, tree or
 * instrument. One table runs catalogue values through the predicates, the drop-target bit and the
 * number extraction; a second test combines two such values, a dragged source and a target, into a
 * drop effect. The last fixes the exact bits of two values of the import dialog.
 */
#include "data-exchange/drivers/TreeItemData.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

// One row of the table, filled by position: the seven adjacent bools compile in any order, so a
// new one must be added at the same place in each row.
struct ValueCase {
  const char* node;
  TreeItemData value;
  bool rename, del, newFolder, drag, drop, fileInfo, instrument;
  // Zero for values without a number, but also for job 0, so a zero alone doesn't tell the two
  // apart.
  std::uint32_t number;
};

TEST(TreeItemData, WhatEachCatalogueValueAllows) {
  // The two rows for format slot 3 differ in the lowest bit, 0x440 against 0x441, and in nothing
  // but the delete answer; both still give number 3.
  const ValueCase cases[] = {
      {"placeholder", 0, false, false, false, false, false, false, false, 0},
      {"port as inserted", tid::kPortInserted, false, false, false, false, false, false, true, 0},
      {"port without instrument", tid::kPortNoInstrument, false, false, false, false, false, false, true, 0},
      {"open port / Jobs", tid::kPortOpen, false, true, false, false, true, false, true, 0},
      {"Codelists", tid::kCodelistsFolder, false, true, false, true, true, false, true, 0},
      {"Formats", tid::kFormatsFolder, false, true, false, false, true, false, true, 0},
      {"old Formats", tid::kOldFormatsFolder, false, false, false, false, true, false, true, 0},
      {"old Codelist item", tid::kOldDataItem, false, true, false, true, true, false, true, 0},
      {"old Measurement Data", tid::kOldMeasurementItem, false, true, false, true, false, false, true, 0},
      {"job 7", withNumber(7, 0x441), false, true, false, false, true, false, true, 7},
      {"measurements of job 12", withNumber(12, 0x403), false, true, false, true, false, false, true, 12},
      {"format slot 3", withNumber(3, 0x440), false, false, false, false, true, false, true, 3},
      {"deletable format slot 3", withNumber(3, 0x441), false, true, false, false, true, false, true, 3},
      {"job 0", withNumber(0, 0x441), false, true, false, false, true, false, true, 0},
      {"memory card", tid::kMemoryCard, false, true, true, true, true, false, true, 0},
      {"card file", tid::kCardFile, true, true, false, true, false, true, true, 0},
      {"internal memory", tid::kInternalMemory, false, false, false, true, false, false, true, 0},
      {"drive root", tid::kDriveRoot, false, false, true, false, true, false, false, 0},
      {"card drive without medium", tid::kCardDriveNoMedium, false, false, false, false, false, false, false, 0},
      {"CD-ROM", tid::kCdRom, false, false, false, false, false, false, false, 0},
      {"read-only folder", tid::kReadOnlyFolder, false, false, false, true, false, false, false, 0},
      {"Tesk folder on a card", tid::kTeskFolder, false, false, true, true, true, false, false, 0},
      {"folder", tid::kFolder, true, true, true, true, true, false, false, 0},
      {"read-only file", tid::kReadOnlyFile, false, false, false, true, false, true, false, 0},
      {"file", tid::kFile, true, true, false, true, false, true, false, 0},
  };
  for (const ValueCase& c : cases) {
    // Names the row in a failure, as the expectations below are the same for each row and don't
    // stop the loop.
    SCOPED_TRACE(c.node);
    EXPECT_EQ(canRename(c.value), c.rename);
    EXPECT_EQ(canDelete(c.value), c.del);
    EXPECT_EQ(canNewFolder(c.value), c.newFolder);
    EXPECT_EQ(canDrag(c.value), c.drag);
    EXPECT_EQ((c.value & TID_DROP_TARGET) != 0, c.drop);
    EXPECT_EQ(showsFileInfo(c.value), c.fileInfo);
    EXPECT_EQ(isInstrumentSide(c.value), c.instrument);
    EXPECT_EQ(tidNumber(c.value), c.number);
  }
}

TEST(TreeItemData, DropEffects) {
  // A source that can also be deleted gives 3; the read-only file, which can be dragged but not
  // deleted, gives 2. A source that can't be dragged or a target without the drop bit gives 0.
  EXPECT_EQ(dropEffect(tid::kFile, tid::kFolder), 3);
  EXPECT_EQ(dropEffect(tid::kReadOnlyFile, tid::kFolder), 2);
  EXPECT_EQ(dropEffect(withNumber(4, 0x403), tid::kFolder), 3);
  EXPECT_EQ(dropEffect(tid::kFile, withNumber(4, 0x403)), 0);     // measurement data takes no drop
  EXPECT_EQ(dropEffect(withNumber(2, 0x440), tid::kFolder), 0);   // a format slot is never dragged
  EXPECT_EQ(dropEffect(tid::kFile, tid::kReadOnlyFolder), 0);
  EXPECT_EQ(dropEffect(tid::kFile, 0), 0);
}

TEST(TreeItemData, NamedFileValuesOfTheImportDialog) {
  // Compared for equality, so an extra bit fails too; the two values differ by TID_NAMED_FILE
  // alone.
  EXPECT_EQ(tid::kNamedFile, TID_NAMED_FILE | TID_ROOT | TID_FOLDER);
  EXPECT_EQ(tid::kNamedFolder, TID_ROOT | TID_FOLDER);
}

}  // namespace
}  // namespace drivers
