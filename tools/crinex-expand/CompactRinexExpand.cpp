/*
 * Rebuilds the text of an observation file from a form in which a line holds just what changed
 * since the epoch before. Lines hands out the input and counts lines for error messages; Expander
 * passes the header on, then turns the epochs back into full lines. restore() sums stored
 * differences into numbers and applyChanges() overlays text, so oldLine_, clock_ and satellites_
 * carry over and epochs must be taken in file order. Bad input throws, which expand() turns into
 * false and a message.
 */
#include "tools/crinex-expand/CompactRinexExpand.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

namespace crinexexpand {

namespace {

struct Arc {
  // value[0] is the number itself and value[k] its difference of order k; entries above order hold
  // nothing of use.
  std::array<std::int64_t, 4> value{};
  int order = -1;  // -1: no value
};

struct Satellite {
  std::vector<Arc> arcs;
  // Two characters for each type, in the order of arcs.
  std::string flags;
};

class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string& line) {
    // A last line without LF is still handed out, while an LF at the very end starts no further
    // empty line.
    if (at_ >= text_.size()) return false;
    std::size_t lf = text_.find('\n', at_);
    if (lf == std::string_view::npos) lf = text_.size();
    line.assign(text_.substr(at_, lf - at_));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at_ = lf + 1;
    ++number_;
    return true;
  }
  std::string need() {
    std::string line;
    if (!next(line)) fail("the compact file ends early");
    return line;
  }
  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error("compact line " + std::to_string(number_) + ": " + why);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  long number_ = 0;
};

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::int64_t number(const std::string& text, Lines& lines) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // strtoll stops at the end of an empty text too, so emptiness needs its own test beside the one
  // for leftover characters.
  if (text.empty() || *end != '\0') lines.fail("not a number: \"" + text + "\"");
  return value;
}

// Integrates the differences of an arc: given is the difference of order `order`.
void restore(Arc& arc, const Arc* previous, const std::string& field, Lines& lines) {
  // A '&' in second place starts a new arc with the full value after it.
  if (field.size() >= 2 && field[1] == '&') {
    arc.order = 0;
    arc.value[0] = number(field.substr(2), lines);
    return;
  }
  if (!previous || previous->order < 0) lines.fail("a difference without an arc");
  // The order grows by one with each value up to 3. After "3&100" the fields 5, 2, 1 give 105,
  // 112, 122.
  arc.order = previous->order < 3 ? previous->order + 1 : 3;
  arc.value[static_cast<std::size_t>(arc.order)] = number(field, lines);
  // Runs from the highest difference down, as each sum needs the new one above it: for the 2
  // above, value[1] = 2 + 5 = 7, then value[0] = 7 + 105 = 112.
  for (int k = arc.order - 1; k >= 0; --k) {
    arc.value[static_cast<std::size_t>(k)] =
        arc.value[static_cast<std::size_t>(k + 1)] + previous->value[static_cast<std::size_t>(k)];
  }
}

// Applies the changes of a compact line to the text before.
std::string applyChanges(const std::string& before, const std::string& changes) {
  std::string now = before;
  if (now.size() < changes.size()) now.resize(changes.size(), ' ');
  // A blank keeps the old character, '&' blanks it and anything else replaces it: "abc" with " &x"
  // gives "a x". Text beyond the end of the changes stays.
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (changes[i] == '&') {
      now[i] = ' ';
    } else if (changes[i] != ' ') {
      now[i] = changes[i];
    }
  }
  return now;
}

std::string fixed(std::int64_t value, int decimals, int width) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const std::int64_t magnitude = value < 0 ? -value : value;
  char text[64];
  // The sign is written apart because the whole part may be 0: -500 with 3 decimals is "-0.500".
  std::snprintf(text, sizeof text, "%s%lld.%0*lld", value < 0 ? "-" : "", static_cast<long long>(magnitude / scale),
                decimals, static_cast<long long>(magnitude % scale));
  std::string field(text);
  if (field.size() < static_cast<std::size_t>(width)) field.insert(0, static_cast<std::size_t>(width) - field.size(), ' ');
  return field;
}

bool hasLabel(const std::string& line, const char* label) {
  // Header labels start at column 61 of a RINEX line.
  const std::size_t length = std::string(label).size();
  return line.size() >= 60 + length && line.compare(60, length, label) == 0;
}

int leadingNumber(const std::string& text, std::size_t at) {
  // atoi stops at the first satellite's letter, so "  8G01G07" gives 8.
  return at < text.size() ? std::atoi(text.c_str() + at) : 0;
}

class Expander {
 public:
  Expander(std::string_view compact, const LineSink& sink) : lines_(compact), sink_(sink) {}

  void run() {
    header();
    std::string line;
    while (lines_.next(line)) epoch(line);
  }

 private:
  void header() {
    // The first two lines belong to the compact form itself and are not passed on.
    lines_.need();
    lines_.need();
    for (;;) {
      const std::string line = lines_.need();
      put(line);
      // The count ends in the sixth column. Continuation lines leave it blank and must not reset
      // types_.
      if (hasLabel(line, "# / TYPES OF OBSERV") && line[5] != ' ') types_ = std::atoi(line.c_str());
      if (hasLabel(line, "END OF HEADER")) return;
    }
  }

  void put(const std::string& line) { sink_(trimmed(line)); }

