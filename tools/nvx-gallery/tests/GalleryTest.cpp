/*
 * Starts the gallery program as a child process and judges it from outside, by its exit code, its
 * printed text and the PNG files it writes. Most tests go through run(), and listed() builds on it
 * to get the class names. The picture tests write into the artefact folder, load the file again
 * and look for colours at places computed from the picture's size. Some of them write the same
 * file name as the test that photographs every page, so they make their own picture before reading
 * it.
 */
#include "platform/ui/InactiveSelection.h"
#include "tools/testsupport/TestSupport.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// status is the exit code, or -1 when the pipe could not be opened or the process did not exit
// normally; output holds standard output and standard error mixed.
struct GalleryRun {
  int status;
  std::string output;
};

GalleryRun run(const std::string& arguments) {
  GalleryRun result{-1, {}};
  // The arguments are pasted into a shell command without quoting, so a space separates two of
  // them and an empty string gives the gallery no argument. A program the shell cannot find shows
  // as the shell's own exit code, not as -1.
  FILE* pipe = ::popen((std::string(NVX_GALLERY) + " " + arguments + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not an exit code: an exit with 2 has to be unpacked by
  // WEXITSTATUS before a test can compare it with 2.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::string> listed() {
  std::vector<std::string> names;
  // Every output line becomes a name, and run() mixes in standard error, so a warning printed
  // during --list would appear here as a class.
  std::istringstream lines(run("--list").output);
  for (std::string line; std::getline(lines, line);) names.push_back(line);
  return names;
}

TEST(NvxGalleryTest, ListsItsClasses) {
  const std::vector<std::string> names = listed();
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "CNvxSizeGripper"));
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "CNvxButtonOwnerDraw"));
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "CNvxWinThread"));
}

TEST(NvxGalleryTest, ListsTheStandardDialogs) {
  const std::vector<std::string> names = listed();
  for (const char* name : {"CNvxDialogAbout", "CNvxDialogCustomFile", "CNvxDialogProgress"})
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
}

TEST(NvxGalleryTest, ListsTheListViewsFindDialogAndColumnChooser) {
  const std::vector<std::string> names = listed();
  for (const char* name : {"CNvxListViewFindDialog", "CNvxReportViewColumnsDlg"})
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
}

TEST(NvxGalleryTest, EveryPageIsPhotographedIntoAnArtefact) {
  for (const std::string& name : listed()) {
    const std::string png = std::string(TERRAK_ARTIFACT_DIR) + "/nvx-gallery-" + name + ".png";
    // Removes the picture of an earlier run, so that the load below can succeed only with a file
    // written by this one.
    std::remove(png.c_str());
    const GalleryRun photo = run(name + " --screenshot " + png);
    EXPECT_EQ(0, photo.status) << photo.output;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG")) << png;
    EXPECT_GT(image.width(), 100) << name;
    EXPECT_GT(image.height(), 50) << name;
  }
}

TEST(NvxGalleryTest, TheGripperSitsInTheLowerRightCornerOfItsPicture) {
  const std::string png = std::string(TERRAK_ARTIFACT_DIR) + "/nvx-gallery-CNvxSizeGripper.png";
  ASSERT_EQ(0, run("CNvxSizeGripper --screenshot " + png).status);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG"));
  // Takes the background from the middle of the lower edge, away from the corner. In a 200 by 100
  // picture that is pixel (100, 94), compared with the square from x 188 to 199 and y 88 to 99.
  const QRgb background = image.pixel(image.width() / 2, image.height() - 6);
  bool marked = false;
  for (int y = image.height() - 12; y < image.height(); ++y)
    for (int x = image.width() - 12; x < image.width(); ++x) marked |= image.pixel(x, y) != background;
  EXPECT_TRUE(marked) << "the grip glyph is drawn in the corner";
}

