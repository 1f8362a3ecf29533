/*
 * Checks that the header readers for geoid and RGCS files take well-formed headers and raise
 * CvtErrorC for malformed ones and for paths that are no regular file.
 */
#include "maker/gx/Cvt.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(GxModelFiles, ReadsTheGeoidAndRgcsHeaders) {
  testsupport::TempDir dir;
  CVT::GeoidFileBodyC geoid;
  // CR LF lines, ended by an empty line with binary bytes after it; the RGCS case below uses bare
  // LF and has no empty line.
  CVT::GeoidC::GetGeoidFileBody(dir.write("g.gdm", "@GEOID\r\nCoordType=9\r\nEllipsoid=WGS 1984\r\n\r\n\x01\x02"), geoid);
  EXPECT_EQ(geoid.GetCoordType(), 9);
  EXPECT_EQ(geoid.GetEllips(), "WGS 1984");
  CVT::RgcsFileBodyC rgcs;
  CVT::RgcsC::RGCS_GetRgcsFileBodyData(dir.write("r.rgm", "@RGCS\nMethod=4\n"), rgcs);
  EXPECT_EQ(rgcs.GetMethod(), 4);
}

TEST(GxModelFiles, RefusesWhatIsNoModelFile) {
  testsupport::TempDir dir;
  // In the seventh case CoordType follows the empty line, where the header has already ended.
  const std::string cases[] = {"", "@RGCS\nMethod=1\n", "@GEOID\n", "@GEOID\nCoordType=x\n", "@GEOID\nCoordType=70000\n",
                               "@GEOID\nno equals sign\n", "@GEOID\nEllipsoid=A\n\nCoordType=1\n",
                               "@GEOID\n" + std::string(5000, 'x')};
  for (const std::string& bytes : cases) {
    CVT::GeoidFileBodyC body;
    EXPECT_THROW(CVT::GeoidC::GetGeoidFileBody(dir.write("bad.gdm", bytes), body), CVT::CvtErrorC) << bytes;
  }
  CVT::GeoidFileBodyC body;
  EXPECT_THROW(CVT::GeoidC::GetGeoidFileBody(dir.file("missing.gdm"), body), CVT::CvtErrorC);
  EXPECT_THROW(CVT::GeoidC::GetGeoidFileBody(dir.path(), body), CVT::CvtErrorC);
  // Opening a pipe for reading normally waits for a writer, so the refusal must come without
  // waiting.
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.gdm"));
  EXPECT_THROW(CVT::GeoidC::GetGeoidFileBody(fifo, body), CVT::CvtErrorC);
}

}  // namespace
