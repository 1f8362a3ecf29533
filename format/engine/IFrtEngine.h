#pragma once
// The engine as its callers see it: the output formatter and the input interpreter behind
// five operations. Each answers an FrtCode (Interpret answers the interpreter's status).

#include <cstddef>

class FrtFormat;
class FrtFormatString;

class IFrtEngine {
 public:
  virtual ~IFrtEngine() = default;

  // Binds the formatter and the host to format.
  virtual int BindFormat(FrtFormat* format) = 0;
  // Formats string into buffer (capacity bytes with the NUL).
  virtual int Format(FrtFormatString* string, char* buffer, std::size_t capacity) = 0;
  // Prepares the interpreter for the input strings of blockType of format.
  virtual int BindInput(FrtFormat* format, int blockType) = 0;
  // Feeds text (nullptr: no more text will come).
  virtual int Interpret(const char* text) = 0;
  virtual bool InputFinished() const = 0;
};
