/*
 * Checks how a report template's text becomes a ReportTemplate, and how a template that cannot be
 * read is refused. The parser returns a TemplateResult: ok with the report filled, or not ok with
 * an error that begins with the source name and line. The first two tests hand text straight to
 * the parser, the last two go through files. A parsed template also lays out a Report, which takes
 * parameter values and puts them into the header and footer lines.
 */
#include "levelling-report/core/ReportTemplate.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

// The lines end in CRLF and one is a comment, yet the values expected below carry neither. A
// heading is the rest of the line after the field, so "平均 高差" keeps its blank.
const std::string kTemplate =
    "QuentaReport 1\r\n"
    "# comment\r\n"
    "title 水准测量记录\r\n"
    "parameter sYear\r\n"
    "parameter sHeight\r\n"
    "text {sYear} 年\r\n"
    "table Observation_tbl\r\n"
    "column 12 sStation 测站\r\n"
    "column 20 sH 平均 高差\r\n"
    "footer 高差 {sHeight} m\r\n";

TEST(ReportTemplate, ReadsTitleParametersTableAndFooter) {
  const TemplateResult read = parseReportTemplate(kTemplate, "t.rpt");
  ASSERT_TRUE(read.ok) << read.error;
  const ReportTemplate& t = read.report;
  EXPECT_EQ(t.title, "水准测量记录");
  EXPECT_EQ(t.parameters, (std::vector<std::string>{"sYear", "sHeight"}));
  EXPECT_EQ(t.header, (std::vector<std::string>{"{sYear} 年"}));
  EXPECT_EQ(t.table, "Observation_tbl");
  ASSERT_EQ(t.columns.size(), 2u);
  EXPECT_EQ(t.columns[1].widthMm, 20);
  EXPECT_EQ(t.columns[1].field, "sH");
  EXPECT_EQ(t.columns[1].heading, "平均 高差");
  EXPECT_EQ(t.footer, (std::vector<std::string>{"高差 {sHeight} m"}));

  Report report(t);
  EXPECT_TRUE(report.setParameter("sHeight", "0.12342"));
  // sDis_Go is not declared in kTemplate, so the value is refused.
  EXPECT_FALSE(report.setParameter("sDis_Go", "0.06 km"));
  EXPECT_EQ(report.fill(t.footer[0]), "高差 0.12342 m");
  EXPECT_EQ(report.fill(t.header[0]), " 年");  // a field not set is empty
}

TEST(ReportTemplate, DamagedTemplatesNameTheLineAndTheReason) {
  struct Case {
    std::string text;
    const char* error;
  };
  const std::string start = "QuentaReport 1\ntable Observation_tbl\ncolumn 10 sH H\n";
  const Case cases[] = {
      {"", "t.rpt:0: the template does not start"},
      {"QuentaReport 2\n", "t.rpt:1: the template does not start"},
      {"QuentaReport 1\n", "t.rpt:1: the template has no station table"},
      {start + "bogus x\n", "t.rpt:4: unknown keyword 'bogus'"},
      {start + "text {sYear}\n", "t.rpt:4: the parameter field 'sYear' is not declared"},
      {start + "footer {sYear\n", "t.rpt:4: a parameter field is not closed"},
      {start + "column 10 sNothing X\n", "t.rpt:4: 'sNothing' is no column of Observation_tbl"},
      {start + "column 1000 sH X\n", "t.rpt:4: a column's width is 5 to 200 mm"},
      {start + "column 10 sH\n", "t.rpt:4: a column is: width in mm, field, heading"},
      {start + "table Info_tbl\n", "t.rpt:4: a template has one table"},
      {"QuentaReport 1\ntable Info_tbl\n", "t.rpt:2: the station table is Observation_tbl"},
      {start + "parameter a\nparameter a\n", "t.rpt:5: the parameter 'a' is declared twice"},
      {start + "parameter a-b\n", "t.rpt:4: a parameter name is letters"},
      {start + "text " + std::string(1200, 'x') + "\n", "t.rpt:4: the line is longer than 1000 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const TemplateResult read = parseReportTemplate(c.text, "t.rpt");
    EXPECT_FALSE(read.ok);
    // rfind from position 0 matches at the very start or not at all: the listed text is a prefix,
    // and the message may go on after it.
    EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << read.error;
  }
}

TEST(ReportTemplate, TheShippedTemplatesReadAndDeclareTheirParameters) {
  const TemplateResult second = readReportTemplate(TERRAK_SOURCE_DIR "/levelling-report/Second.rpt");
  ASSERT_TRUE(second.ok) << second.error;
  // These counts follow the .rpt files in the source tree; a parameter or column added there
  // changes them.
  EXPECT_EQ(second.report.parameters.size(), 21u);
  EXPECT_EQ(second.report.columns.size(), 15u);
  const TemplateResult third = readReportTemplate(TERRAK_SOURCE_DIR "/levelling-report/ThirdandFour.rpt");
  ASSERT_TRUE(third.ok) << third.error;
  EXPECT_EQ(third.report.parameters.size(), 13u);
}

TEST(ReportTemplate, AMissingOrSpecialFileIsRefused) {
  testsupport::TempDir dir;
  EXPECT_FALSE(readReportTemplate(dir.file("Second.rpt")).ok);
  // One byte over kMaxTemplateBytes, the smallest size past the limit.
  const std::string big = dir.write("big.rpt", std::string(kMaxTemplateBytes + 1, '#'));
  const TemplateResult read = readReportTemplate(big);
  EXPECT_FALSE(read.ok);
  EXPECT_NE(read.error.find("big.rpt"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace quenta
