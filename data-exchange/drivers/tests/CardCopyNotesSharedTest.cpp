// Two programs sending to instruments at once, each with the notes it read at its start: what
// each noted is kept after both saved, and the entry another tool changed is not taken again.

#include "data-exchange/drivers/CardCopyNames.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace drivers {
namespace {

const std::string kFolder = "COM7: OstraE\\Memory Card\\DATA";

CardEntry entry(const std::string& name, std::uint32_t size) { return CardEntry{name, false, size, 0x5a21, 0x6000}; }

TEST(CardCopyNotesShared, TwoProgramsSavingInTurnKeepEachOthersNotes) {
  testsupport::ScopedRegistry registry;
  CardCopyNotes first, second;
  first.load();
  second.load();
  // "测量一.dat" and "测量二.dat" in code page 936.
  const std::string one = "\xb2\xe2\xc1\xbf\xd2\xbb.dat", two = "\xb2\xe2\xc1\xbf\xb6\xfe.dat";
  first.note(kFolder, one, entry("B2E2C1~1.DAT", 10));
  first.save();
  second.note(kFolder, two, entry("B2E2C1~2.DAT", 20));
  second.save();

  CardCopyNotes next;
  next.load();
  const std::vector<CardEntry> card = {entry("B2E2C1~1.DAT", 10), entry("B2E2C1~2.DAT", 20)};
  EXPECT_EQ(next.nameFor(kFolder, one, CopyKind::File, card), "B2E2C1~1.DAT");
  EXPECT_EQ(next.nameFor(kFolder, two, CopyKind::File, card), "B2E2C1~2.DAT");
  // The first program sees the second's copy after its own next save.
  first.save();
  EXPECT_EQ(first.nameFor(kFolder, two, CopyKind::File, card), "B2E2C1~2.DAT");
}

TEST(CardCopyNotesShared, AnEntryAnotherToolChangedIsNotTakenForTheCopy) {
  testsupport::ScopedRegistry registry;
  CardCopyNotes notes;
  notes.load();
  const std::string one = "\xb2\xe2\xc1\xbf\xd2\xbb.dat";
  notes.note(kFolder, one, entry("B2E2C1~1.DAT", 10));
  notes.save();
  CardCopyNotes next;
  next.load();
  const std::vector<CardEntry> changed = {entry("B2E2C1~1.DAT", 11)};
  EXPECT_NE(next.nameFor(kFolder, one, CopyKind::File, changed), "B2E2C1~1.DAT");
}

TEST(CardCopyNotesShared, ANoteTheRegistryCannotTakeIsReportedAndKeptForTheNextSave) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir blocked;
  {
    std::ofstream(blocked.file("file")) << "a file where the registry folder would be";
  }
  CardCopyNotes notes;
  notes.load();
  const std::string one = "\xb2\xe2\xc1\xbf\xd2\xbb.dat";
  notes.note(kFolder, one, entry("B2E2C1~1.DAT", 10));
  {
    testsupport::ScopedEnv unwritable("TERRAK_REGISTRY_DIR", blocked.file("file") + "/registry");
    EXPECT_FALSE(notes.save());
  }
  EXPECT_TRUE(notes.save());
  CardCopyNotes next;
  next.load();
  EXPECT_EQ(next.nameFor(kFolder, one, CopyKind::File, {entry("B2E2C1~1.DAT", 10)}), "B2E2C1~1.DAT");
}

TEST(CardCopyNotesShared, AnUploadThatCopiedNothingLeavesTheRegistryAlone) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir blocked;
  {
    std::ofstream(blocked.file("file")) << "a file where the registry folder would be";
  }
  CardCopyNotes notes;
  notes.load();
  testsupport::ScopedEnv unwritable("TERRAK_REGISTRY_DIR", blocked.file("file") + "/registry");
  EXPECT_TRUE(notes.save());
}

}  // namespace
}  // namespace drivers
