#pragma once
// Renders one output format string: its text with every printf-like conversion replaced
// by the value of the string's next variable, as the host delivers it or, where the host
// has none, as the bound format's default text. It allocates nothing.

#include <cstddef>

class FrtFormat;
class FrtFormatString;
class IFrtHost;

class FrtFormatter {
 public:
  static constexpr std::size_t kConversionBufferSize = 1928;

  explicit FrtFormatter(IFrtHost& host) : host_(host) {}
  virtual ~FrtFormatter() = default;

  // Binds the formatter and the host to format (its default texts are used while formatting).
  virtual int Bind(FrtFormat* format);
  // Writes the text, NUL-terminated, into buffer (capacity bytes with the NUL). On a
  // failure the buffer holds the text made so far; kFrtBufferOverflow when it is full.
  virtual int Format(FrtFormatString* string, char* buffer, std::size_t capacity);

  bool IsBound() const { return format_ != nullptr; }

 private:
  IFrtHost& host_;
  FrtFormat* format_ = nullptr;
};
