/*
 * Checks crash reports made inside the test process itself. The fixture points the static log file
 * name at a temporary folder; a report then comes either from a hand-filled signal context or from
 * constructing a capture object, and its text is searched for fixed lines. The log name and the
 * stack trace limit outlive a test, so the fixture's destructor sets both again.
 */
#include "Components/Basics/ExceptionLog.h"
#include "Components/Basics/ExceptionParse.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches count: "aaa" holds
  // "aa" twice.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Reports go to a file of the test; the old name comes back afterwards.
class InProcessReport : public testing::Test {
 protected:
  // The old name is copied here, before the body replaces it.
  InProcessReport() : oldName_(CExceptionLog::GetLogfileName()) {
    CExceptionLog::SetLogfileName(dir_.file("report.RPT").c_str());
  }
  ~InProcessReport() override {
    CExceptionLog::SetLogfileName(oldName_.c_str());
    CExceptionParse::SetMaxStackTrace(40);
  }
  std::string report() const { return dir_.read("report.RPT"); }

 private:
  testsupport::TempDir dir_;
  std::string oldName_;
};

TEST_F(InProcessReport, TwoFaultsAtOneAddressInARowGiveOneReport) {
  siginfo_t info{};
  info.si_signo = SIGSEGV;
  ucontext_t context{};
  context.uc_mcontext.gregs[REG_RIP] = 0x1000;
  EXPECT_TRUE(CQuilloExceptionHandler::GenerateExceptionReport(info, context));
  EXPECT_FALSE(CQuilloExceptionHandler::GenerateExceptionReport(info, context));
  // The repeat at 0x1000 added nothing, so this new address brings the text to two reports.
  context.uc_mcontext.gregs[REG_RIP] = 0x2000;
  EXPECT_TRUE(CQuilloExceptionHandler::GenerateExceptionReport(info, context));
  const std::string text = report();
  EXPECT_EQ(count(text, "Exception code: C0000005 SIGSEGV ACCESS_VIOLATION\n"), 2u) << text;
  EXPECT_NE(text.find("Fault address:  0000000000001000"), std::string::npos) << text;
  EXPECT_NE(text.find("Fault address:  0000000000002000"), std::string::npos) << text;
}

TEST_F(InProcessReport, ACapturedContextHasNoCodeZeroGeneralRegistersAndItsStackLimit) {
  CExceptionParse::SetMaxStackTrace(0);
  CExceptionParse capture(1);
  const std::string text = report();
  EXPECT_NE(text.find("Exception code: UNKNOWN\n"), std::string::npos) << text;
  EXPECT_NE(text.find("RAX:0000000000000000\nRBX:0000000000000000\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("CS:RIP:0000:0000000000000000"), std::string::npos) << text;
  // The static limit is 0 and the constructor gets 1: the trace has an entry 1 and no entry 2.
  EXPECT_EQ(count(text, "\n 1: "), 1u) << text;
  EXPECT_EQ(count(text, "\n 2: "), 0u) << text;
}

TEST(ExceptionLog, NamesTheStandardCodes) {
  EXPECT_STREQ(CExceptionLog::GetExceptionString(0xC0000005), "ACCESS_VIOLATION");
  EXPECT_STREQ(CExceptionLog::GetExceptionString(0xC0000094), "INT_DIVIDE_BY_ZERO");
  EXPECT_STREQ(CExceptionLog::GetExceptionString(0x12345678), "");
}

}  // namespace
