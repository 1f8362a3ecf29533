/*
 * Checks the minimum versions of system libraries against a replaceable provider, so that no
 * result depends on the machine. Tests build a table of versions, install it as the provider and
 * then call the checks, which report through a return value and a message. The provider is shared
 * by the whole process, so the fixture puts the default back after each test.
 */
#include "Nvx/Dll/NvxVersionChecks.h"

#include "platform/fs/WindowsError.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace {

// Component files with fixed versions; a file not listed is missing.
class FakeVersions : public NvxVersionProvider {
 public:
  explicit FakeVersions(std::map<std::string, std::pair<unsigned, unsigned>> versions)
      : versions_(std::move(versions)) {}
  // The lookup is by exact spelling, including case. The major number goes into the upper 16 bits
  // and the minor into the lower: 4.71 becomes (4 << 16) | 71. The counter rises for missing files
  // too, which lets a test detect repeated reads.
  BOOL Read(const std::string& fileName, VS_FIXEDFILEINFO& info, DWORD& error) const override {
    ++reads;
    auto at = versions_.find(fileName);
    if (at == versions_.end()) {
      error = platform::fs::kErrorFileNotFound;
      return FALSE;
    }
    info.dwSignature = 0xFEEF04BD;
    info.dwProductVersionMS = (at->second.first << 16) | at->second.second;
    return TRUE;
  }
  mutable int reads = 0;

 private:
  std::map<std::string, std::pair<unsigned, unsigned>> versions_;
};

// The pointer is returned as well as installed, so a test can look at the read counter afterwards.
std::shared_ptr<FakeVersions> install(std::map<std::string, std::pair<unsigned, unsigned>> versions) {
  auto provider = std::make_shared<FakeVersions>(std::move(versions));
  NvxSetVersionProvider(provider);
  return provider;
}

class NvxVersionChecksTest : public ::testing::Test {
 protected:
  // Null selects the built-in provider again; without this a fake table would leak into the next
  // test.
  void TearDown() override { NvxSetVersionProvider(nullptr); }
};

// Each version here meets its minimum, so a test that changes one entry knows which file causes a
// failure.
const std::map<std::string, std::pair<unsigned, unsigned>> kModern = {
    {"ComCtl32.Dll", {5, 82}}, {"Shell32.Dll", {6, 0}}, {"ShFolder.Dll", {6, 0}},
    {"Shlwapi.Dll", {6, 0}},   {"Mfc42.Dll", {6, 2}},
};

// Works on a copy. The file must be spelled as in kModern, otherwise a new entry is added and the
// old version stays in force.
std::map<std::string, std::pair<unsigned, unsigned>> modernWith(const std::string& file,
                                                                std::pair<unsigned, unsigned> version) {
  auto versions = kModern;
  versions[file] = version;
  return versions;
}

TEST_F(NvxVersionChecksTest, VersionsAgainstTheirMinimums) {
  const struct {
    const char* what;
    std::map<std::string, std::pair<unsigned, unsigned>> versions;
    BOOL (*check)(std::string&);
    BOOL passes;
    const char* message;
  } cases[] = {
      {"common controls 4.70", modernWith("ComCtl32.Dll", {4, 70}), &NvxCheckComCtl32Version, FALSE,
       "ComCtl33.Dll V4.70 found.\n\nRequired is version V4.71 or higher."},
      {"common controls 4.71", modernWith("ComCtl32.Dll", {4, 71}), &NvxCheckComCtl32Version, TRUE, ""},
      {"common controls 5.8", modernWith("ComCtl32.Dll", {5, 8}), &NvxCheckComCtl32Version, TRUE, ""},
      {"shell 4.0 with shell folders", modernWith("Shell32.Dll", {4, 0}), &NvxCheckShell32Version, TRUE, ""},
      {"shell 3.51 with shell folders", modernWith("Shell32.Dll", {3, 51}), &NvxCheckShell32Version, FALSE,
       "Shell33.Dll V3.51 found.\n\nRequired is version V4.0 or higher."},
      {"light-weight utilities 4.70", modernWith("Shlwapi.Dll", {4, 70}), &NvxCheckShlwapiVersion, FALSE,
       "Shlwapi.Dll V4.70 found.\n\nRequired is version V4.71 or higher."},
      {"framework run-time 5.2", modernWith("Mfc42.Dll", {5, 2}), &NvxCheckMfc42Version, FALSE,
       "Mfc43.Dll V5.2 found.\n\nRequired is version V6.0 or higher."},
      {"framework run-time 6.0", modernWith("Mfc42.Dll", {6, 0}), &NvxCheckMfc42Version, TRUE, ""},
  };
  for (const auto& c : cases) {
    // Every row needs a provider of its own, and its answers must replace those of the row before.
    install(c.versions);
    // The old text must vanish: a check that passes has to leave the message empty.
    std::string message = "stale";
    EXPECT_EQ(c.passes, c.check(message)) << c.what;
    EXPECT_EQ(c.message, message) << c.what;
  }
}

