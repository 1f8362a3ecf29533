/*
 * Translates between the interchange format's text lines and fixed-layout binary records, with the
 * field dictionary giving each value's offset, width and kind. Reading takes the separator and
 * record end from the HEADER line, lets a BLOCK line choose the fields, then parses record lines
 * by position and passes every accepted line to the caller's sink. Writing mirrors this: the
 * header, block and record lines are built one at a time, and the block and record lines must be
 * given the same field list, because values carry no field numbers.
 */
#include "maker/ivra015/IvraText.h"

#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace ivra {
namespace {

// Counted without the line feed and without a carriage return before it; a line of exactly this
// length is still read.
constexpr std::size_t kMaxLine = 8192;
constexpr std::string_view kHeaderWord = "HEADER";
constexpr std::string_view kBlockWord = "BLOCK";

// Copies bytes instead of casting the pointer because fields lie unaligned in the records, such as
// the double at offset 52 of record 22. The bytes are taken in the machine's order, so the
// little-endian layout needs a little-endian machine.
template <typename T>
T load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Counterpart of load, with the same freedom from alignment. The type of the argument decides how
// many bytes are written, which is why callers cast to the exact width first.
template <typename T>
void store(unsigned char* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// The quoted flag keeps an empty text ("") apart from a missing value, which parseField treats
// differently.
struct Token {
  bool quoted = false;
  std::string value;
};

// Splits the content of a line (without its record end) at the separator; quoted texts
// may hold the separator and doubled quotes. Quotes never meet a GBK trail byte (0x40+).
bool splitTokens(std::string_view content, char separator, std::vector<Token>& tokens, std::string& error) {
  // Yields at least one token, even for empty content, so callers may read tokens[0] unchecked.
  // "1,,2" gives three values, the middle one empty.
  std::size_t pos = 0;
  while (true) {
    Token token;
    if (pos < content.size() && content[pos] == '"') {
      token.quoted = true;
      ++pos;
      while (true) {
        if (pos >= content.size()) {
          error = "open quote: a text is not closed";
          return false;
        }
        if (content[pos] == '"') {
          // A doubled quote stands for one quote character: "a""b" is read as a"b. A single one
          // closes the text.
          if (pos + 1 < content.size() && content[pos + 1] == '"') {
            token.value += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        token.value += content[pos++];
      }
      // After the closing quote only a separator or the end may follow, so "ab"c is refused rather
      // than joined.
      if (pos < content.size() && content[pos] != separator) {
        error = "text followed by something other than a separator";
        return false;
      }
    } else {
      const std::size_t end = content.find(separator, pos);
      const std::size_t stop = end == std::string_view::npos ? content.size() : end;
      token.value.assign(content.substr(pos, stop - pos));
      if (token.value.find('"') != std::string::npos) {
        error = "quote inside an unquoted value";
        return false;
      }
      pos = stop;
    }
    tokens.push_back(std::move(token));
    // The end is tested before the separator is skipped, so a trailing separator still counts:
    // "1," gives "1" and an empty value.
    if (pos >= content.size()) return true;
    ++pos;  // the separator
  }
}

// Does no bounds check: pos + count must lie within s, which parseDate ensures by testing the
// length first. After a failure value holds the digits read so far.
bool digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Each part is checked against its own range, and the record is written only when all parts pass,
// so a refused date leaves it untouched.
bool parseDate(std::string_view s, unsigned char* at) {
  // YYYY-MM-DD hh:mm:ss
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
  int year, month, day, hour, minute, second;
  if (!digitsAt(s, 0, 4, year) || !digitsAt(s, 5, 2, month) || !digitsAt(s, 8, 2, day) ||
      !digitsAt(s, 11, 2, hour) || !digitsAt(s, 14, 2, minute) || !digitsAt(s, 17, 2, second))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return false;
  // Seven 16-bit parts fill the 14 bytes of the date structure, the last one being its constant
  // zero.
  const std::int16_t parts[7] = {static_cast<std::int16_t>(year),   static_cast<std::int16_t>(month),
                                 static_cast<std::int16_t>(day),    static_cast<std::int16_t>(hour),
                                 static_cast<std::int16_t>(minute), static_cast<std::int16_t>(second), 0};
  std::memcpy(at, parts, sizeof parts);
  return true;
}

// Filters out infinities and NaN, which formatField would refuse to write back.
std::optional<double> finiteNumber(std::string_view s) {
  const std::optional<double> value = platform::text::parseDouble(s);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Both bounds are inclusive. value is assigned only on success, so a failed call leaves the
// caller's number as it was.
bool integerIn(std::string_view s, std::int64_t low, std::int64_t high, std::int64_t& value) {
  const std::optional<std::int64_t> parsed = platform::text::parseInt(s);
  if (!parsed || *parsed < low || *parsed > high) return false;
  value = *parsed;
  return true;
}

// One value into its place in the record; an empty unquoted value leaves it zero.
bool parseField(const Field& field, const Token& token, unsigned char* record, std::string& error) {
  unsigned char* at = record + field.offset;
  const bool textual = field.kind == FieldKind::Text || field.kind == FieldKind::Char;
  if (!token.quoted && token.value.empty()) return true;
  // Dates count as non-textual and stand unquoted. A quoted empty value is therefore valid for
  // Text and Char but an error for a number or a date.
  if (textual != token.quoted) {
    error = textual ? "text of field " + std::to_string(field.number) + " is not quoted"
                    : "field " + std::to_string(field.number) + " is quoted but holds no text";
    return false;
  }
  std::int64_t whole = 0;
  // A case that breaks out of the switch ends in the shared "no number in range" message at the
  // bottom; cases with a message of their own return directly.
  switch (field.kind) {
    case FieldKind::Int8:
      if (!integerIn(token.value, 0, 255, whole)) break;
      *at = static_cast<unsigned char>(whole);
      return true;
    case FieldKind::Int16:
      // Accepts both the signed and the unsigned reading of the two bytes. 65535 is stored as FFFF
      // hex, the same pattern as -1, and formatField writes it back as -1.
      if (!integerIn(token.value, -32768, 65535, whole)) break;
      store(at, static_cast<std::uint16_t>(whole));
      return true;
    case FieldKind::Int32:
      // The same double reading for four bytes: 4294967295 and -1 give the same pattern and are
      // written back as -1.
      if (!integerIn(token.value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max(),
                     whole))
        break;
      store(at, static_cast<std::uint32_t>(whole));
      return true;
    case FieldKind::Float: {
      const std::optional<double> value = finiteNumber(token.value);
      // The size is tested before the cast because converting a double beyond the float range is
      // undefined.
      if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) break;
      store(at, static_cast<float>(*value));
      return true;
    }
    case FieldKind::Double: {
      const std::optional<double> value = finiteNumber(token.value);
      if (!value) break;
      store(at, *value);
      return true;
    }
    case FieldKind::Range: {
      // Splits at the first blank, so "0.5 2" gives minimum 0.5 and maximum 2; a single number
      // without a blank is an error.
      const std::size_t blank = token.value.find(' ');
      if (blank == std::string::npos) break;
      const std::optional<double> low = finiteNumber(std::string_view(token.value).substr(0, blank));
      const std::optional<double> high = finiteNumber(std::string_view(token.value).substr(blank + 1));
      // Both numbers must parse before either is stored, so a half-valid range changes nothing.
      if (!low || !high) break;
      store(at, *low);
      store(at + 8, *high);
      return true;
    }
    case FieldKind::Char:
      if (token.value.size() > 1) {
        error = "text of field " + std::to_string(field.number) + " is longer than one character";
        return false;
      }
      // An empty text leaves the byte at zero, which formatField turns back into an empty text.
      if (!token.value.empty()) *at = static_cast<unsigned char>(token.value[0]);
      return true;
    case FieldKind::Text:
      // A NUL would end the text early when the record is read back, silently losing the rest.
      if (token.value.find('\0') != std::string::npos) {
        error = "text of field " + std::to_string(field.number) + " holds a NUL byte";
        return false;
      }
      // One byte is kept for the terminator: field 28 of record 21 is 9 bytes wide and takes at
      // most 8. The length counts bytes, so a two-byte GBK character uses two.
      if (token.value.size() > field.width - 1) {
        error = "text of field " + std::to_string(field.number) + " is longer than " +
                std::to_string(field.width - 1) + " bytes";
        return false;
      }
      // No terminator is copied; the text ends at a zero byte already in the record, which is why
      // the record must come in zero-filled.
      std::memcpy(at, token.value.data(), token.value.size());
      return true;
    case FieldKind::Date:
      if (parseDate(token.value, at)) return true;
      error = "field " + std::to_string(field.number) + " is no date \"YYYY-MM-DD hh:mm:ss\": " + token.value;
      return false;
  }
  error = "field " + std::to_string(field.number) + " is no number in range: " + token.value;
  return false;
}

// Appends to out and doubles inner quotes, the reverse of splitTokens. Line breaks are refused
// because readText cuts the text into lines before it looks at quotes, so even a quoted break
// would split the record.
bool quote(std::string_view text, std::string& out, std::string& error) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    error = "a text holds a line break";
    return false;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return true;
}

// Appends the value in the form parseField accepts. After a failure out may already hold part of
// the line, so the caller must discard it.
bool formatField(const Field& field, const unsigned char* record, std::string& out, std::string& error) {
  const unsigned char* at = record + field.offset;
  // Shared by Float, Double and both halves of Range, so none of them can write an infinity or
  // NaN.
  auto number = [&](double value) {
    if (!std::isfinite(value)) {
      error = "field " + std::to_string(field.number) + " holds no finite number";
      return false;
    }
    out += platform::text::doubleToText(value);
    return true;
  };
  switch (field.kind) {
    case FieldKind::Int8:
      out += std::to_string(*at);
      return true;
    case FieldKind::Int16:
      out += std::to_string(load<std::int16_t>(at));
      return true;
    case FieldKind::Int32:
      out += std::to_string(load<std::int32_t>(at));
      return true;
    case FieldKind::Float:
      return number(load<float>(at));
    case FieldKind::Double:
      return number(load<double>(at));
    case FieldKind::Range:
      if (!number(load<double>(at))) return false;
      out += ' ';
      return number(load<double>(at + 8));
    case FieldKind::Char:
      return quote(*at ? std::string_view(reinterpret_cast<const char*>(at), 1) : std::string_view(), out, error);
    case FieldKind::Text: {
      const char* text = reinterpret_cast<const char*>(at);
      // The search stops at the field's width, so a length equal to the width means no terminator
      // was found and the bytes after the field are not touched.
      const std::size_t length = strnlen(text, field.width);
      if (length > field.width - 1) {
        error = "text of field " + std::to_string(field.number) + " fills its field without an end";
        return false;
      }
      return quote(std::string_view(text, length), out, error);
    }
    case FieldKind::Date: {
      std::int16_t p[6];
      std::memcpy(p, at, sizeof p);
      // An all-zero date is written as an empty value, which parseField accepts as "no date";
      // zeros in only some parts go on to the range check.
      if (!(p[0] | p[1] | p[2] | p[3] | p[4] | p[5])) return true;
      if (p[0] < 0 || p[0] > 9999 || p[1] < 1 || p[1] > 12 || p[2] < 1 || p[2] > 31 || p[3] < 0 || p[3] > 23 ||
          p[4] < 0 || p[4] > 59 || p[5] < 0 || p[5] > 59) {
        error = "field " + std::to_string(field.number) + " holds no valid date";
        return false;
      }
      // The range check above keeps the year within four digits and the other parts within two, so
      // the result has the 19 characters parseDate demands.
      out += platform::text::crtFormat("%04d-%02d-%02d %02d:%02d:%02d", p[0], p[1], p[2], p[3], p[4], p[5]);
      return true;
    }
  }
  // Every kind listed returns inside the switch; only a value outside the enumeration gets here.
  return false;
}

// Finds the two delimiters by position first, since the line cannot be split without them, then
// splits it and checks that the quoted delimiters agree. The delimiters are set in header before
// validation, so its content counts only when the result is true.
bool parseHeader(std::string_view line, Header& header, std::string& error) {
  // Two bytes beyond the word are the minimum: the one after it and the record end. The length
  // arithmetic for the content below relies on this.
  if (line.substr(0, kHeaderWord.size()) != kHeaderWord || line.size() < kHeaderWord.size() + 2) {
    error = "the file does not start with a HEADER line";
    return false;
  }
  // "HEADER 1,..." names its separator by the first byte after the version number; the
  // older "HEADER,1,..." by the byte right after the word.
  std::size_t separatorAt = kHeaderWord.size();
  if (line[separatorAt] == ' ') {
    // Skips the characters a number can have: in HEADER 1.5,"x" the search passes 1.5 and stops at
    // the comma. If nothing else is found, the last byte is taken, which equals the record end and
    // is refused below.
    separatorAt = line.find_first_not_of("0123456789+-.eE", separatorAt + 1);
    if (separatorAt == std::string_view::npos) separatorAt = line.size() - 1;
  }
  header.separator = line[separatorAt];
  header.recordEnd = line.back();
  if (!isAllowedDelimiter(header.separator) || !isAllowedDelimiter(header.recordEnd) ||
      header.separator == header.recordEnd) {
    error = "the HEADER line names no usable field separator and record end";
    return false;
  }
  std::vector<Token> tokens;
  // Drops the word, the one byte after it (blank or separator) and the record end, so both header
  // styles leave the same five values.
  const std::string_view content = line.substr(kHeaderWord.size() + 1, line.size() - kHeaderWord.size() - 2);
  if (!splitTokens(content, header.separator, tokens, error)) return false;
  if (tokens.size() != 5) {
    error = "the HEADER line has " + std::to_string(tokens.size()) + " values instead of 5";
    return false;
  }
  const std::optional<double> version = finiteNumber(tokens[0].value);
  std::int64_t decimals = 0;
  if (tokens[0].quoted || !version || std::fabs(*version) > 1e6) {
    error = "the HEADER line's version is no number";
  } else if (!tokens[1].quoted || tokens[1].value.size() > 60 || tokens[1].value.find('\0') != std::string::npos) {
    // 60 bytes plus a terminator fill the 61 bytes the header record has for the producer.
    error = "the HEADER line's producer is no quoted text of at most 60 bytes";
  } else if (!tokens[2].quoted || tokens[2].value != std::string(1, header.separator) || !tokens[3].quoted ||
             tokens[3].value != std::string(1, header.recordEnd)) {
    error = "the HEADER line's separator and record end differ from the ones it uses";
  } else if (tokens[4].quoted || !integerIn(tokens[4].value, 0, 9, decimals)) {
    error = "the HEADER line's decimals are no number from 0 to 9";
  } else {
    // Set only after all five values have passed.
    header.version = static_cast<float>(*version);
    header.producer = tokens[1].value;
    header.decimals = static_cast<int>(decimals);
    return true;
  }
  return false;
}

}  // namespace

// Stops at a blank, a control character other than NUL, a possible delimiter or the end of the
// text. "HEADER,1" and "HEADER 1" both give 6 from position 0. Signs, points, colons and quotes do
// not end the word.
std::size_t firstWordEnd(std::string_view text, std::size_t begin) {
  std::size_t end = begin;
  while (end < text.size()) {
    const auto byte = static_cast<unsigned char>(text[end]);
    if ((byte >= 1 && byte <= 32) || isAllowedDelimiter(text[end])) break;
    ++end;
  }
  return end;
}

// Excludes whatever can occur in an unquoted number, date or keyword, plus the quote, so that a
// delimiter cannot be mistaken for part of a value. Bytes from 0x80 up are refused whether char is
// signed or not.
bool isAllowedDelimiter(char c) {
  if (c <= 0x20 || c >= 0x7F) return false;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return false;
  return std::string_view("\"+-.:").find(c) == std::string_view::npos;
}

// Needs a zero-filled record of at least 67 bytes: the producer is copied without a terminator,
// and the limit of 60 leaves byte 64 as its zero. The decimals have no place in this record and
// travel only in Header.
void headerToRecord(const Header& header, unsigned char* record) {
  store(record, header.version);
  const std::string producer = platform::text::gbkLeft(header.producer, 60);
  std::memcpy(record + 4, producer.data(), producer.size());
  record[65] = static_cast<unsigned char>(header.separator);
  record[66] = static_cast<unsigned char>(header.recordEnd);
}

// Repairs instead of failing: a version that is not finite becomes 1, and a delimiter byte that is
// zero or not allowed leaves the Header default. The producer is searched for at most 61 bytes, in
// case it has no terminator.
Header headerFromRecord(const unsigned char* record) {
  Header header;
  header.version = load<float>(record);
  if (!std::isfinite(header.version)) header.version = 1.0f;
  const char* producer = reinterpret_cast<const char*>(record + 4);
  header.producer = platform::text::gbkLeft(std::string_view(producer, strnlen(producer, 61)), 60);
  if (record[65] && isAllowedDelimiter(static_cast<char>(record[65]))) header.separator = static_cast<char>(record[65]);
  if (record[66] && isAllowedDelimiter(static_cast<char>(record[66]))) header.recordEnd = static_cast<char>(record[66]);
  // Equal delimiters would make values and line ends indistinguishable, so both are replaced
  // together.
  if (header.separator == header.recordEnd) {
    header.separator = ',';
    header.recordEnd = ';';
  }
  return header;
}

// Returns false when no end mark is found. The numbers are not looked up here; blockLine refuses
// unknown ones.
bool fieldListOf(const unsigned char* blockRecord, std::vector<int>& fields) {
  fields.clear();
  // The bound is inclusive: the list area has 160 bytes, or 40 slots, for up to 39 numbers and the
  // end mark, which may sit in the last slot.
  for (std::size_t i = 0; i <= kMaxFields; ++i) {
    const std::int32_t number = load<std::int32_t>(blockRecord + kFieldListOffset + 4 * i);
    if (number == kFieldListEnd) return true;
    fields.push_back(number);
  }
  return false;
}

void putFieldList(const std::vector<int>& fields, unsigned char* blockRecord) {
  std::size_t i = 0;
  // Numbers beyond the 39th are left out so that the end mark still fits into the 410-byte record.
  for (; i < fields.size() && i < kMaxFields; ++i) store(blockRecord + kFieldListOffset + 4 * i, std::int32_t{fields[i]});
  store(blockRecord + kFieldListOffset + 4 * i, std::int32_t{kFieldListEnd});
}

// The delimiters appear both in use and as quoted values, because parseHeader compares the two.
// They must differ and pass isAllowedDelimiter, or the line cannot be read back.
std::string headerLine(const Header& header) {
  std::string line(kHeaderWord);
  std::string ignored;
  const char sep = header.separator;
  line += ' ';
  line += platform::text::doubleToText(header.version);
  line += sep;
  quote(platform::text::gbkLeft(header.producer, 60), line, ignored);
  line += sep;
  quote(std::string(1, header.separator), line, ignored);
  line += sep;
  quote(std::string(1, header.recordEnd), line, ignored);
  line += sep;
  line += std::to_string(header.decimals);
  line += header.recordEnd;
  return line;
}

// With ',' and ';' as delimiters, block 14 with fields 28 and 29 gives BLOCK,14,28,29; after both
// are found in the dictionary for record type 21. On an unknown field line is left incomplete.
bool blockLine(const Header& header, int blockType, const std::vector<int>& fields, std::string& line,
               std::string& error) {
  const std::optional<int> recordType = recordTypeOfBlock(blockType);
  if (!recordType) {
    error = "unknown block type " + std::to_string(blockType);
    return false;
  }
  line = std::string(kBlockWord) + header.separator + std::to_string(blockType);
  for (int number : fields) {
    if (!findField(*recordType, number)) {
      error = "unknown field " + std::to_string(number) + " in block " + std::to_string(blockType);
      return false;
    }
    line += header.separator + std::to_string(number);
  }
  line += header.recordEnd;
  return true;
}

// The line starts with the record type, not the block type: records in block 14 start with 21.
// fields must have the order of the block line, and record must reach to the end of the furthest
// field listed.
bool recordLine(const Header& header, int recordType, const std::vector<int>& fields, const unsigned char* record,
                std::string& line, std::string& error) {
  line = std::to_string(recordType);
  for (int number : fields) {
    const std::optional<Field> field = findField(recordType, number);
    if (!field) {
      error = "unknown field " + std::to_string(number) + " for record type " + std::to_string(recordType);
      return false;
    }
    line += header.separator;
    if (!formatField(*field, record, line, error)) return false;
  }
  line += header.recordEnd;
  return true;
}

// Handles one line at a time and carries only the header and the open block from line to line. A
// faulty line is reported and not passed to the sink; after a header fault reading ends, after
// others it goes on unless fail says to stop.
ReadOutcome readText(std::string_view text, bool stopAtFirstError, std::size_t maxErrors, const ItemSink& sink) {
  ReadOutcome outcome;
  // Returns true when reading must end, either at the first error or once maxErrors is reached, so
  // each caller has to act on the result.
  auto fail = [&](std::size_t line, std::string reason) {
    if (outcome.errors.size() < maxErrors) outcome.errors.push_back({line, std::move(reason)});
    return stopAtFirstError || outcome.errors.size() >= maxErrors;
  };
  Header header;
  bool haveHeader = false;
  bool inBlock = false;
  int blockRecordType = 0;
  std::vector<Field> blockFields;
  std::size_t lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++lineNumber;
    const std::size_t newline = text.find('\n', pos);
    std::string_view line = text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
    pos = newline == std::string_view::npos ? text.size() : newline + 1;
    // Must come before the record-end test, or in a file with CRLF line ends the last byte would
    // be the carriage return.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLine) {
      if (fail(lineNumber, "line longer than " + std::to_string(kMaxLine) + " bytes") || !haveHeader) return outcome;
      continue;
    }
    // The first line has to be the header, so a comment or blank line cannot precede it. Its
    // errors end the reading in either mode, because later lines cannot be split without the
    // delimiters.
    if (!haveHeader) {
      Item item;
      item.kind = Item::HeaderLine;
      item.line = lineNumber;
      item.type = kHeaderRecord;
      std::string error;
      if (!parseHeader(line, item.header, error)) {
        fail(lineNumber, error);
        return outcome;
      }
      header = item.header;
      haveHeader = true;
      headerToRecord(header, item.record.data());
      if (!sink(item)) {
        outcome.stopped = true;
        return outcome;
      }
      continue;
    }
    // A leading ';' marks a comment whatever record end the header names.
    if (line.empty() || line.front() == ';') continue;
    if (line.back() != header.recordEnd) {
      if (fail(lineNumber, std::string("the line does not end with the record end '") + header.recordEnd + "'"))
        return outcome;
      continue;
    }
    std::vector<Token> tokens;
    std::string error;
    if (!splitTokens(line.substr(0, line.size() - 1), header.separator, tokens, error)) {
      if (fail(lineNumber, error)) return outcome;
      continue;
    }
    // A new item for each line keeps the values of one record from showing through in the empty
    // fields of the next.
    Item item;
    item.line = lineNumber;
    // A quoted "BLOCK" is not taken as the keyword and falls through to the record branch, which
    // refuses it.
    if (!tokens[0].quoted && tokens[0].value == kBlockWord) {
      std::int64_t blockType = 0;
      if (tokens.size() < 2 || tokens[1].quoted || !integerIn(tokens[1].value, 0, 32767, blockType)) {
        if (fail(lineNumber, "a BLOCK line without a block type")) return outcome;
        continue;
      }
      const std::optional<int> recordType = recordTypeOfBlock(static_cast<int>(blockType));
      // The previous block is closed before the new one is checked; otherwise records after an
      // unknown or faulty block could be read with the old field list.
      inBlock = false;
      if (!recordType) {
        if (fail(lineNumber, "unknown block type " + tokens[1].value)) return outcome;
        continue;
      }
      if (tokens.size() - 2 > kMaxFields) {
        if (fail(lineNumber, "a block of more than " + std::to_string(kMaxFields) + " fields")) return outcome;
        continue;
      }
      std::vector<Field> fields;
      for (std::size_t i = 2; i < tokens.size(); ++i) {
        std::int64_t number = 0;
        std::optional<Field> field;
        // A quoted, non-numeric or out-of-range number leaves field empty and so gets the same
        // message as a number the dictionary lacks.
        if (!tokens[i].quoted && integerIn(tokens[i].value, 0, 32767, number))
          field = findField(*recordType, static_cast<int>(number));
        if (!field) {
          error = "unknown field " + tokens[i].value + " in block " + tokens[1].value;
          break;
        }
        fields.push_back(*field);
        item.fields.push_back(field->number);
      }
      if (!error.empty()) {
        if (fail(lineNumber, error)) return outcome;
        continue;
      }
      // The block opens only when its whole field list is valid; until then records that follow
      // are reported as outside a block.
      inBlock = true;
      blockRecordType = *recordType;
      blockFields = std::move(fields);
      item.kind = Item::BlockLine;
      item.type = static_cast<int>(blockType);
      item.recordType = blockRecordType;
    } else {
      std::int64_t recordType = 0;
      if (tokens[0].quoted || !integerIn(tokens[0].value, 0, 32767, recordType)) {
        if (fail(lineNumber, "a line that is neither a block nor a record: " + tokens[0].value)) return outcome;
        continue;
      }
      if (!inBlock || recordType != blockRecordType) {
        if (fail(lineNumber, "record of type " + tokens[0].value + " outside a block of its type")) return outcome;
        continue;
      }
      // Empty values count too: with two fields, 21,"A",; is accepted and leaves the second field
      // unset, while 21,"A"; has one value and is refused.
      if (tokens.size() - 1 != blockFields.size()) {
        if (fail(lineNumber, "the record has " + std::to_string(tokens.size() - 1) + " values, its block " +
                                 std::to_string(blockFields.size()) + " fields"))
          return outcome;
        continue;
      }
      // tokens[0] is the record type, so field i takes token i + 1. The loop ends at the first bad
      // field through error, and the partly filled item is then dropped.
      for (std::size_t i = 0; i < blockFields.size() && error.empty(); ++i)
        parseField(blockFields[i], tokens[i + 1], item.record.data(), error);
      if (!error.empty()) {
        if (fail(lineNumber, error)) return outcome;
        continue;
      }
      item.kind = Item::RecordLine;
      item.type = static_cast<int>(recordType);
    }
    // A false answer from the sink ends the reading as stopped, not as an error.
    if (!sink(item)) {
      outcome.stopped = true;
      return outcome;
    }
  }
  if (!haveHeader) fail(lineNumber == 0 ? 1 : lineNumber, "the file does not start with a HEADER line");
  return outcome;
}

}  // namespace ivra
