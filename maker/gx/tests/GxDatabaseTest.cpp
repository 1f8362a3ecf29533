/*
 * Exercises the job database classes on files that the fixture writes into temporary folders. The
 * usual path is to select the storage kind, connect to a folder, then either walk the listing with
 * GetFirstDatabaseInfo and GetNextDatabaseInfo or hand the connection to a DbDatabaseC and open a
 * job by name. Database names pass as GBK bytes, job texts as wide strings. Two further tests
 * cover the date split and the text conversion.
 */
#include "maker/gx/Odm.h"
#include "maker/gx/Utl.h"
#include "maker/gx/fixtures/JobFixture.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gx::fixtures::JobSpec;

TEST(GxDatabase, ListsTheJobsOfAFolderInNameOrderAndPassesOverOtherFiles) {
  testsupport::TempDir dir;
  JobSpec b;
  b.name = platform::text::utf8ToGbk("测量 B");
  b.kind = 1;
  // Written before a, so the expected order cannot come from the order of writing.
  gx::fixtures::WriteJob(dir.path(), "b", b);
  JobSpec a;
  a.name = "A";
  a.creator = "Li";
  a.created = 59000.5;
  gx::fixtures::WriteJob(dir.path(), "a", a);
  // Neither this file nor notes.txt holds a job, so the listing below must end after two entries.
  dir.write("c.jdq", "not a database");
  dir.write("notes.txt", "x");

  ODM::DbConnectionC connection;
  ASSERT_TRUE(connection.SelectStorageType("Corvex_Vendb4"));
  connection.Connect(dir.path());
  ODM::DbDatabaseInfoC info;
  ASSERT_TRUE(connection.GetFirstDatabaseInfo(info));
  EXPECT_EQ(info.GetDatabaseName(), "a");
  EXPECT_EQ(info.GetJobName(), L"A");
  EXPECT_EQ(info.GetCreator(), L"Li");
  EXPECT_DOUBLE_EQ(info.GetCreationTime(), 59000.5);
  ASSERT_TRUE(connection.GetNextDatabaseInfo(info));
  EXPECT_EQ(info.GetDatabaseName(), "b");
  EXPECT_EQ(UTL::UnicodeToAscii(info.GetJobName()), b.name);
  EXPECT_EQ(info.GetKind(), 1);
  EXPECT_FALSE(connection.GetNextDatabaseInfo(info));
}

TEST(GxDatabase, RefusesAnUnknownStorageKindAMissingFolderAndAForeignName) {
  testsupport::TempDir dir;
  ODM::DbConnectionC connection;
  EXPECT_FALSE(connection.SelectStorageType("other"));
  // The refused kind leaves the connection without one, so even an existing folder cannot be
  // connected.
  EXPECT_THROW(connection.Connect(dir.path()), ODM::DbErrorC);
  ASSERT_TRUE(connection.SelectStorageType("Corvex_Vendb4"));
  EXPECT_THROW(connection.Connect(dir.file("missing")), ODM::DbErrorC);
  connection.Connect(dir.path());
  ODM::DbDatabaseC database;
  database.UseConnection(connection);
  // In the last two names the first two bytes are one GBK character. What makes them foreign is
  // the real separator after it, a backslash in one and a slash in the other.
  for (const char* name : {"", "..", "../x", "missing", "\xB2\xE2\\x", "\x81\x5C/x"})
    EXPECT_THROW(database.Open(name, 1), ODM::DbErrorC) << name;
  // Database names are GBK: the second byte of 乗 (0x81 0x5C) is no separator.
  for (const char* file : {"测量", "乗", "测量乗"}) {
    // The fixture takes the file name in UTF-8 while Open gets the same name in GBK, so the two
    // must be matched across encodings.
    gx::fixtures::WriteJob(dir.path(), file, JobSpec{});
    const std::string name = platform::text::utf8ToGbk(file);
    connection.Connect(dir.path());
    ODM::DbDatabaseC named;
    named.UseConnection(connection);
    EXPECT_NO_THROW(named.Open(name, 1)) << file;
    named.Close();
  }
}

TEST(GxDatabase, ReadsTheCoordinateSystemsSortedByName) {
  testsupport::TempDir dir;
  JobSpec job;
  job.name = "J";
  gx::fixtures::CoordSysSpec second;
  second.name = "Zeta";
  // Goes in ahead of Alpha and has no ellipsoid, so it checks both the sorting and the null
  // pointer for an absent part.
  job.coordSystems.push_back(second);
  gx::fixtures::CoordSysSpec first;
  first.name = "Alpha";
  first.ellipsoidName = "Bessel";
  first.a = 6377397.155;
  first.projectionName = "TM";
  first.projectionKind = 1;
  first.projectionParameters = {{"Lambda0", 9.0}, {"Scale0", 0.9996}};
  first.geoidName = "G";
  first.geoidFile = "g.gdm";
  first.geoidSystemKind = 2;
  first.geoidDatumKind = 1;
  job.coordSystems.push_back(first);
  gx::fixtures::WriteJob(dir.path(), "j", job);

  ODM::DbConnectionC connection;
  connection.SelectStorageType("Corvex_Vendb4");
  connection.Connect(dir.path());
  ODM::DbDatabaseC database;
  database.UseConnection(connection);
  database.Open("j", 1);
  ODM::DbTransformationSetExtentC extent(database, true);
  // Field 0 is the name and the 1 asks for ascending order, which brings Alpha to index 0.
  extent.SetupIterator(ODM::DbTransformationSetSortCriterionC(0, 1));
  ASSERT_EQ(extent.Count(), 2u);
  const ODM::DbTransformationSetC& cs = extent.At(0);
  EXPECT_EQ(cs.GetName(), L"Alpha");
  ASSERT_NE(cs.GetReferenceEllipsoid(), nullptr);
  EXPECT_DOUBLE_EQ(cs.GetReferenceEllipsoid()->GetSemiMajorAxis(), 6377397.155);
  ASSERT_NE(cs.GetProjection(), nullptr);
  EXPECT_EQ(cs.GetProjection()->GetKind(), 1);
  EXPECT_DOUBLE_EQ(cs.GetProjection()->GetParameters().Get("Lambda0"), 9.0);
  // FalseE was not among the stored parameters, so it reads 0 without an error.
  EXPECT_DOUBLE_EQ(cs.GetProjection()->GetParameters().Get("FalseE"), 0.0);
  ASSERT_NE(cs.GetGeoidModel(), nullptr);
  EXPECT_EQ(cs.GetGeoidModel()->GetFileName(), L"g.gdm");
  EXPECT_EQ(cs.GetRGCSModel(), nullptr);
  EXPECT_EQ(extent.At(1).GetReferenceEllipsoid(), nullptr);
  database.Close();
  EXPECT_FALSE(database.IsOpen());
}

