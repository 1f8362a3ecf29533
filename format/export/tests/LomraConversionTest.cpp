/*
 * Runs survey job conversions end to end against a throwaway project folder and checks the return
 * code, the console text and the bytes of the output file. Jobs are added as databases under JDQ,
 * format files are read from CONVERT, and the tests address these folders as drive T: while
 * reading results back by relative path. Some tests call the converter object, through a small
 * wrapper or directly, to see its code and its current coordinate system; others go through the
 * command line entry to see the printed lines too. Files, links and locks have to be in place
 * before the conversion starts, and contents to be compared later are captured before it.
 */
#include "format/export/Lomra.h"
#include "format/export/LomraMain.h"
#include "format/export/tests/LomraProject.h"
#include "format/export/tests/LomraTestConsole.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "platform/text/Codepage.h"
#include "platform/text/TextLines.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include <unistd.h>

namespace {

using gx::fixtures::CoordSysSpec;
using gx::fixtures::JobSpec;

// The parameters here and the proj string in the cs2cs comparison describe the same projection:
// meridian 117, scale 1, false easting 500000, false northing 0. Change one without the other and
// the grid test fails. The name is also what the geoid test expects when both model files fit.
CoordSysSpec transverseMercator() {
  CoordSysSpec cs;
  cs.name = "Beijing TM";
  cs.kind = 1;
  cs.ellipsoidName = "WGS84";
  cs.projectionName = "TM 117";
  cs.projectionKind = 1;
  cs.projectionParameters = {{"Lambda0", 117.0}, {"Scale0", 1.0}, {"FalseE", 500000.0}, {"FalseN", 0.0}};
  return cs;
}

struct Grid {
  double east = 0, north = 0;
};

// "id,east,north" lines of points.frt by point id.
std::map<std::string, Grid> pointsOf(const std::string& output) {
  // Keyed by id, so a later line with the same id replaces the earlier one: two P1 lines leave one
  // entry. A test that needs to see duplicates or line order must compare the raw text instead.
  std::map<std::string, Grid> points;
  for (const std::string& line : platform::text::splitLines(output)) {
    char id[64] = {};
    Grid grid;
    // The width 63 leaves one byte of id for the terminating null. "P1,116.400,39.900" gives three
    // conversions and is kept; a line with an empty id or fewer than two numbers gives less than 3
    // and is skipped without an error.
    if (std::sscanf(line.c_str(), "%63[^,],%lf,%lf", id, &grid.east, &grid.north) == 3) points[id] = grid;
  }
  return points;
}

// Gets an independent answer by running the PROJ command line tool through the shell. Arguments
// come as latitude, longitude, but the tool is fed longitude first, the order +proj=longlat
// expects. When no answer can be read the result stays 0, 0, so the caller has to test for that.
Grid cs2cs(const std::string& to, double latitude, double longitude) {
  std::ostringstream command;
  // The stream's default of six significant digits would turn 116.4001 into 116.4, a shift of
  // several metres on the ground, far beyond the millimetre being checked.
  command.precision(12);
  command << "echo " << longitude << " " << latitude << " | cs2cs -f %.4f +proj=longlat +ellps=WGS84 +to " << to;
  Grid grid;
  FILE* pipe = popen(command.str().c_str(), "r");
  // A null pipe only means the shell could not be started. If the shell runs but cs2cs is not
  // installed, popen still succeeds and fgets finds no line, which also ends in the zero grid.
  if (!pipe) return grid;
  char line[256] = {};
  if (fgets(line, sizeof line, pipe)) std::sscanf(line, "%lf %lf", &grid.east, &grid.north);
  pclose(pipe);
  return grid;
}

// Fixes the folders (formats from CONVERT, output into DATA, jobs from JDQ) so that a test names
// only what it varies. The defaults replace an existing output, since append is 0. An output
// outside DATA needs a direct call to ConvertJob.
int convert(lomra::Lomra& converter, const std::string& job, const std::string& format, const std::string& output,
            const std::string& geoid = "", const std::string& rgcs = "", std::int16_t sorting = -1,
            std::int16_t pointFilter = -1, std::int16_t append = 0, std::int16_t setup = 0) {
  return converter.ConvertJob(job, "T:\\CONVERT\\" + format, "T:\\DATA\\" + output, "T:\\JDQ", geoid, rgcs, sorting,
                              pointFilter, append, setup);
}

TEST(LomraConversion, TransverseMercatorGridAgreesWithCs2csToAMillimetre) {
  LomraProject project;
  JobSpec job = sampleJob("TM job");
  job.coordSystems = {transverseMercator()};
  project.addJob("tm", job);
  LomraTestConsole t;
  // The job name is given as two arguments, "TM" and "job", and still has to find the job called
  // "TM job".
  ASSERT_EQ(lomra::LomraMain({"/j", "TM", "job", "/f", "T:\\CONVERT\\points.frt", "/o", "T:\\DATA\\tm.txt", "/p",
                              "T:\\JDQ", "/r", "1"},
                             t.console),
            0);
  EXPECT_EQ(t.text(), "0:  Conversion OK");
  const auto points = pointsOf(project.read("DATA/tm.txt"));
  ASSERT_EQ(points.size(), 3u);
  for (const auto& p : job.points) {
    if (p.pointClass == 1 && p.id == "P1") continue;  // the later P1 record has the same id
    const Grid expected =
        cs2cs("+proj=tmerc +lat_0=0 +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +ellps=WGS84", p.latitude, p.longitude);
    // The points lie about 0.6 degrees west of the meridian, so a real easting is near 449000.
    // Zero can only come from a failed cs2cs call, and stopping here keeps that from looking like
    // a projection error.
    ASSERT_GT(expected.east, 0) << "cs2cs gave no answer";
    EXPECT_NEAR(points.at(p.id).east, expected.east, 0.001) << p.id;
    EXPECT_NEAR(points.at(p.id).north, expected.north, 0.001) << p.id;
  }
}

// Without a projection the two number columns hold degrees, so east carries the longitude and
// north the latitude in the checks at the end.
TEST(LomraConversion, AJobWithoutCoordinateSystemUsesNoneOnWgs84) {
  LomraProject project;
  project.addJob("plain", sampleJob("Plain"));
  lomra::Lomra converter;
  ASSERT_EQ(convert(converter, "Plain", "points.frt", "plain.txt"), 0);
  EXPECT_EQ(converter.CurrentCoordSys().GetName(), "<None>");
  EXPECT_EQ(converter.CurrentCoordSys().GetKind(), 1);
  ASSERT_NE(converter.CurrentCoordSys().GetEllipsoid(), nullptr);
  EXPECT_EQ(converter.CurrentCoordSys().GetEllipsoid()->GetName(), "WGS84");
  EXPECT_DOUBLE_EQ(converter.CurrentCoordSys().GetEllipsoid()->GetSemiMajorAxis(), 6378137.0);
  EXPECT_DOUBLE_EQ(converter.CurrentCoordSys().GetEllipsoid()->GetFlattening(), 1 / 298.257223563);
  const auto points = pointsOf(project.read("DATA/plain.txt"));
  EXPECT_NEAR(points.at("P2").east, 116.41, 1e-9);
  EXPECT_NEAR(points.at("P2").north, 39.91, 1e-9);
}

// A model file is checked against the numbers stored in the job, not just for existence. A misfit
// gives 13 for the geoid option and 14 for the RGCS option, while an option left out is no error:
// the conversion returns 0 but drops the job's coordinate system.
TEST(LomraConversion, GeoidAndRgcsOptionsMustFitTheJobsModels) {
  LomraProject project;
  project.addJob("plain", sampleJob("Plain"));
  JobSpec modelled = sampleJob("Modelled");
  CoordSysSpec cs = transverseMercator();
  cs.geoidName = "China geoid";
  cs.geoidFile = "china.gdm";
  cs.geoidSystemKind = 2;
  cs.geoidDatumKind = 1;
  cs.rgcsName = "Grid";
  cs.rgcsFile = "grid.rgm";
  // This number is compared with Method in the .rgm file: grid.rgm has 2 and is accepted,
  // other.rgm has 4 and gives 14.
  cs.rgcsModelKind = 2;
  modelled.coordSystems = {cs};
  project.addJob("modelled", modelled);
  // Accepted for the job although it names another ellipsoid than the WGS84 of the coordinate
  // system, so a differing ellipsoid name alone is no reason for 13.
  const std::string local = project.dir.write("DATA/GPS/GEOID/china.gdm", "@GEOID\r\nCoordType=1\r\nEllipsoid=Krassowsky\r\n\r\n");
  project.dir.write("DATA/GPS/GEOID/global.gdm", "@GEOID\r\nCoordType=9\r\nEllipsoid=WGS 1984\r\n\r\n");
  project.dir.write("DATA/GPS/GEOID/other.gdm", "@GEOID\r\nCoordType=2\r\n\r\n");
  project.dir.write("DATA/GPS/RGCS/grid.rgm", "@RGCS\r\nMethod=2\r\n\r\n");
  project.dir.write("DATA/GPS/RGCS/other.rgm", "@RGCS\r\nMethod=4\r\n\r\n");
  const std::string geoid = "T:\\DATA\\GPS\\GEOID\\";
  const std::string rgcs = "T:\\DATA\\GPS\\RGCS\\";

  // A null system goes with a refusal, where the current coordinate system is not compared.
  // "<None>" with result 0 is the quiet fallback: the file is written, but without the job's
  // projection.
  struct Case {
    const char* job;
    std::string geoid, rgcs;
    int result;
    const char* system;  // the coordinate system written with
  } cases[] = {
      {"Plain", geoid + "china.gdm", "", 13, nullptr},
      {"Plain", "", rgcs + "grid.rgm", 14, nullptr},
      {"Modelled", "", "", 0, "<None>"},                        // a model without its option
      {"Modelled", geoid + "china.gdm", "", 0, "<None>"},       // the RGCS file is still missing
      {"Modelled", geoid + "china.gdm", rgcs + "grid.rgm", 0, "Beijing TM"},
      {"Modelled", geoid + "global.gdm", rgcs + "grid.rgm", 13, nullptr},  // global datum, system 3
      {"Modelled", geoid + "other.gdm", rgcs + "grid.rgm", 13, nullptr},
      {"Modelled", geoid + "china.gdm", rgcs + "other.rgm", 14, nullptr},
      {"Modelled", rgcs + "grid.rgm", "", 13, nullptr},  // no geoid file at all
  };
  for (const Case& c : cases) {
    // A new converter for each row, so that a coordinate system left from the row before cannot
    // satisfy the check.
    lomra::Lomra converter;
    EXPECT_EQ(convert(converter, c.job, "points.frt", "m.txt", c.geoid, c.rgcs), c.result) << c.job << " " << c.geoid;
    if (c.system) EXPECT_EQ(converter.CurrentCoordSys().GetName(), c.system) << c.geoid << " " << c.rgcs;
  }
  lomra::Lomra converter;
  ASSERT_EQ(convert(converter, "Modelled", "points.frt", "m.txt", geoid + "china.gdm", rgcs + "grid.rgm"), 0);
  ASSERT_NE(converter.CurrentCoordSys().GetGeoidModel(), nullptr);
  // The model keeps the full drive path given as the option, not the bare "china.gdm" stored in
  // the job.
  EXPECT_EQ(converter.CurrentCoordSys().GetGeoidModel()->GetFileName(), geoid + "china.gdm");
  EXPECT_FALSE(local.empty());
}

TEST(LomraConversion, JobNamesAreCaseSensitiveAndOnlyPlainJobsConvert) {
  LomraProject project;
  project.addJob("a", sampleJob("Survey"));
  JobSpec other = sampleJob("Other kind");
  // The job is found by its name but is not of a kind that converts, hence 4 below and not the 10
  // of an unknown name.
  other.subKind = 2;
  project.addJob("b", other);
  lomra::Lomra converter;
  EXPECT_EQ(convert(converter, "survey", "points.frt", "x.txt"), 10);
  EXPECT_EQ(convert(converter, "Other kind", "points.frt", "x.txt"), 4);
  // The same converter has just failed twice; a refused job must not stop the next one from
  // converting.
  EXPECT_EQ(convert(converter, "Survey", "points.frt", "x.txt"), 0);
  LomraTestConsole t;
  EXPECT_EQ(lomra::LomraMain({"/j", "SURVEY", "/f", "T:\\CONVERT\\points.frt", "/o", "T:\\DATA\\x.txt", "/p",
                              "T:\\JDQ"},
                             t.console),
            10);
  EXPECT_EQ(t.text(), "Error 10: Job not found");
}

TEST(LomraConversion, WritesEveryBlockWithFiltersSortingAndSetupChoice) {
  LomraProject project;
  project.addJob("s", sampleJob("Sample"));
  lomra::Lomra converter;
  ASSERT_EQ(convert(converter, "Sample", "export.frt", "time.txt"), 0);
  // Whole file comparison, so block order, decimals and the CRLF line ends are all fixed here. P1
  // appears once although the job holds two records with that id.
  EXPECT_EQ(project.read("DATA/time.txt"),
            "BEGIN\r\nJOB Sample Wang 2026-12-14\r\nPOINTS\r\n"
            "PT S1 STN 116.3900 39.8900 48.000\r\n"
            "PT P2 WALL 116.4100 39.9100 51.000\r\n"
            "PT P1 TREE 116.4001 39.9001 50.500\r\n"
            "ST S1 1.550\r\nMS P1 12.5000 123.456\r\nMS P2 45.2500 150.500\r\n"
            "LN Fence\r\nEND\r\n");
  // The trailing numbers are sorting 1, point filter 1, append 0, setup 1. Both P1 records now
  // appear, and P2 comes first where the default order starts with S1. This format writes three
  // decimals, so 116.4001 reads 116.400.
  ASSERT_EQ(convert(converter, "Sample", "points.frt", "id.txt", "", "", 1, 1, 0, 1), 0);
  EXPECT_EQ(project.read("DATA/id.txt"),
            "P2,116.410,39.910\r\nP1,116.400,39.900\r\nP1,116.400,39.900\r\nS1,116.390,39.890\r\n");
  ASSERT_EQ(convert(converter, "Sample", "export.frt", "setup.txt", "", "", 1, 0, 0, 1), 0);
  // The LN line follows the ST line directly: with setup 1 the two MS lines of the first output
  // are gone.
  EXPECT_NE(project.read("DATA/setup.txt").find("ST S1 1.550\r\nLN Fence\r\n"), std::string::npos);
}

TEST(LomraConversion, AppendAddsAfterTheOldLinesOnlyAfterSuccessAndLeavesNoTemporaryFile) {
  LomraProject project;
  project.addJob("s", sampleJob("Sample"));
  testsupport::TempDir temporary;
  // Points temporary files at an empty folder of the test's own, so that anything a conversion
  // leaves behind shows up in the is_empty checks. It has to be set before the first conversion.
  testsupport::ScopedEnv tmpdir("TMPDIR", temporary.path());
  project.dir.write("CONVERT/broken.frt", "@t:FRT\r\nnot a format\r\n");

  lomra::Lomra converter;
  ASSERT_EQ(convert(converter, "Sample", "points.frt", "new.txt", "", "", 1, 0, 1), 0);  // no file yet: written
  EXPECT_EQ(project.read("DATA/new.txt"), "P2,116.410,39.910\r\nP1,116.400,39.900\r\nS1,116.390,39.890\r\n");

  project.dir.write("DATA/old.txt", "old line 1\r\nold line 2\r\n");
  ASSERT_EQ(convert(converter, "Sample", "points.frt", "old.txt", "", "", 1, 0, 1), 0);
  EXPECT_EQ(project.read("DATA/old.txt"),
            "old line 1\r\nold line 2\r\nP2,116.410,39.910\r\nP1,116.400,39.900\r\nS1,116.390,39.890\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));

  project.dir.write("DATA/kept.txt", "kept\r\n");
  // The broken format gives 1 even when appending; 3 is the code for an append whose output cannot
  // be written.
  EXPECT_EQ(convert(converter, "Sample", "broken.frt", "kept.txt", "", "", 1, 0, 1), 1);
  EXPECT_EQ(project.read("DATA/kept.txt"), "kept\r\n");
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
}

// Replace mode: the old output may only give way once the new content is complete, otherwise a
// failing format would cost the user the previous file.
TEST(LomraConversion, AFailedConversionLeavesAnOldOutputAsItWas) {
  LomraProject project;
  project.addJob("s", sampleJob("Sample"));
  project.dir.write("DATA/out.txt", "previous\r\n");
  project.dir.write("CONVERT/input.frt", "@frt_orig\r\n%NIn\r\n#LM\r\n#WR\r\n&L1.0\r\n&W1.0\r\n");
  lomra::Lomra converter;
  EXPECT_EQ(convert(converter, "Sample", "input.frt", "out.txt"), 1);
  EXPECT_EQ(project.read("DATA/out.txt"), "previous\r\n");
}

// An output named as the format file it reads is refused: the format file stays.
TEST(LomraConversion, AnOutputThatIsTheFormatFileIsRefused) {
  LomraProject project;
  project.addJob("s", sampleJob("Sample"));
  const std::string format = project.read("CONVERT/points.frt");
  lomra::Lomra converter;
  EXPECT_NE(converter.ConvertJob("Sample", "T:\\CONVERT\\points.frt", "T:\\CONVERT\\points.frt", "T:\\JDQ", "", "", -1, -1,
                                 0, 0),
            0);
  EXPECT_EQ(project.read("CONVERT/points.frt"), format);
}

// An output that is a file the conversion reads (its format file, the job's database) or one
// another program holds (a level data file open in the levelling report) is refused in both
// modes: the reason, naming the file, comes before the code's line, and the file keeps its bytes.
TEST(LomraConversion, AnOutputItReadsOrAnotherProgramHoldsIsRefusedWithTheReasonInBothModes) {
  const struct {
    const char* name;
    const char* output;
    const char* reason;
  } cases[] = {
      {"its format file", "CONVERT/points.frt", "it is T:\\CONVERT\\points.frt, a file this run reads"},
      {"its job database", "JDQ/s.jdq", "it is T:\\JDQ\\s.jdq, a file this run reads"},
      {"a file another program holds", "DATA/level.dat", "it is open in another program"},
  };
  for (const auto& c : cases) {
    // The same refusal ends in 3 when appending and in 1 when replacing, so both modes run for
    // every output.
    for (const char* append : {"1", "0"}) {
      SCOPED_TRACE(std::string(c.name) + ", /a " + append);
      LomraProject project;
      project.addJob("s", sampleJob("Sample"));
      project.dir.write("DATA/level.dat", "levels\r\n");
      // The file must exist before it can be held, and the holder has to live until the conversion
      // has returned. It is held in the other two cases as well, where it is not the output and
      // must not matter.
      const platform::fs::testing::HeldByAnotherProgram held(project.dir.file("DATA/level.dat"));
      ASSERT_TRUE(held.holds());
      const std::string before = project.read(c.output);
      std::string output = std::string("T:\\") + c.output;
      // The table uses forward slashes because the project reads files that way; the command line
      // and the expected message need the drive form, so "DATA/level.dat" becomes
      // "T:\DATA\level.dat".
      std::replace(output.begin(), output.end(), '/', '\\');
      LomraTestConsole t;
      const int code = lomra::LomraMain(
          {"/j", "Sample", "/f", "T:\\CONVERT\\points.frt", "/o", output, "/p", "T:\\JDQ", "/a", append}, t.console);
      const bool appending = std::string(append) == "1";
      EXPECT_EQ(code, appending ? 3 : 1);
      EXPECT_EQ(t.text(), "cannot write " + output + ": " + c.reason + "\n" +
                              (appending ? "Error 3:  File generation failed" : "Error 1:  Conversion failed"));
      EXPECT_EQ(project.read(c.output), before);
    }
  }
}

// Appending onto what is no regular file (a FIFO, a link to the format file it reads) is
// refused as an append is: the reason naming the output, the append's own code, the FIFO
// still a FIFO and the format file with its bytes.
TEST(LomraConversion, AnAppendOntoAFifoOrALinkToItsFormatFileIsRefusedAsAnAppend) {
  LomraProject project;
  project.addJob("s", sampleJob("Sample"));
  const std::string format = project.read("CONVERT/points.frt");
  // An ordinary blocking open of a FIFO waits for the other end, and nobody opens it here, so a
  // conversion that tried to read or write it that way would hang the test.
  testsupport::makeFifo(project.dir.file("DATA/pipe.txt"));
  std::filesystem::create_symlink(project.dir.file("CONVERT/points.frt"), project.dir.file("DATA/link.txt"));
  for (const char* name : {"pipe.txt", "link.txt"}) {
    SCOPED_TRACE(name);
    LomraTestConsole t;
    const int code = lomra::LomraMain({"/j", "Sample", "/f", "T:\\CONVERT\\points.frt", "/o",
                                       std::string("T:\\DATA\\") + name, "/p", "T:\\JDQ", "/a", "1"},
                                      t.console);
    EXPECT_EQ(code, 3);
    // Finding the text at position 0 makes this a starts-with check; the rest of the reason is
    // left open because it may differ between the FIFO and the link.
    EXPECT_EQ(t.text().rfind("cannot write T:\\DATA\\" + std::string(name), 0), 0u) << t.text();
    EXPECT_TRUE(t.text().ends_with("\nError 3:  File generation failed")) << t.text();
  }
  EXPECT_EQ(std::filesystem::status(project.dir.file("DATA/pipe.txt")).type(), std::filesystem::file_type::fifo);
  // is_symlink looks at the link itself, so this fails if the append had put a regular file in its
  // place.
  EXPECT_TRUE(std::filesystem::is_symlink(project.dir.file("DATA/link.txt")));
  EXPECT_EQ(project.read("CONVERT/points.frt"), format);
}

// The output is this run's own file, as the job list and the batch's outputs are: a symbolic
// link at its name onto a file outside the project is refused, replacing or appending, with
// the reason naming the output's drive path before the code's line; the linked file and the
// link stay as they were.
TEST(LomraConversion, AnOutputNamedByASymbolicLinkIsRefusedAndTheLinkedFileKept) {
  struct Row {
    const char* append;
    int code;
    const char* line;
  };
  for (const Row& row : {Row{"0", 1, "Error 1:  Conversion failed"}, Row{"1", 3, "Error 3:  File generation failed"}}) {
    SCOPED_TRACE(std::string("/a ") + row.append);
    testsupport::TempDir outside;
    const std::string linked = outside.write("notes.txt", "the user's file\r\n");
    // A fresh project for each mode: the link from the first round would still be there and the
    // second symlink call would fail.
    LomraProject project;
    project.addJob("s", sampleJob("Sample"));
    ASSERT_EQ(::symlink(linked.c_str(), project.dir.file("DATA/out.txt").c_str()), 0);
    LomraTestConsole t;
    const int code = lomra::LomraMain(
        {"/j", "Sample", "/f", "T:\\CONVERT\\points.frt", "/o", "T:\\DATA\\out.txt", "/p", "T:\\JDQ", "/a", row.append},
        t.console);
    EXPECT_EQ(code, row.code);
    EXPECT_EQ(t.text().rfind("cannot write T:\\DATA\\out.txt", 0), 0u) << t.text();
    // The message must not reveal where the link leads, only the name the user typed.
    EXPECT_EQ(t.text().find(outside.path()), std::string::npos) << t.text();
    EXPECT_TRUE(t.text().ends_with(std::string("\n") + row.line)) << t.text();
    EXPECT_EQ(outside.read("notes.txt"), "the user's file\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(project.dir.file("DATA/out.txt")));
  }
}

// Onto a full disk, replacing or appending, the reason names the output as the user gave it
// (its drive path), never the machine's path nor a staged file, and the old output stays.
TEST(LomraConversion, OnAFullDiskTheReasonNamesTheOutputInDriveForm) {
  for (const char* append : {"0", "1"}) {
    SCOPED_TRACE(std::string("/a ") + append);
    LomraProject project;
    project.addJob("s", sampleJob("Sample"));
    // Mounted before out.txt is written, since a mount over DATA would hide a file already there.
    // Being declared after the project, it is also destroyed before it.
    testsupport::SmallTmpfs tmpfs(project.dir.file("DATA"), "size=64k");
    // Mounting may not be permitted on the machine running the tests; that skips the whole test
    // instead of failing it.
    if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
    // A whole page of old lines: what is appended needs a page of its own.
    const std::string old(4096, 'o');
    project.dir.write("DATA/out.txt", old);
    // Only after the old output is in place, or there would be no room left to write it.
    tmpfs.fill();
    LomraTestConsole t;
    const int code = lomra::LomraMain(
        {"/j", "Sample", "/f", "T:\\CONVERT\\points.frt", "/o", "T:\\DATA\\out.txt", "/p", "T:\\JDQ", "/a", append},
        t.console);
    const bool appending = std::string(append) == "1";
    EXPECT_EQ(code, appending ? 3 : 1);
    EXPECT_EQ(t.text(), std::string("cannot write T:\\DATA\\out.txt: No space left on device\n") +
                            (appending ? "Error 3:  File generation failed" : "Error 1:  Conversion failed"));
    EXPECT_EQ(project.read("DATA/out.txt"), old);
  }
}

}  // namespace

namespace {

// Job name and paths enter as GBK bytes, while the file is looked up by its UTF-8 name: 北 arrives
// as B1 B1 and must become E5 8C 97 on disk. A path passed through unconverted would end up under
// another name and the final read would not find it.
TEST(LomraConversion, ChineseJobAndPathNamesReachTheFileSystemAsUtf8) {
  LomraProject project;
  project.addJob("cn", sampleJob(platform::text::utf8ToGbk("北区测量")));
  // The placeholder file makes the folder exist beforehand, so the conversion only has to create
  // the output in it.
  project.dir.write("DATA/成果/.keep", "");
  LomraTestConsole t;
  const std::string output = platform::text::utf8ToGbk("T:\\DATA\\成果\\北区.txt");
  ASSERT_EQ(lomra::LomraMain({"/j", platform::text::utf8ToGbk("北区测量"), "/f", "T:\\CONVERT\\points.frt", "/o",
                              output, "/p", "T:\\JDQ"},
                             t.console),
            0);
  EXPECT_EQ(project.read("DATA/成果/北区.txt"), "S1,116.390,39.890\r\nP2,116.410,39.910\r\nP1,116.400,39.900\r\n");
}

}  // namespace