  void epoch(const std::string& changes) {
    if (!changes.empty() && changes[0] == '&') {
      std::string line = changes;
      line[0] = ' ';
      // A flag above 1 marks an event: the number after it counts the plain lines that follow, not
      // satellites.
      if (line.size() > 28 && line[28] > '1') {
        put(line);
        const int count = leadingNumber(line, 29);
        for (int i = 0; i < count; ++i) {
          const std::string extra = lines_.need();
          put(extra);
          if (hasLabel(extra, "# / TYPES OF OBSERV") && extra[5] != ' ') {
            types_ = std::atoi(extra.c_str());
          }
        }
        // The types may just have changed. Forgetting the satellites keeps stored arcs as long as
        // types_, which satellite() relies on when it indexes them.
        oldLine_.clear();
        clock_ = Arc{};
        satellites_.clear();
        return;
      }
      oldLine_.clear();
      satellites_.clear();
    }
    std::string line = trimmed(applyChanges(oldLine_, changes));
    oldLine_ = line;

    // The clock has a line of its own in each epoch, empty when there is no value; that ends its
    // arc, so the next clock value must start with '&'.
    const std::string clockText = lines_.need();
    if (clockText.empty()) {
      clock_ = Arc{};
    } else {
      Arc next;
      restore(next, &clock_, clockText, lines_);
      clock_ = next;
    }

    const int count = leadingNumber(line, 29);
    std::map<std::string, Satellite> now;
    std::vector<std::vector<std::string>> body;
    for (int i = 0; i < count; ++i) {
      const std::string id = line.substr(32 + 3 * static_cast<std::size_t>(i), 3);
      // satellite() still reads the epoch before from satellites_, so the new map replaces it
      // after the loop. A satellite left out here loses its arcs and must start anew. Collecting
      // the lines in body also means that a bad satellite line throws before any line of this
      // epoch is sent.
      body.push_back(satellite(id, now[id]));
    }
    satellites_ = std::move(now);

    // The epoch line: satellites 1 to 12 and the clock, then twelve more on each further line.
    std::string first = line.substr(0, 68);
    if (clock_.order >= 0) {
      first.resize(68, ' ');
      first += fixed(clock_.value[0], 9, 12);
    }
    put(first);
    // Column 68 is 32 plus twelve names of three characters. With 14 satellites the text ends at
    // 74, so one further line carries the last two.
    for (std::size_t at = 68; at < line.size(); at += 36) put(std::string(32, ' ') + line.substr(at, 36));
    for (const std::vector<std::string>& lines : body) {
      for (const std::string& text : lines) sink_(text);
    }
  }

  std::vector<std::string> satellite(const std::string& id, Satellite& now) {
    const std::string text = lines_.need();
    const auto found = satellites_.find(id);
    Satellite* before = found != satellites_.end() ? &found->second : nullptr;
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (int j = 0; j < types_; ++j) {
      const std::size_t blank = text.find(' ', at);
      // Past the last blank, at moves beyond the end, so the remaining fields and the flags come
      // out empty. With three types, "3&100 5  x" splits into "3&100", "5", an empty field and the
      // flags "x".
      if (blank == std::string::npos) {
        fields.push_back(at <= text.size() ? text.substr(at) : std::string());
        at = text.size() + 1;
      } else {
        fields.push_back(text.substr(at, blank - at));
        at = blank + 1;
      }
    }
    const std::string flagChanges = at <= text.size() ? text.substr(at) : std::string();
    // Fresh arcs have order -1, so a type with an empty field has no arc to continue in the next
    // epoch.
    now.arcs.assign(static_cast<std::size_t>(types_), Arc{});
    std::string oldFlags = before ? before->flags : std::string();
    oldFlags.resize(2 * static_cast<std::size_t>(types_), ' ');
    for (int j = 0; j < types_; ++j) {
      const std::string& field = fields[static_cast<std::size_t>(j)];
      if (field.empty()) {
        // A missing value drops its old flags before the flag changes are applied.
        oldFlags[2 * static_cast<std::size_t>(j)] = oldFlags[2 * static_cast<std::size_t>(j) + 1] = ' ';
        continue;
      }
      restore(now.arcs[static_cast<std::size_t>(j)], before ? &before->arcs[static_cast<std::size_t>(j)] : nullptr,
              field, lines_);
    }
    now.flags = applyChanges(oldFlags, flagChanges);
    now.flags.resize(2 * static_cast<std::size_t>(types_), ' ');

    std::vector<std::string> rinex;
    std::string record;
    for (int j = 0; j < types_; ++j) {
      const Arc& arc = now.arcs[static_cast<std::size_t>(j)];
      record += arc.order >= 0 ? fixed(arc.value[0], 3, 14) : std::string(14, ' ');
      record += now.flags.substr(2 * static_cast<std::size_t>(j), 2);
      // Five values fill a line: 7 types give two lines, 10 types also two.
      if (j % 5 == 4 || j == types_ - 1) {
        rinex.push_back(trimmed(record));
        record.clear();
      }
    }
    return rinex;
  }

  Lines lines_;
  // Held by reference, so the sink must outlive the Expander.
  const LineSink& sink_;
  int types_ = 0;
  std::string oldLine_;
  Arc clock_;
  std::map<std::string, Satellite> satellites_;
};

}  // namespace

bool expand(std::string_view compact, const LineSink& sink, std::string& error) {
  try {
    Expander(compact, sink).run();
    return true;
  } catch (const std::exception& failure) {
    error = failure.what();
    return false;
  }
}

bool expand(std::string_view compact, std::string& rinex, std::string& error) {
  rinex.clear();
  try {
    // The function object made from this lambda lives until the end of the full expression, which
    // is why run() is called in the same one.
    Expander(compact, [&](std::string_view line) {
      rinex.append(line);
      rinex += '\n';
    }).run();
    return true;
  } catch (const std::exception& failure) {
    // Lines restored before the failure stay in rinex.
    error = failure.what();
    return false;
  }
}

}  // namespace crinexexpand
