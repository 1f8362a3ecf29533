/*
 * Reads a report template line by line into a ReportTemplate and fills its text lines with
 * parameter values. Parser checks each line as it comes and stops at the first error, leaving the
 * parameter fields in text lines until all declarations are known. A Report then holds the
 * finished layout: setParameter accepts the declared names only, and fill puts the stored values
 * into a header or footer line. The columns a template may name come from the data source's schema
 * through stationFields.
 */
#include "levelling-report/core/ReportTemplate.h"

#include "levelling-report/core/LevraSchema.h"
#include "levelling-report/core/SplitFields.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/Numbers.h"
#include "platform/text/TextLines.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace quenta {
namespace {

constexpr std::string_view kMagic = "QuentaReport 1";
constexpr std::size_t kMaxLineBytes = 1000;
constexpr std::size_t kMaxEntries = 200;
constexpr int kMinColumnMm = 5;
constexpr int kMaxColumnMm = 200;

bool isName(const std::string& text) {
  // The cast to unsigned char is needed because isalnum is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  return !text.empty() && text.size() <= 64 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// The parameter fields a header or footer line names; false with a reason when a brace is
// not closed or names no declared field.
bool checkFields(const std::string& line, const std::set<std::string>& declared, std::string& reason) {
  // The name runs from a brace to the next '}', so "{a{b}" asks for "a{b". That can never be
  // declared, because isName admits no braces, and "{}" fails in the same way.
  for (std::size_t at = line.find('{'); at != std::string::npos; at = line.find('{', at + 1)) {
    const auto close = line.find('}', at);
    if (close == std::string::npos) {
      reason = "a parameter field is not closed with '}'";
      return false;
    }
    const std::string name = line.substr(at + 1, close - at - 1);
    if (!declared.count(name)) {
      reason = "the parameter field '" + name + "' is not declared";
      return false;
    }
  }
  return true;
}

// Serves one text: entries_ is not reset between runs, and name_ is a reference, so the string
// passed in must outlive the parser.
class Parser {
 public:
  explicit Parser(const std::string& name) : name_(name) {}

  TemplateResult run(std::string_view text) {
    TemplateResult result;
    if (text.size() > kMaxTemplateBytes) return fail(result, 0, "the template is larger than 256 KiB");
    platform::text::LineReader reader(text);
    std::string_view raw;
    bool sawMagic = false;
    std::vector<std::pair<std::size_t, std::string>> fieldLines;
    while (reader.next(raw)) {
      const std::size_t number = reader.lineNumber();
      // Measured on the raw line, before trimming and before comments are skipped, so an overlong
      // comment line is refused too.
      if (raw.size() > kMaxLineBytes) return fail(result, number, "the line is longer than 1000 bytes");
      const std::string line = trimmed(std::string(raw));
      if (line.empty() || line.front() == '#') continue;
      if (!sawMagic) {
        if (line != kMagic) return fail(result, number, "the template does not start with \"QuentaReport 1\"");
        sawMagic = true;
        continue;
      }
      const auto blank = line.find(' ');
      const std::string keyword = line.substr(0, blank);
      // A keyword standing alone has an empty rest, which lets a bare "text" line produce an empty
      // line in the report.
      const std::string rest = blank == std::string::npos ? std::string() : trimmed(line.substr(blank + 1));
      ReportTemplate& t = result.report;
      // Counts the lines after the first one, without blanks and comments, and so also bounds the
      // header and footer, which have no limit of their own: 4 × 200 = 800 lines.
      if (++entries_ > 4 * kMaxEntries) return fail(result, number, "the template has too many lines");
      if (keyword == "title") {
        t.title = rest;
      } else if (keyword == "parameter") {
        if (!isName(rest)) return fail(result, number, "a parameter name is letters, digits and '_'");
        if (std::find(t.parameters.begin(), t.parameters.end(), rest) != t.parameters.end())
          return fail(result, number, "the parameter '" + rest + "' is declared twice");
        if (t.parameters.size() >= kMaxEntries) return fail(result, number, "too many parameters");
        t.parameters.push_back(rest);
      } else if (keyword == "text" || keyword == "footer") {
        (t.table.empty() && keyword == "text" ? t.header : t.footer).push_back(rest);
        // A "text" line belongs to the header until the table line has been read and to the footer
        // after it. Its number is kept so that the later field check can still name the line.
        fieldLines.emplace_back(number, rest);
      } else if (keyword == "table") {
        // The table name doubles as the mark that the table line has been seen, so it must stay
        // empty until then.
        if (!t.table.empty()) return fail(result, number, "a template has one table");
        if (rest != "Observation_tbl") return fail(result, number, "the station table is Observation_tbl");
        t.table = rest;
      } else if (keyword == "column") {
        if (t.table.empty()) return fail(result, number, "a column before the table line");
        std::vector<std::string> fields;
        SplitFields(rest, fields, ' ');
        if (fields.size() < 3) return fail(result, number, "a column is: width in mm, field, heading");
        const auto width = platform::text::parseInt(fields[0]);
        if (!width || *width < kMinColumnMm || *width > kMaxColumnMm)
          return fail(result, number, "a column's width is 5 to 200 mm");
        const auto& known = stationFields();
        if (std::find(known.begin(), known.end(), fields[1]) == known.end())
          return fail(result, number, "'" + fields[1] + "' is no column of Observation_tbl");
        if (t.columns.size() >= kMaxEntries) return fail(result, number, "too many columns");
        // Cut from the line itself instead of joined from the fields, so that runs of blanks
        // inside a heading survive: "20 sStation Station  no" keeps both blanks before "no".
        std::string heading = rest.substr(rest.find(fields[1]) + fields[1].size());
        t.columns.push_back({int(*width), fields[1], trimmed(heading)});
      } else {
        return fail(result, number, "unknown keyword '" + keyword + "'");
      }
    }
    if (!sawMagic) return fail(result, reader.lineNumber(), "the template does not start with \"QuentaReport 1\"");
    if (result.report.table.empty() || result.report.columns.empty())
      return fail(result, reader.lineNumber(), "the template has no station table with columns");
    // Checked only now, so a text line may use a parameter that is declared further down.
    const std::set<std::string> declared(result.report.parameters.begin(), result.report.parameters.end());
    for (const auto& [number, line] : fieldLines) {
      std::string reason;
      if (!checkFields(line, declared, reason)) return fail(result, number, reason);
    }
    result.ok = true;
    return result;
  }

 private:
  TemplateResult& fail(TemplateResult& result, std::size_t line, const std::string& reason) {
    result.ok = false;
    result.error = name_ + ":" + std::to_string(line) + ": " + reason;
    // Drops what was read so far, so a failed result never carries half a template.
    result.report = {};
    return result;
  }

  const std::string& name_;
  std::size_t entries_ = 0;
};

}  // namespace

const std::vector<std::string>& stationFields() {
  // Built once on the first call, so the returned reference stays valid for callers.
  static const std::vector<std::string> fields(kObservationColumns.begin(), kObservationColumns.end());
  return fields;
}

TemplateResult parseReportTemplate(std::string_view text, const std::string& name) { return Parser(name).run(text); }

TemplateResult readReportTemplate(const std::string& path) {
  std::string bytes;
  const auto read = platform::fs::readFile(path, bytes, kMaxTemplateBytes);
  if (!read) {
    TemplateResult result;
    // ok keeps its default of false, and the read error is passed on as it is, without a line
    // number.
    result.error = read.error;
    return result;
  }
  return parseReportTemplate(bytes, path);
}

bool Report::setParameter(const std::string& name, const std::string& value) {
  const auto& declared = layout_.parameters;
  if (std::find(declared.begin(), declared.end(), name) == declared.end()) return false;
  values_[name] = value;
  return true;
}

const std::string& Report::parameter(const std::string& name) const {
  // Gives unset and undeclared names something to refer to that outlives the call.
  static const std::string empty;
  const auto found = values_.find(name);
  return found == values_.end() ? empty : found->second;
}

std::string Report::fill(const std::string& line) const {
  std::string out;
  std::size_t from = 0;
  // The search goes on behind the closing brace in line, not in out, so braces inside a value are
  // not replaced again. With a = "P1" and b unset, "From {a} to {b}" becomes "From P1 to ".
  for (std::size_t at = line.find('{'); at != std::string::npos; at = line.find('{', from)) {
    const auto close = line.find('}', at);
    // An unclosed brace ends the replacing, and the rest of the line is copied unchanged.
    if (close == std::string::npos) break;
    out += line.substr(from, at - from);
    out += parameter(line.substr(at + 1, close - at - 1));
    from = close + 1;
  }
  out += line.substr(from);
  return out;
}

}  // namespace quenta
