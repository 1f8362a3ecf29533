#pragma once
// The text form of an interchange file (defined in README.md): the header line, block
// lines and record lines, read into zero-filled records and written from them. No I/O.

#include "maker/ivra015/IvraFields.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ivra {

struct Header {
  float version = 1.0f;
  std::string producer;  // GBK, at most 60 bytes
  char separator = ',';
  char recordEnd = ';';
  int decimals = 3;  // decimal places of lengths, 0 to 9
};

// Header record (type 5) bytes from a header and back; zero separator bytes mean "," ";".
void headerToRecord(const Header& header, unsigned char* record);
Header headerFromRecord(const unsigned char* record);

// A separator or record end the format allows (printable ASCII, no letter, digit, quote,
// blank or character of a number or date).
bool isAllowedDelimiter(char c);

// Where the first word of text ends when it starts at begin: at a byte 1 to 32, at an
// allowed delimiter (the older header form puts its separator right after the word), or at
// the end of text. Readers know an interchange file by this word ("HEADER").
std::size_t firstWordEnd(std::string_view text, std::size_t begin);

struct Item {
  enum Kind { HeaderLine, BlockLine, RecordLine } kind = RecordLine;
  std::size_t line = 0;
  int type = 0;             // block type for a block line, else the record type
  int recordType = 0;       // for a block line: the type of its records
  std::vector<int> fields;  // for a block line: its field numbers
  Header header;            // for the header line
  std::array<unsigned char, kMaxRecord> record{};  // header and record lines, zero-filled
};

struct LineError {
  std::size_t line = 0;
  std::string reason;
};

// Called for each good item in file order; false stops the reading.
using ItemSink = std::function<bool(const Item&)>;

struct ReadOutcome {
  std::vector<LineError> errors;
  bool stopped = false;  // the sink asked to stop
};

// Reads a whole file's text. With stopAtFirstError the reading ends at the first error;
// otherwise every bad line is listed (up to maxErrors) and the good ones go to the sink.
// An unusable header line ends the reading at once.
ReadOutcome readText(std::string_view text, bool stopAtFirstError, std::size_t maxErrors, const ItemSink& sink);

// Lines without their CR LF. A failure leaves a reason in error.
std::string headerLine(const Header& header);
bool blockLine(const Header& header, int blockType, const std::vector<int>& fields, std::string& line,
               std::string& error);
bool recordLine(const Header& header, int recordType, const std::vector<int>& fields, const unsigned char* record,
                std::string& line, std::string& error);

// The field list of a block record (32-bit numbers from byte 250, ended by 131).
bool fieldListOf(const unsigned char* blockRecord, std::vector<int>& fields);
void putFieldList(const std::vector<int>& fields, unsigned char* blockRecord);

}  // namespace ivra