// Shell 4.0 passes in the table above only because ShFolder.Dll is listed there. Once it is
// removed, the message names that file and not the shell.
TEST_F(NvxVersionChecksTest, AnOldShellWithoutShellFoldersFailsOnTheMissingFile) {
  auto versions = modernWith("Shell32.Dll", {4, 0});
  versions.erase("ShFolder.Dll");
  install(versions);
  std::string message;
  EXPECT_FALSE(NvxCheckShell32Version(message));
  EXPECT_EQ("ShFolder.dll: The system cannot find the file specified.", message);
}

// The failure is remembered: three queries cause one read. The error code 2 is delivered again
// later, but the system's text comes only with the first query, so the second message ends after
// the colon.
TEST_F(NvxVersionChecksTest, AMissingFileIsReadOnceAndItsTextGivenOnce) {
  auto versions = kModern;
  versions.erase("ComCtl32.Dll");
  auto provider = install(versions);
  std::string message;
  EXPECT_FALSE(NvxCheckComCtl32Version(message));
  EXPECT_EQ("ComCtl32.dll: The system cannot find the file specified.", message);
  EXPECT_FALSE(NvxCheckComCtl32Version(message));
  EXPECT_EQ("ComCtl32.dll: ", message);
  VS_FIXEDFILEINFO info;
  // A nonzero start value shows that a failed query clears the signature.
  info.dwSignature = 1;
  DWORD error = 0;
  std::string text = "stale";
  EXPECT_FALSE(NvxFixedFileInfoComCtl32(info, &error, &text));
  EXPECT_EQ(2u, error);
  EXPECT_EQ("", text);
  EXPECT_EQ(0u, info.dwSignature);
  EXPECT_EQ(1, provider->reads);
}

TEST_F(NvxVersionChecksTest, AllRequirementsReportTheFirstFailure) {
  const struct {
    std::map<std::string, std::pair<unsigned, unsigned>> versions;
    eNvxRequirements failed;
  } cases[] = {
      {kModern, eNvxRequirementsAllMet},
      {modernWith("ComCtl32.Dll", {4, 0}), eNvxRequirementsComCtl32},
      {modernWith("Shell32.Dll", {3, 0}), eNvxRequirementsShell32},
      {modernWith("Shlwapi.Dll", {4, 0}), eNvxRequirementsShlwapi},
      {modernWith("Mfc42.Dll", {4, 21}), eNvxRequirementsMfc42},
  };
  for (const auto& c : cases) {
    install(c.versions);
    // Starts as a failure value, so the row where all is met proves that the output is written on
    // success too.
    eNvxRequirements failed = eNvxRequirementsMfc42;
    std::string message = "stale";
    EXPECT_EQ(c.failed == eNvxRequirementsAllMet, NvxCheckAllRequirements(failed, message) != FALSE);
    EXPECT_EQ(c.failed, failed);
    EXPECT_EQ(c.failed == eNvxRequirementsAllMet, message.empty()) << message;
  }
}

TEST_F(NvxVersionChecksTest, TheQtLibrariesMeetEveryRequirement) {
  NvxSetVersionProvider(nullptr);
  eNvxRequirements failed = eNvxRequirementsMfc42;
  std::string message;
  EXPECT_TRUE(NvxCheckAllRequirements(failed, message)) << message;
  EXPECT_EQ(eNvxRequirementsAllMet, failed);
  VS_FIXEDFILEINFO info;
  // Both the error and the text pointer may be null when the caller does not want them.
  EXPECT_TRUE(NvxFixedFileInfoComCtl32(info, nullptr, nullptr));
  EXPECT_EQ(0xFEEF04BDu, info.dwSignature);
  EXPECT_GE(info.dwProductVersionMS >> 16, 6u);
}

}  // namespace
