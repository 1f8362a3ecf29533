/*
 * Expands the text of a format string into the caller's buffer in the manner of printf, with
 * values asked from a host. FormatRun::Run feeds the text byte by byte through a state table,
 * collects flags, width and precision, and calls Convert at the conversion letter. Convert takes
 * the next variable, gets its value and turns it into text, and Emit adds sign, prefix and
 * padding. The first code other than kFrtOk ends the run, with the text written so far left in the
 * buffer.
 */
#include "format/engine/FrtFormatter.h"

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFloatText.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtFormatString.h"
#include "format/engine/IFrtHost.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

enum class State { Normal, Percent, Flag, Width, Precision, Size, Conversion, Dot };
// Zero is apart from Digit because it is a flag right after the percent sign or another flag, but
// a digit inside a width or precision: %05d against %10d.
enum class CharClass { Percent, Flag, Dot, Size, Conversion, Zero, Digit, Other };

// Widths and precisions stop growing here; the output bound is reached long before.
constexpr int kMaxFieldNumber = 100000000;

CharClass Classify(char c) {
  switch (c) {
    case '%': return CharClass::Percent;
    case '#': case '-': case '+': case ' ': return CharClass::Flag;
    case '.': return CharClass::Dot;
    case 'l': case 'h': case 'L': return CharClass::Size;
    // Letters not listed, such as u or X, are no conversions: %u writes a bare u and takes no
    // variable.
    case 'e': case 'E': case 'f': case 'g': case 'x': case 'd': case 'i': case 'c': case 's': case 'o':
      return CharClass::Conversion;
    case '0': return CharClass::Zero;
    default: return c >= '1' && c <= '9' ? CharClass::Digit : CharClass::Other;
  }
}

bool In(State state, std::initializer_list<State> states) {
  for (State s : states)
    if (s == state) return true;
  return false;
}

// For %-08.3lf the states are Percent, Flag, Flag, Width, Dot, Precision, Size, Conversion. A
// character that does not fit falls back to Normal and is written as it is, while the part of the
// conversion before it disappears. %% reaches Normal on the second sign and so writes one.
State NextState(CharClass cls, State current) {
  switch (cls) {
    case CharClass::Percent: return current == State::Percent ? State::Normal : State::Percent;
    case CharClass::Flag: return In(current, {State::Percent, State::Flag}) ? State::Flag : State::Normal;
    case CharClass::Zero:
      if (In(current, {State::Percent, State::Flag})) return State::Flag;
      if (current == State::Width) return State::Width;
      if (In(current, {State::Dot, State::Precision})) return State::Precision;
      return State::Normal;
    case CharClass::Digit:
      if (In(current, {State::Percent, State::Flag, State::Width})) return State::Width;
      if (In(current, {State::Dot, State::Precision})) return State::Precision;
      return State::Normal;
    case CharClass::Dot:
      return In(current, {State::Percent, State::Flag, State::Width}) ? State::Dot : State::Normal;
    case CharClass::Size:
      return In(current, {State::Percent, State::Flag, State::Width, State::Precision}) ? State::Size : State::Normal;
    case CharClass::Conversion:
      return In(current, {State::Percent, State::Flag, State::Width, State::Precision, State::Size})
                 ? State::Conversion
                 : State::Normal;
    case CharClass::Other: return State::Normal;
  }
  return State::Normal;
}

struct ConversionFields {
  bool leftAlign = false;
  bool sign = false;
  bool space = false;
  bool alternate = false;
  bool zeroPad = false;
  bool isLong = false;
  bool isShort = false;
  int width = 0;
  int precision = -1;
};

void AddDigit(int& number, char digit) {
  // The largest result is 99999999 * 10 + 9 = 999999999, which still fits an int.
  if (number < kMaxFieldNumber) number = number * 10 + (digit - '0');
}

