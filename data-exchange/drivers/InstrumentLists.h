#pragma once
// What an instrument of the ASCII command sets lists: code lists, jobs and output-format
// slots, each with the instrument's own number, read from the listing lines
// "name,number,field,field". A name the instrument leaves empty is the text of string 285.
// Also the check of a name the PC gives an item ("CODE/SET/%s/%d", "JOB/SET/%s/%d").

#include <string>
#include <vector>

namespace drivers {

struct CodeListEntry {
  std::string name;
  int number = 0;
  int codeCount = 0;
};

struct JobEntry {
  std::string name;
  int number = 0;
  int fixpointBlocks = 0;
  int measurementBlocks = 0;
};

struct FormatEntry {
  std::string name;
  int number = 0;
  int third = 0;
  int fourth = 0;
};

// "name,number,code count"; false for a line without ',' (it ends the listing).
bool ParseCodeListLine(const std::string& line, CodeListEntry* entry);
// "name,number,fixpoint blocks,measurement blocks"; a line without ',' names no job.
JobEntry ParseJobLine(const std::string& line);
// "name,number,third,fourth".
FormatEntry ParseFormatLine(const std::string& line);

bool IsEmptyName(const std::string& name);

// The longest name an item of the ASCII sets takes, in bytes of code page 936.
inline constexpr std::size_t kItemNameBytes = 16;
// Empty when the name can go into a SET command; otherwise why not (for a message):
// control bytes, '/' and ',' would break the command's fields, longer names the slot.
std::string ItemNameFault(const std::string& name);

}  // namespace drivers
