/*
 * Turns one line of a script into a verb, a name and typed arguments. parseScriptLine has
 * splitWords cut the line into words, takes the first two as they stand and passes the rest
 * through argumentOf, which types them. A failure at either stage fills error and yields nullopt,
 * with no partial result.
 */
#include "tools/ostrel-cli/ScriptLine.h"

#include <cerrno>
#include <cstdlib>

namespace ostrelcli {
namespace {

// Remembers the quotes, since argumentOf keeps a quoted "12" or "true" as text.
struct Word {
  std::string text;
  bool quoted = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::optional<std::vector<Word>> splitWords(const std::string& line, std::string& error) {
  std::vector<Word> words;
  std::size_t at = 0;
  while (at < line.size()) {
    if (isBlank(line[at])) {
      ++at;
      continue;
    }
    // Starts a comment only where a word would begin: a#b stays one word.
    if (line[at] == '#') break;
    Word word;
    if (line[at] == '"') {
      word.quoted = true;
      ++at;
      bool closed = false;
      while (at < line.size()) {
        const char c = line[at++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash escapes only a quote or another backslash; before anything else it stays in
        // the text.
        if (c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\')) {
          word.text += line[at++];
          continue;
        }
        word.text += c;
      }
      if (!closed) {
        error = "a quote is not closed";
        return std::nullopt;
      }
    } else {
      while (at < line.size() && !isBlank(line[at])) word.text += line[at++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

bool isWholeNumber(const std::string& text) {
  std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (at == text.size()) return false;
  for (; at < text.size(); ++at)
    if (text[at] < '0' || text[at] > '9') return false;
  return true;
}

std::optional<Argument> argumentOf(const Word& word, std::string& error) {
  Argument argument;
  argument.text = word.text;
  if (word.quoted || word.text.empty()) return argument;
  if (word.text == "true" || word.text == "false") {
    argument.kind = Argument::Kind::Boolean;
    argument.boolean = word.text == "true";
  } else if (isWholeNumber(word.text)) {
    errno = 0;
    const long long value = std::strtoll(word.text.c_str(), nullptr, 10);
    // errno catches what overflows long long, the range test what overflows 32 bits: 2147483648 is
    // refused, -2147483648 accepted.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
      error = "the number " + word.text + " does not fit 32 bits";
      return std::nullopt;
    }
    argument.kind = Argument::Kind::Integer;
    argument.integer = static_cast<std::int32_t>(value);
  }
  return argument;
}

}  // namespace

std::optional<ScriptLine> parseScriptLine(const std::string& line, std::string& error) {
  const auto words = splitWords(line, error);
  if (!words) return std::nullopt;
  ScriptLine parsed;
  // A blank or comment line is no error: it gives an untouched ScriptLine, not nullopt.
  if (words->empty()) return parsed;
  parsed.verb = (*words)[0].text;
  if (words->size() > 1) parsed.name = (*words)[1].text;
  for (std::size_t i = 2; i < words->size(); ++i) {
    const auto argument = argumentOf((*words)[i], error);
    if (!argument) return std::nullopt;
    parsed.arguments.push_back(*argument);
  }
  return parsed;
}

}  // namespace ostrelcli