// The caller's buffer, always with room kept for the closing NUL.
class Output {
 public:
  Output(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) { buffer_[0] = '\0'; }
  bool Put(char c) {
    // With a capacity of 4 three characters fit; the last byte is for Terminate.
    if (length_ + 1 >= capacity_) return false;
    buffer_[length_++] = c;
    return true;
  }
  bool Put(std::string_view text) {
    for (char c : text)
      if (!Put(c)) return false;
    return true;
  }
  bool Fill(char c, int count) {
    for (int i = 0; i < count; ++i)
      if (!Put(c)) return false;
    return true;
  }
  void Terminate() { buffer_[length_] = '\0'; }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

// One run of Format: the conversions of one string into one buffer.
class FormatRun {
 public:
  FormatRun(IFrtHost& host, FrtFormat* format, FrtFormatString& string, Output& output)
      : host_(host), format_(format), string_(string), output_(output) {}

  int Run();

 private:
  int Convert(char conversion, const ConversionFields& fields);
  int IntegerText(char conversion, ConversionFields& fields, const void* value, int type);
  int Emit(const ConversionFields& fields, const FrtVarRef& reference, std::string_view text, std::string_view prefix,
           bool signedConversion, bool negative);

  IFrtHost& host_;
  FrtFormat* format_;
  FrtFormatString& string_;
  Output& output_;
  std::size_t nextVariable_ = 0;
  // For integers converted_ points into this buffer, so Emit has to use it before the next
  // conversion overwrites it.
  char conversionBuffer_[FrtFormatter::kConversionBufferSize];
  std::string_view converted_;
  std::string_view prefix_;
  bool negative_ = false;
};

int FormatRun::Run() {
  const std::string& text = string_.Text();
  State state = State::Normal;
  ConversionFields fields;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const State next = NextState(Classify(c), state);
    switch (next) {
      case State::Normal:
        // Two backslashes in the text give one; a single one is copied as it is.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
        if (!output_.Put(c)) return kFrtBufferOverflow;
        break;
      case State::Percent: fields = ConversionFields(); break;
      case State::Flag:
        if (c == ' ') fields.space = true;
        else if (c == '#') fields.alternate = true;
        else if (c == '+') fields.sign = true;
        else if (c == '-') fields.leftAlign = true;
        else if (c == '0') fields.zeroPad = true;
        break;
      case State::Width: AddDigit(fields.width, c); break;
      // Digits are added to this 0. Starting from -1, the mark for no precision, .2 would come out
      // as -8.
      case State::Dot: fields.precision = 0; break;
      case State::Precision: AddDigit(fields.precision, c); break;
      case State::Size:
        if (c == 'h') fields.isShort = true;
        else fields.isLong = true;
        break;
      case State::Conversion: {
        const int code = Convert(c, fields);
        if (code != kFrtOk) return code;
        break;
      }
    }
    state = next;
  }
  return kFrtOk;
}

int RequestedType(char conversion, const ConversionFields& fields) {
  switch (conversion) {
    case 'e': case 'E': case 'f': case 'g': return fields.isLong ? kFrtDouble : kFrtFloat;
    case 'd': case 'i': return fields.isLong ? kFrtLong : fields.isShort ? kFrtInt16 : kFrtInt32;
    case 'o': case 'x': return fields.isLong ? kFrtLong : fields.isShort ? kFrtUInt16 : kFrtUInt32;
    case 'c': return kFrtChar;
    default: return kFrtString;
  }
}

bool IsFloatConversion(char conversion) {
  return conversion == 'e' || conversion == 'E' || conversion == 'f' || conversion == 'g';
}

