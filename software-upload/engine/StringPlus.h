#pragma once
// CStringPlus: the engine's and the program's string (GBK bytes) with a few operations
// more: numbers put in front, inserting and cutting, joining, showing in a message box.

#include "platform/prompt/Prompt.h"

#include <cstdint>
#include <string>

namespace upload {

class CStringPlus : public std::string {
 public:
  CStringPlus() = default;
  CStringPlus(const char* text) : std::string(text != nullptr ? text : "") {}
  CStringPlus(const std::string& text) : std::string(text) {}
  // The text of id in the program's string table ("" when missing).
  static CStringPlus LoadFromResource(unsigned id);

  // Each inserts the value's decimal text at position 0 and returns a copy of the result.
  CStringPlus SetShort(std::int16_t value);
  CStringPlus SetInt(std::int32_t value);
  CStringPlus SetLong(std::int32_t value);
  CStringPlus SetULong(std::uint32_t value);

  // The first position characters, the text, the rest; a position past the end appends,
  // one below 0 counts as 0. Returns a copy.
  CStringPlus Insert(int position, const std::string& text);
  CStringPlus Insert(int position, const char* text);
  // Removes count characters from position on (fewer where the text ends).
  CStringPlus& Delete(int position, int count);

  CStringPlus& Assign(const std::string& text);
  CStringPlus& Assign(const char* text);
  CStringPlus& operator=(const std::string& text) { return Assign(text); }
  CStringPlus& operator=(const char* text) { return Assign(text); }
  CStringPlus& Append(const std::string& text);
  CStringPlus& AppendText(const std::string& text);
  CStringPlus& Append(const char* text);

  static CStringPlus Concat(const std::string& first, const std::string& second);
  static CStringPlus ConcatText(const char* first, const std::string& second);

  // Shows the text in a message box without owner, with caption (GBK) and icon: the question
  // of its descriptor.
  platform::prompt::Answer ShowMessage(const platform::prompt::Question& question, platform::prompt::Icon icon,
                                       const std::string& caption) const;
};

}  // namespace upload
