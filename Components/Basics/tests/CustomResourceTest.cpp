/*
 * Checks that embedded resources are found by id and type name in a small table defined here.
 */
#include "Components/Basics/CustomResource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// There is no terminating zero, so the length of 3 must come from the table.
const unsigned char kTemplate[] = {'<', 'r', '>'};
const unsigned char kOther[] = {'x'};
const ModuleResource kResources[] = {{0x1234, "ReportTemplate", kTemplate, sizeof kTemplate},
                                     {7, "Other", kOther, sizeof kOther}};
const ModuleInstance kModule{"BasicsResourceTest", kResources};

TEST(CustomResource, OpensByIdAndTypeName) {
  struct Case {
    unsigned long id;
    const char* type;
    int result;
    std::string bytes;
  };
  // 0x51234 keeps 0x1234 in its low 16 bits, and the type name matches in any case. Id 7 exists,
  // but under another type, so it is not found.
  const Case cases[] = {
      {0x1234, "ReportTemplate", 1, "<r>"},
      {0x51234, "reporttemplate", 1, "<r>"},  // only the low 16 bits name the resource
      {0x1235, "ReportTemplate", 0, ""},
      {7, "ReportTemplate", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CCustomResource resource;
    // Opens another resource first: a failed Open must then leave size 0 and a null pointer, not
    // the earlier data.
    resource.Open(&kModule, 7, "Other");
    EXPECT_EQ(resource.Open(&kModule, c.id, c.type), c.result);
    EXPECT_EQ(resource.GetDataSize(), c.bytes.size());
    EXPECT_EQ(resource.GetData() == nullptr, c.result == 0);
    if (c.result) {
      EXPECT_EQ(std::string(static_cast<const char*>(resource.GetData()), resource.GetDataSize()), c.bytes);
    }
  }
  CCustomResource none;
  EXPECT_EQ(none.Open(nullptr, 7, "Other"), 0);
}

}  // namespace
