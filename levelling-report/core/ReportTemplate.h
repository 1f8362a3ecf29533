#pragma once
// Report templates ("Second.rpt", "ThirdandFour.rpt"): the layout of a levelling report in
// the line format defined in levelling-report/README.md — a title, header and footer lines
// with parameter fields "{name}", the declared parameter fields, and the station table's
// columns read from one table of the data source. Texts are UTF-8.
//
// A Report is a template with its parameter values and station rows, ready to render.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quenta {

struct ReportColumn {
  int widthMm = 0;
  std::string field;    // a column of the station table
  std::string heading;
};

struct ReportTemplate {
  std::string title;
  std::vector<std::string> parameters;  // declared parameter fields, in file order
  std::vector<std::string> header;      // lines above the station table
  std::string table;                    // the table the station rows come from
  std::vector<ReportColumn> columns;
  std::vector<std::string> footer;      // lines below the station table
};

inline constexpr std::size_t kMaxTemplateBytes = std::size_t{256} << 10;

struct TemplateResult {
  bool ok = false;
  std::string error;  // "<file>:<line>: <reason>" or the file's read failure
  ReportTemplate report;
};

// name is what errors call the text (the file's path).
TemplateResult parseReportTemplate(std::string_view text, const std::string& name);
TemplateResult readReportTemplate(const std::string& path);

// The station table's columns a template may show (the observation table's text columns).
const std::vector<std::string>& stationFields();

class Report {
 public:
  explicit Report(ReportTemplate layout) : layout_(std::move(layout)) {}
  const ReportTemplate& layout() const { return layout_; }

  // The current value of a parameter field; false when the template has no such field.
  bool setParameter(const std::string& name, const std::string& value);
  const std::string& parameter(const std::string& name) const;

  // Station rows: field name to text.
  void addRow(std::map<std::string, std::string> row) { rows_.push_back(std::move(row)); }
  const std::vector<std::map<std::string, std::string>>& rows() const { return rows_; }

  // A header or footer line with its parameter fields replaced by their values.
  std::string fill(const std::string& line) const;

 private:
  ReportTemplate layout_;
  std::map<std::string, std::string> values_;
  std::vector<std::map<std::string, std::string>> rows_;
};

}  // namespace quenta
