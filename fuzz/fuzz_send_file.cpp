// A PC file sent to an instrument line by line (COstraA::OpenSendFile): read as a text file
// through the drive map, lines without their line ends, Ctrl-Z ending the text; the lines
// written back with CR LF read back the same.

#include "data-exchange/drivers/OstraA.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/TextLines.h"

namespace {

class SendFileReader : public drivers::COstraA {
 public:
  SendFileReader() : COstraA(drivers::DriverHost{}) {}
  int PrepareInstrument(int) override { return 0; }
  int SelectFormat() override { return 0; }
  int IsUntimed() override { return 0; }
  int RefreshTree(int, int) override { return 0; }
  const std::vector<std::string>& lines() const { return m_file.lines; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::fs::ScopedDrive drive('D', fuzz::workFolder());
  fuzz::writeInput("send.tesk", data, size);
  SendFileReader reader;
  if (!reader.OpenSendFile("D:\\send.tesk")) return 0;
  std::string written;
  for (const std::string& line : reader.lines()) {
    fuzz::require(line.find('\n') == std::string::npos, "a line holds no line feed");
    platform::text::appendCrLfLine(written, line);
  }
  const auto again = platform::text::splitLines(written, platform::text::LineReaderOptions{true});
  fuzz::require(again == reader.lines(), "lines written with CR LF read back the same");
  return 0;
}
