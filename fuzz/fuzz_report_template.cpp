// Quenta's report templates ("Second.rpt", "ThirdandFour.rpt") read by path as the report
// dialog opens them; a template read is then filled with parameter values as a report.

#include "fuzz/FuzzWorkspace.h"
#include "levelling-report/core/ReportTemplate.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("Second.rpt", data, size);
  const quenta::TemplateResult read = quenta::readReportTemplate(path);
  if (!read.ok) {
    fuzz::require(!read.error.empty(), "a refused template says why");
    return 0;
  }
  const auto& fields = quenta::stationFields();
  for (const auto& column : read.report.columns)
    fuzz::require(std::find(fields.begin(), fields.end(), column.field) != fields.end(),
                  "a column shows a column of Observation_tbl");
  quenta::Report report(read.report);
  for (const auto& name : read.report.parameters) fuzz::require(report.setParameter(name, "{" + name + "}"), "a declared field takes a value");
  for (const auto& line : read.report.header) report.fill(line);
  for (const auto& line : read.report.footer) report.fill(line);
  return 0;
}