TEST(GxUtilities, SplitsAModifiedJulianDate) {
  // 0.0 stands for no date and gives zeros, while 0.25 is already 6 h on the first day, 17
  // November 1858. The fractions .5 and .75 give 12 h and 18 h; seconds are not compared.
  struct Case {
    double mjd;
    int year, month, day, hour, minute;
  } cases[] = {{0.0, 0, 0, 0, 0, 0}, {0.25, 1858, 11, 17, 6, 0}, {51544.5, 2000, 1, 1, 12, 0}, {61388.75, 2026, 12, 14, 18, 0}};
  for (const Case& c : cases) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double second = 0;
    Unit::SetMjd(c.mjd, year, month, day, hour, minute, second);
    EXPECT_EQ(year, c.year) << c.mjd;
    EXPECT_EQ(month, c.month) << c.mjd;
    EXPECT_EQ(day, c.day) << c.mjd;
    EXPECT_EQ(hour, c.hour) << c.mjd;
    EXPECT_EQ(minute, c.minute) << c.mjd;
  }
}

TEST(GxUtilities, WideTextComesBackAsTheSameGbkBytes) {
  // Mixes two-byte characters with plain ASCII, so both widths go through the conversion.
  const std::string gbk = platform::text::utf8ToGbk("北京 job");
  EXPECT_EQ(UTL::UnicodeToAscii(UTL::AsciiToUnicode(gbk)), gbk);
  EXPECT_EQ(UTL::AsciiToUnicode(gbk), L"北京 job");
}

}  // namespace

// Every database the folder lists opens by the name it is listed by: a file whose name no
// database name leads back to (a backslash, a drive colon, bytes GBK cannot read) is passed
// over, as a file that is no job database is, never handed on to be "not found" later.
TEST(GxDatabase, ListsOnlyDatabasesItsNamesOpen) {
  testsupport::TempDir dir;
  const std::vector<std::string> files = {"X:1", "a\\b", "C:", "\xFF", "plain", platform::text::utf8ToGbk("测量")};
  for (const std::string& file : files) gx::fixtures::WriteJob(dir.path(), file, JobSpec{});
  ODM::DbConnectionC connection;
  ASSERT_TRUE(connection.SelectStorageType("Corvex_Vendb4"));
  connection.Connect(dir.path());
  std::vector<std::string> listed;
  ODM::DbDatabaseInfoC info;
  for (bool more = connection.GetFirstDatabaseInfo(info); more; more = connection.GetNextDatabaseInfo(info)) {
    listed.push_back(info.GetDatabaseName());
    ODM::DbDatabaseC database;
    database.UseConnection(connection);
    EXPECT_NO_THROW(database.Open(info.GetDatabaseName(), 1)) << info.GetDatabaseName();
    // EXPECT_NO_THROW does not end the test, so a failed open also gets here and must not be
    // closed.
    if (database.IsOpen()) database.Close();
  }
  // An empty listing would pass the loop, so the two ordinary names are required here.
  EXPECT_NE(std::find(listed.begin(), listed.end(), "plain"), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), platform::text::utf8ToGbk("测量")), listed.end());
}

// A database is a file of the connected folder: a name that reads as a drive path ("T:decoy",
// "T:\decoy") never opens a database elsewhere, whatever that drive holds.
TEST(GxDatabase, ANameReadingAsADrivePathOpensNothingOutsideTheFolder) {
  testsupport::TempDir dir;
  testsupport::TempDir elsewhere;
  // Points drive T at a folder that does hold a decoy job, so a name followed as a drive path
  // would find a database and the test would notice.
  const platform::fs::ScopedDrive drive('T', elsewhere.path());
  JobSpec outside;
  outside.name = "Q";
  gx::fixtures::WriteJob(elsewhere.path(), "decoy", outside);
  ODM::DbConnectionC connection;
  ASSERT_TRUE(connection.SelectStorageType("Corvex_Vendb4"));
  connection.Connect(dir.path());
  for (const std::string name : {"T:decoy", "T:\\decoy", "T:"}) {
    // An empty path is the connection's refusal of the name; Open must then throw and leave the
    // database closed.
    EXPECT_EQ(connection.DatabaseFile(name), "") << name;
    ODM::DbDatabaseC database;
    database.UseConnection(connection);
    EXPECT_ANY_THROW(database.Open(name, 1)) << name;
    EXPECT_FALSE(database.IsOpen()) << name;
  }
}
