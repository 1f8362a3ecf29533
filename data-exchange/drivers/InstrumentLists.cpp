/*
 * Splits comma-separated listing lines into a name and numbers, and checks names before they go
 * into a command. The three parsers share the helpers below, which turn a missing name into string
 * 285 and a missing number into 0, so a short line still gives a complete entry.
 */
#include "data-exchange/drivers/InstrumentLists.h"

#include "data-exchange/drivers/DriverTexts.h"

#include <cstdlib>

namespace drivers {

namespace {

// The fields after the name, each read with atoi up to the next ','.
std::vector<int> numbersAfterName(const std::string& line, std::size_t comma) {
  // For "A,,5" this gives {0, 5}: atoi stops at the next comma and reads an empty field as 0.
  // Without a comma the result is empty.
  std::vector<int> numbers;
  while (comma != std::string::npos) {
    numbers.push_back(std::atoi(line.c_str() + comma + 1));
    comma = line.find(',', comma + 1);
  }
  return numbers;
}

int field(const std::vector<int>& numbers, std::size_t i) { return i < numbers.size() ? numbers[i] : 0; }

std::string nameBefore(const std::string& line, std::size_t comma) {
  return comma == std::string::npos || comma == 0 ? text(285) : line.substr(0, comma);
}

}  // namespace

bool ParseCodeListLine(const std::string& line, CodeListEntry* entry) {
  const std::size_t comma = line.find(',');
  // Returns before anything is written, so the caller's entry keeps its old values.
  if (comma == std::string::npos) return false;
  const std::vector<int> numbers = numbersAfterName(line, comma);
  entry->name = nameBefore(line, comma);
  entry->number = field(numbers, 0);
  entry->codeCount = field(numbers, 1);
  return true;
}

JobEntry ParseJobLine(const std::string& line) {
  const std::size_t comma = line.find(',');
  const std::vector<int> numbers = numbersAfterName(line, comma);
  return JobEntry{nameBefore(line, comma), field(numbers, 0), field(numbers, 1), field(numbers, 2)};
}

FormatEntry ParseFormatLine(const std::string& line) {
  const std::size_t comma = line.find(',');
  const std::vector<int> numbers = numbersAfterName(line, comma);
  return FormatEntry{nameBefore(line, comma), field(numbers, 0), field(numbers, 1), field(numbers, 2)};
}

bool IsEmptyName(const std::string& name) { return name == text(285); }

std::string ItemNameFault(const std::string& name) {
  if (name.empty()) return "the name is empty";
  // Bytes are counted, not characters: 16 pass, and 17 are refused.
  if (name.size() > kItemNameBytes)
    return "the name has " + std::to_string(name.size()) + " bytes, more than " + std::to_string(kItemNameBytes);
  // The unsigned type keeps bytes from 0x80 up from comparing as negative and passing for control
  // characters. Going byte by byte is sound because the second byte of a two-byte GBK character is
  // at least 0x40 and not 0x7F.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return "the name holds a control character";
    if (c == '/' || c == ',') return std::string("the name holds '") + static_cast<char>(c) + "'";
  }
  return {};
}

}  // namespace drivers
