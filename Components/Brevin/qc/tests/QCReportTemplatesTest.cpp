// The report's section templates in the library equal the transcription in testdata/qc
// byte for byte: CR LF after every line (not after the last line of 1012), and template 1001
// carries one NUL byte after its last line.

#include "Components/Basics/CustomResource.h"
#include "Components/Brevin/qc/QCReportTemplates.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string expectedTemplate(unsigned id) {
  std::ifstream in(std::string(TERRAK_TESTDATA_DIR) + "/qc/templates/" + std::to_string(id) + ".txt");
  std::string line, text;
  bool first = true;
  while (std::getline(in, line)) {
    if (!first) text += "\r\n";
    text += line;
    first = false;
  }
  if (id != 1012) text += "\r\n";
  if (id == 1001) text += std::string(1, '\0');
  return text;
}

}  // namespace

TEST(QCReportTemplates, EachTemplateEqualsItsTranscription) {
  for (const unsigned id : {1001u, 1003u, 1004u, 1005u, 1006u, 1007u, 1008u, 1009u, 1010u, 1011u, 1012u, 1014u}) {
    CCustomResource resource;
    ASSERT_EQ(resource.Open(qcreport::TemplateModule(), id, "ReportTemplate"), 1) << id;
    const std::string actual(static_cast<const char*>(resource.GetData()), resource.GetDataSize());
    const std::string expected = expectedTemplate(id);
    ASSERT_GT(expected.size(), 20u) << "the transcription of " << id << " was read";
    EXPECT_EQ(actual, expected) << id;
  }
}

TEST(QCReportTemplates, NoOtherIdsAreTemplates) {
  for (const unsigned id : {1000u, 1002u, 1013u, 1015u}) {
    CCustomResource resource;
    EXPECT_EQ(resource.Open(qcreport::TemplateModule(), id, "ReportTemplate"), 0) << id;
  }
}
