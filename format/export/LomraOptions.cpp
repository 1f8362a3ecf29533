/*
 * Turns the command-line words in options.arguments into LomraOptions fields, then derives the run
 * mode from which fields are filled. The words must be stored before LomraParseOptions runs, and
 * LomraSelectMode reads the fields it leaves behind. For a text or number option, textField or
 * numberField yields the address of the member to write. Parsing stops at the first bad option,
 * and fields set before it keep their new values.
 */
#include "format/export/LomraOptions.h"

#include "format/export/LomraConstants.h"
#include "format/export/LomraReturnCodes.h"
#include "platform/text/Numbers.h"

#include <cctype>

namespace lomra {
namespace {

bool isOptionWord(const std::string& word) { return !word.empty() && (word[0] == '/' || word[0] == '\\'); }

std::string* textField(LomraOptions& options, char letter) {
  switch (letter) {
    case 'c': return &options.rgcsFile;
    case 'd': return &options.batchMarker;
    case 'f': return &options.formatFile;
    case 'g': return &options.geoidFile;
    case 'j': return &options.jobName;
    case 'l': return &options.jobListFile;
    case 'o': return &options.outputFile;
    case 'p': return &options.databaseLocation;
    default: return nullptr;
  }
}

// The parser stores just 0 or 1 here, so a -1 left in sorting or pointFilter still means that the
// option was not given.
std::int16_t* numberField(LomraOptions& options, char letter) {
  switch (letter) {
    case 'a': return &options.append;
    case 'r': return &options.pointFilter;
    case 's': return &options.sorting;
    case 't': return &options.setupMeasurements;
    default: return nullptr;
  }
}

void printInvalidOptions(const LomraConsole& console) {
  console.print(std::string(kErrorPrefix) + LomraReturnCodeMessage(kInvalidOptions));
}

}  // namespace

int LomraParseOptions(LomraOptions& options, const LomraConsole& console) {
  const std::vector<std::string>& words = options.arguments;
  if (words.empty()) {
    LomraPrintUsage(console);
    return kParsed;
  }
  if (!isOptionWord(words[0])) {
    printInvalidOptions(console);
    return kParseInvalid;
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The second character alone selects the option, so /F and /format both act as /f. The cast is
    // needed because tolower is undefined for negative values other than EOF, which non-ASCII
    // bytes can give.
    const char letter = word.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(word[1]))) : '\0';
    if (std::string* field = textField(options, letter)) {
      // Words up to the next option are joined by one space, so an unquoted /p C:\My Jobs gives
      // "C:\My Jobs"; a repeated option adds to its field.
      std::string value;
      while (i + 1 < words.size() && !isOptionWord(words[i + 1])) value += (value.empty() ? "" : " ") + words[++i];
      if (value.empty()) continue;
      *field += (field->empty() ? "" : " ") + value;
    } else if (std::int16_t* field = numberField(options, letter)) {
      // The value is stored in 16 bits, as the program always has (65537 reads as 1).
      const bool hasValue = i + 1 < words.size();
      // A missing value becomes -1, which the check below rejects.
      const auto value = hasValue ? static_cast<std::int16_t>(platform::text::crtAtol(words[++i])) : std::int16_t{-1};
      if (value != 0 && value != 1) {
        console.print(std::string("Error 2: invalid value for option /") + letter + " ");
        return kParseInvalid;
      }
      *field = value;
    } else if (letter == '?') {
      LomraPrintUsage(console);
      return kHelpShown;
    } else if (letter == 'v') {
      console.print(std::string("\nVersion= ") + kVersion + "\n");
      console.print("Press any key to continue!");
      console.pause();
      return kHelpShown;
    } else {
      printInvalidOptions(console);
      return kParseInvalid;
    }
  }
  return kParsed;
}

// A filled jobListFile rules out conversion; batch is tested last, so a complete conversion
// command wins even when the batch marker is present.
int LomraSelectMode(const LomraOptions& o) {
  if (!o.databaseLocation.empty() && !o.jobListFile.empty() && o.formatFile.empty() && o.jobName.empty() &&
      o.outputFile.empty())
    return kJobListMode;
  if (!o.jobName.empty() && !o.formatFile.empty() && !o.outputFile.empty() && !o.databaseLocation.empty() &&
      o.jobListFile.empty())
    return kConversionMode;
  if (!o.databaseLocation.empty() && o.batchMarker == kBatchMarker) return kBatchMode;
  return kNoMode;
}

}  // namespace lomra
