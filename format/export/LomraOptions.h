#pragma once
// The parsed command line, its parser, the usage text and the choice of mode.

#include "format/export/LomraConsole.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lomra {

struct LomraOptions {
  std::string formatFile;        // /f
  std::string rgcsFile;          // /c
  std::string geoidFile;         // /g
  std::string jobName;           // /j
  std::string outputFile;        // /o
  std::string databaseLocation;  // /p
  std::string batchMarker;       // /d
  std::int16_t sorting = -1;     // /s
  std::int16_t append = 0;       // /a
  std::int16_t pointFilter = -1; // /r
  std::int16_t setupMeasurements = 0;  // /t
  std::string jobListFile;       // /l
  std::vector<std::string> arguments;  // the words after the program name (GBK)
};

enum LomraParseResult : int { kParsed = 0, kHelpShown = 1, kParseInvalid = 2 };
enum LomraMode : int { kNoMode = 0, kJobListMode = 1, kConversionMode = 2, kBatchMode = 3 };

inline constexpr const char* kBatchMarker = "Tgm";

void LomraPrintUsage(const LomraConsole& console);
int LomraParseOptions(LomraOptions& options, const LomraConsole& console);
int LomraSelectMode(const LomraOptions& options);

}  // namespace lomra
