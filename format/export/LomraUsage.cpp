/*
 * Builds the whole usage text in one string, prints it with a single call and then pauses the
 * console. The option part comes from the table in optionHelp, the return code part from
 * LomraReturnCodeMessage, so a changed message shows up here by itself.
 */
#include "format/export/LomraConstants.h"
#include "format/export/LomraOptions.h"
#include "format/export/LomraReturnCodes.h"

#include <string>
#include <vector>

namespace lomra {
namespace {

constexpr std::size_t kDescriptionColumn = 26;  // descriptions begin in column 27

// One option's entry: the first of its lines shares the row with option and title, the others get
// rows of their own.
struct OptionHelp {
  const char* option;
  const char* title;
  std::vector<const char*> lines;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<OptionHelp>& optionHelp() {
  static const std::vector<OptionHelp> help = {
      {"/a", "Append/Overwrite", {"Output", "0: Overwrite (default)", "1: Append"}},
      {"/c", "\"RGCSLocation\"", {"The location (path) of the RGCS file"}},
      {"/f", "\"FormatFile\"", {"The format file (path and filename) to be used", "in conversion"}},
      {"/g", "\"GeoidLocation\"", {"The location (path) of the geoid file"}},
      {"/l", "\"JoblistFile\"",
       {"A temporary file (path and filename), which contains", "a list of jobs from the location of the databases"}},
      {"/j", "\"JobName\"", {"The name of the job"}},
      {"/o", "\"OutputFile\"", {"The output file (path and filename) to be created"}},
      {"/p", "\"DatabaseLocation\"", {"The location (path) of the databases"}},
      {"/r", "PointFilter", {"The type of point filter applied", "0: Highest point class (default)", "1: All point classes"}},
      {"/s", "Sorting", {"The type of sorting used", "0: Forward time (default)", "1: Database Id"}},
      {"/t", "SetupMeasurements",
       {"Kind of Setup measurements output", "0: All Blocks (default)", "1: Setup only"}},
      {"/v", "Version", {"Shows the Lomra version number"}},
      {"/?", "Information", {}},
  };
  return help;
}

}  // namespace

void LomraPrintUsage(const LomraConsole& console) {
  const std::string dashes = "----------------------------------";
  std::string text = dashes + "\n Lomra - Corvex\n Version: " + kVersion + "\n Date:    " + kDate + "\n" + dashes +
                     "\n\nLomra creates an ASCII file from a JDQ database\n\n\n\npossible options:\n\n";
  for (const OptionHelp& help : optionHelp()) {
    std::string line = std::string(" ") + help.option + " " + help.title;
    // An entry without lines, such as /?, skips this loop and ends right after its title.
    for (std::size_t i = 0; i < help.lines.size(); ++i) {
      if (i == 0) {
        // " /a Append/Overwrite" has 20 characters and gets 6 spaces. The size test guards the
        // unsigned subtraction, which would wrap to a huge count for a longer title; such a title
        // is followed directly by its description.
        if (line.size() < kDescriptionColumn) line.append(kDescriptionColumn - line.size(), ' ');
        line += help.lines[0];
      } else {
        line += "\n" + std::string(kDescriptionColumn, ' ') + help.lines[i];
      }
    }
    text += line + "\n";
  }
  text += "\n\nreturn codes:\n\n";
  // kNoJobsFound is the upper bound, so a code added after it is listed here only once this bound
  // and the one in LomraReturnCodeMessage are raised.
  for (int code = 0; code <= kNoJobsFound; ++code) text += " " + LomraReturnCodeMessage(code) + "\n";
  text += "\nPress any key to continue!";
  console.print(text);
  console.pause();
}

}  // namespace lomra
