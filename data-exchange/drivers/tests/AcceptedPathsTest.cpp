/*
 * Checks which tree paths a COstraA driver accepts as a file and as a folder for a mask of data
 * kinds, using a table of paths, masks and expected answers.
 */
#include "data-exchange/drivers/OstraA.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

// The overrides answer 0 without any instrument, so the path checks can run on a default
// DriverHost.
class PlainLink : public COstraA {
 public:
  PlainLink() : COstraA(DriverHost{}) {}
  int PrepareInstrument(int) override { return 0; }
  int SelectFormat() override { return 0; }
  int IsUntimed() override { return 0; }
  int RefreshTree(int, int) override { return 0; }
};

TEST(AcceptedPaths, ByLastComponentAndKindMask) {
  PlainLink link;
  struct Case {
    const char* path;
    int mask;
    int file;
    int folder;
  } cases[] = {
      {"COM1: TPS\\Codelist", kKindCodeLists, 1, 1},
      {"COM1: TPS\\Codelist 3", kKindFixpoints, 0, 0},
      {"COM1: TPS\\Fixpoints", kKindFixpoints, 1, 1},
      {"COM1: TPS\\Measurement Data", kKindMeasurements, 1, 1},
      {"COM1: TPS\\Measurement Data", kKindFixpoints, 0, 0},
      {"COM1: TPS\\Jobs", kKindFixpoints, 0, 1},
      {"COM1: TPS\\Job 7", kKindFixpoints | kKindMeasurements, 0, 1},
      {"COM1: TPS\\Formats", 0xFF, 0, 0},
      {"Codelist", kKindCodeLists, 1, 1},
  };
  for (const Case& c : cases) {
    // File and folder are judged apart: "Jobs" with the fixpoint mask is no accepted file but an
    // accepted folder, and "Formats" is neither even with mask 0xFF.
    EXPECT_EQ(link.IsAcceptedFile(c.path, c.mask), c.file) << c.path << " " << c.mask;
    EXPECT_EQ(link.IsAcceptedFolder(c.path, c.mask), c.folder) << c.path << " " << c.mask;
  }
  // A null path must give 0 even with the low eight mask bits all set.
  EXPECT_EQ(link.IsAcceptedFile(nullptr, 0xFF), 0);
  EXPECT_EQ(link.IsAcceptedFolder(nullptr, 0xFF), 0);
}

}  // namespace
}  // namespace drivers