int FormatRun::Convert(char conversion, const ConversionFields& givenFields) {
  ConversionFields fields = givenFields;
  FrtVarRef* reference = nullptr;
  // The nth conversion takes the nth reference; more conversions than references end the run with
  // kFrtNotFound.
  const int selected = string_.SelectVariable(nextVariable_++, &reference);
  if (selected != kFrtOk) return selected;

  const int type = RequestedType(conversion, fields);
  // Overwrites the type in the string's own reference. After the call the field is read back as
  // the type the host delivered.
  reference->valueType = static_cast<std::uint8_t>(type);
  const void* value = nullptr;
  const int answer = host_.GetValue(*reference, &value, type);
  if (answer == kFrtNotFound) {
    if (!format_) return kFrtNoDefaultText;
    // A missing value prints the default text, so precision and sign do not apply, but width, zero
    // padding and kFrtCutToWidth do: sixteen zeros at width 8 with that flag become eight.
    return Emit(fields, *reference, format_->GetDefaultText(type), {}, false, false);
  }
  if (answer != kFrtOk) return answer;
  const int delivered = reference->valueType;
  const bool acceptedType = delivered == kFrtAnyType || delivered == type ||
                            (IsFloatConversion(conversion) && !fields.isLong && delivered == kFrtLongDouble);
  if (!acceptedType) return kFrtWrongType;
  if (!value && type != kFrtString) return kFrtNullArgument;

  if (IsFloatConversion(conversion)) {
    // A double is read whatever float type was agreed, so the host must point to a double even
    // when asked for kFrtFloat.
    const double number = *static_cast<const double*>(value);
    FrtFloatLayout layout;
    layout.conversion = conversion == 'E' ? 'e' : conversion;
    layout.precision = fields.precision == -1 ? 6 : fields.precision;
    if (layout.conversion == 'g' && layout.precision == 0) layout.precision = 1;
    layout.upperCase = conversion == 'E';
    layout.alternate = fields.alternate;
    layout.noRounding = (reference->flags & kFrtNoRounding) != 0;
    const std::size_t length = FrtFloatText(number, layout, conversionBuffer_, sizeof conversionBuffer_ - 1);
    if (length == 0) return kFrtBufferOverflow;
    const std::string_view text(conversionBuffer_, length);
    // A value that prints as a plain 0 loses its minus: -0.4 with %.0f gives 0, while -0.001 with
    // %.2f gives -0.00. kFrtAlwaysMinus puts the minus regardless.
    const bool negative = (reference->flags & kFrtAlwaysMinus) != 0 || (number < 0 && text != "0");
    return Emit(fields, *reference, text, {}, true, negative);
  }
  if (conversion == 'c') {
    const std::string_view character(static_cast<const char*>(value), 1);
    return Emit(fields, *reference, character, {}, false, false);
  }
  if (conversion == 's') {
    const char* text = static_cast<const char*>(value);
    std::string_view view = text ? std::string_view(text) : std::string_view("(null)");
    // Counts bytes; a precision of 0 leaves the text whole.
    if (fields.precision > 0 && view.size() > static_cast<std::size_t>(fields.precision))
      view = view.substr(0, static_cast<std::size_t>(fields.precision));
    return Emit(fields, *reference, view, {}, false, false);
  }
  const int code = IntegerText(conversion, fields, value, type);
  if (code != kFrtOk) return code;
  return Emit(fields, *reference, converted_, prefix_, conversion == 'd' || conversion == 'i', negative_);
}

