// Lomra: an output named on the command line that is a FIFO, named in the line that refuses
// it. Lomra speaks English.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "format/export/LomraConsole.h"
#include "format/export/LomraMain.h"
#include "format/export/LomraPaths.h"
#include "format/export/tests/LomraProject.h"
#include "maker/gx/fixtures/JobFixture.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <sstream>

#include <sys/stat.h>

namespace userreads {
namespace {

// The job "Alpha" of a database folder and a format file, on the drive U:, converted into
// output (a drive path) as Lomra's main() runs it; what it printed.
std::string convertInto(const std::string& output) {
  testsupport::TempDir project;
  platform::fs::ScopedDrive drive{'U', project.path()};
  std::filesystem::create_directories(project.file("JDQ"));
  gx::fixtures::WriteJob(project.file("JDQ"), "alpha", sampleJob("Alpha"));
  project.write("points.frt", LomraProject::testdataFile("points.frt"));
  std::ostringstream said;
  const lomra::LomraConsole console{said, {}};
  std::vector<std::string> arguments;
  for (const std::string& word :
       {std::string("/j"), std::string("Alpha"), std::string("/f"), std::string("U:\\points.frt"), std::string("/o"),
        output, std::string("/p"), std::string("U:\\JDQ")})
    arguments.push_back(lomra::LomraArgumentText(word).value_or(word));
  lomra::LomraMain(arguments, console);
  return said.str();
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Lomra",
              .place = "the line that refuses an output /o that is a FIFO",
              .language = Language::English,
              .fileName = "管道.txt",
              .reason = "it is a FIFO, not a regular file",
              .run = [](const std::string& file, const std::string&) {
                ::mkfifo(file.c_str(), 0600);
                // The output as the user gives it: its drive path, the GBK folder by its own bytes.
                return convertInto(platform::fs::nativeToDrive(file));
              }}};
}

}  // namespace userreads
