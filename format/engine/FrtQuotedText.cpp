/*
 * Replaces characters one for one in both directions, so a text keeps its length and the encoded
 * form has no line breaks.
 */
#include "format/engine/FrtQuotedText.h"

namespace {
constexpr char kCode18 = 18;
constexpr char kCode19 = 19;
constexpr char kCode20 = 20;
constexpr char kCode21 = 21;
}  // namespace

std::string FrtEncodeQuotedText(std::string_view text) {
  std::string encoded(text);
  for (char& c : encoded) {
    if (c == '\n') c = kCode18;
    else if (c == '"') c = kCode19;
    else if (c == '\r') c = kCode20;
  }
  return encoded;
}

std::string FrtDecodeQuotedText(std::string_view encoded) {
  std::string text(encoded);
  for (char& c : text) {
    if (c == kCode18 || c == kCode21) c = '\n';
    else if (c == kCode19) c = '"';
    else if (c == kCode20) c = '\r';
  }
  return text;
}

// Code 18 is a carriage return here but a line feed in quoted text, so encoder and decoder must be
// of the same pair: CR LF becomes 18, 21 here and 20, 18 there.
std::string FrtEncodeCommentLine(std::string_view comment) {
  std::string encoded(comment);
  for (char& c : encoded) {
    if (c == '\r') c = kCode18;
    else if (c == '\n') c = kCode21;
  }
  return encoded;
}

std::string FrtDecodeCommentLine(std::string_view encoded) {
  std::string comment(encoded);
  for (char& c : comment) {
    if (c == kCode18) c = '\r';
    else if (c == kCode21) c = '\n';
  }
  return comment;
}