// Builds the digits from the end of the buffer towards the front, so their number need not be
// known first, and leaves them in converted_. Precision is the least number of digits: 42 with
// %.5d gives 00042, and 0 with %.0d gives no digit.
int FormatRun::IntegerText(char conversion, ConversionFields& fields, const void* value, int type) {
  std::int64_t number = 0;
  switch (type) {
    case kFrtUInt16: number = *static_cast<const std::uint16_t*>(value); break;
    case kFrtInt16: number = *static_cast<const std::int16_t*>(value); break;
    case kFrtUInt32: number = *static_cast<const std::uint32_t*>(value); break;
    default: number = *static_cast<const std::int32_t*>(value); break;
  }
  const bool signedConversion = conversion == 'd' || conversion == 'i';
  // Brings a sign-extended value back to 32 bits: -1 under %lx becomes ffffffff, not sixteen f.
  if (!signedConversion) number = static_cast<std::uint32_t>(number);
  negative_ = signedConversion && number < 0;
  // In 64 bits -(-2147483648) is in range, which it is not in 32.
  std::uint64_t magnitude = negative_ ? static_cast<std::uint64_t>(-number) : static_cast<std::uint64_t>(number);
  const unsigned base = conversion == 'o' ? 8 : conversion == 'x' ? 16 : 10;
  prefix_ = fields.alternate && base == 16 && magnitude != 0 ? "0x" : "";
  // Changes the copy that Convert then gives to Emit: a precision switches zero padding off.
  if (fields.precision != -1) fields.zeroPad = false;
  int count = fields.precision == -1 ? 1 : fields.precision;

  std::size_t start = sizeof conversionBuffer_;
  while (count > 0 || magnitude != 0) {
    if (start == 0) return kFrtBufferOverflow;
    conversionBuffer_[--start] = "0123456789abcdef"[magnitude % base];
    magnitude /= base;
    --count;
  }
  // 8 with %#o turns 10 into 010; digits that already start with 0 get no second one.
  if (fields.alternate && base == 8 && (start == sizeof conversionBuffer_ || conversionBuffer_[start] != '0')) {
    if (start == 0) return kFrtBufferOverflow;
    conversionBuffer_[--start] = '0';
  }
  converted_ = std::string_view(conversionBuffer_ + start, sizeof conversionBuffer_ - start);
  return kFrtOk;
}

int FormatRun::Emit(const ConversionFields& fields, const FrtVarRef& reference, std::string_view text,
                    std::string_view prefix, bool signedConversion, bool negative) {
  const bool signPrinted = signedConversion && (negative || fields.sign);
  if ((reference.flags & kFrtCutToWidth) && fields.width > 0 && text.size() >= static_cast<std::size_t>(fields.width)) {
    // The last characters survive: 12345 at width 4 gives 2345, and -12345 gives -345, as the
    // minus takes one place. The test above uses >= so that -1234 also makes room for its sign.
    const std::size_t keep = static_cast<std::size_t>(fields.width) - (signPrinted ? 1 : 0);
    text = text.substr(text.size() - keep);
  }
  std::string_view sign;
  if (signedConversion) sign = negative ? "-" : fields.sign ? "+" : fields.space ? " " : "";
  const long long padding =
      static_cast<long long>(fields.width) - static_cast<long long>(text.size() + sign.size() + prefix.size());
  const int pad = padding > 0 ? static_cast<int>(padding) : 0;
  bool ok = true;
  if (!fields.leftAlign && !fields.zeroPad) ok = ok && output_.Fill(' ', pad);
  ok = ok && output_.Put(sign) && output_.Put(prefix);
  // Zeros go between the sign or prefix and the digits, so -42 with %06d gives -00042, while
  // spaces go in front of the sign. Left alignment overrules the zero flag.
  if (fields.zeroPad && !fields.leftAlign) ok = ok && output_.Fill('0', pad);
  ok = ok && output_.Put(text);
  if (fields.leftAlign) ok = ok && output_.Fill(' ', pad);
  return ok ? kFrtOk : kFrtBufferOverflow;
}

}  // namespace

// A null is refused and leaves the earlier binding in place. The pointer is kept, so the format
// must outlive its use here.
int FrtFormatter::Bind(FrtFormat* format) {
  if (!format) return kFrtNullArgument;
  format_ = format;
  host_.BindFormat(format);
  return kFrtOk;
}

int FrtFormatter::Format(FrtFormatString* string, char* buffer, std::size_t capacity) {
  if (!buffer || capacity == 0) return kFrtNullArgument;
  // Cleared before the string is checked, so a refused string leaves an empty text and not old
  // bytes.
  buffer[0] = '\0';
  if (!string || string->Text().empty()) return kFrtNullArgument;
  Output output(buffer, capacity);
  const int code = FormatRun(host_, format_, *string, output).Run();
  // Also runs after an error, so that the text written up to there ends in a NUL.
  output.Terminate();
  return code;
}
