#pragma once
// Parses one body line of a format file (the lines after the header) into the format its
// read state belongs to, by the rules of the state's file kind. Answers an FrtCode.

#include "format/engine/FrtReadState.h"

#include <string_view>

class FrtBodyLineParser {
 public:
  // line is one line without its line end; nullptr answers kFrtNullArgument.
  static int Parse(FrtReadState* state, const std::string_view* line);

 private:
  static int ParseNameLine(FrtReadState& state, FrtFormat& format, std::string_view line);
  static int ParseFullLine(FrtReadState& state, FrtFormat& format, std::string_view line);
  static int ParseFullRecord(FrtFormat& format, std::string_view line);
  static int ParseShortLine(FrtReadState& state, FrtFormat& format, std::string_view line);
  static int ParseShortRecord(FrtFormat& format, std::string_view line);
  static int ParseShortQuotedLine(FrtFormat& format, std::string_view line);
};