// The leftmost column of the selected (highlighted) row of a picture, found from a column
// at three eighths of the width; -1 when no row is highlighted there.
int highlightStart(const QImage& image) {
  const int probe = image.width() * 3 / 8;
  for (int y = 0; y < image.height(); ++y) {
    const QColor at = image.pixelColor(probe, y);
    // Highlighted means blue at least 60 above red. Grey (200, 200, 200) fails, as 200 is below
    // 260; a blue such as (0, 120, 215) passes.
    if (at.blue() < at.red() + 60) continue;
    for (int x = 0; x < probe; ++x)
      if (image.pixelColor(x, y) == at) return x;
    // Nothing to the left has the same colour, so the highlight begins at the probe itself. The
    // result therefore never exceeds three eighths of the width.
    return probe;
  }
  return -1;
}

TEST(NvxGalleryTest, TheExplorerShowsItsReportViewBesideTheTreeOrAloneWhenCollapsed) {
  const struct {
    const char* page;
    bool treeShown;
  } cases[] = {{"CNvxExplorerView", true}, {"CNvxExplorerViewCollapsed", false}};
  for (const auto& c : cases) {
    const std::string png = std::string(TERRAK_ARTIFACT_DIR) + "/nvx-gallery-" + c.page + ".png";
    ASSERT_EQ(0, run(std::string(c.page) + " --screenshot " + png).status) << c.page;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG")) << c.page;
    const int start = highlightStart(image);
    ASSERT_GE(start, 0) << c.page << ": the selected point is highlighted in the report view";
    // With a picture 640 wide the start must lie above 160, and highlightStart probes at 240, so a
    // list that begins further right than the probe is not found at all.
    if (c.treeShown) EXPECT_GT(start, image.width() / 4) << c.page << ": the tree sits to the left of the list";
    else EXPECT_LT(start, 20) << c.page << ": the list takes the whole width";
  }
}

// The longest run of pixels of colour in one row of the picture, left of column end.
int longestRun(const QImage& image, const QColor& colour, int end) {
  int longest = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0, run = 0; x < end; ++x) {
      // Any other colour resets the count, and each row starts again from 0, so a run never joins
      // two rows. Match, match, other, match counts 1, 2, 0, 1 and leaves longest at 2.
      run = image.pixelColor(x, y) == colour ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  return longest;
}

// The gallery starts as the suite's programs do: of the explorer's two selections, the
// report's point (the pane with the keyboard) is drawn in the active colour and the tree's
// "Punti" in the inactive grey, never both alike.
TEST(NvxGalleryTest, TheExplorersPaneWithoutTheKeyboardDrawsItsSelectionGrey) {
  const std::string png = std::string(TERRAK_ARTIFACT_DIR) + "/nvx-gallery-CNvxExplorerView-focus.png";
  ASSERT_EQ(0, run("CNvxExplorerView --screenshot " + png).status);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(png), "PNG"));
  const int report = highlightStart(image);
  ASSERT_GT(report, image.width() / 4) << "the report's point is drawn in the active colour, right of the tree";
  // The search ends where the report's highlight begins, so only grey on the tree's side counts.
  EXPECT_GE(longestRun(image, platform::ui::InactiveSelectionColour(), report), 20)
      << "the tree's selected node is drawn in the inactive colour";
}

// Shown for the user (no photograph), a page stays up until it is closed, also one whose
// window runs a modal loop of its own: "timeout" has to end it (status 124).
TEST(NvxGalleryTest, APageShownForTheUserStaysUpUntilClosed) {
  for (const char* name : {"CNvxSizeGripper", "CNvxDialogCustomFile"}) {
    // The platform is set here because the gallery chooses offscreen by itself only for
    // --screenshot. A page that ends within the three seconds returns its own code instead of 124
    // and fails the test.
    const std::string command =
        std::string("env QT_QPA_PLATFORM=offscreen timeout 3 ") + NVX_GALLERY + " " + name + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 124) << name << ": " << output;
  }
}

TEST(NvxGalleryTest, AWrongCommandLineIsRefused) {
  // The first and third break the form of the command line; the second has the right form but
  // names no page. The last is well formed and fails only on saving, hence 1.
  EXPECT_EQ(2, run("").status);
  EXPECT_EQ(2, run("CNoSuchClass --screenshot /tmp/never.png").status);
  EXPECT_EQ(2, run("CNvxSizeGripper --photo x.png").status);
  EXPECT_EQ(1, run("CNvxSizeGripper --screenshot /nonexistent-folder/x.png").status);
}

}  // namespace
