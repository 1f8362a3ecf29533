// The document's operations on the simulated instrument (COM3): which families each runs
// for, the configuration save's folder, and Cancel reaching the running engine.

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/document/WorkerRun.h"

#include "software-upload/engine/tests/SimulatedUpload.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <optional>

namespace upload::testing {
namespace {

using nlohmann::json;

// A document whose folder choice is given by the test (nullopt: the user cancelled).
class ChosenFolderDoc : public CFenloDoc {
 public:
  // Left unset, it makes the choice fail as a cancelled dialog would; an empty string is a choice
  // that was made, which SaveConfiguration answers with 8.
  std::optional<std::string> folder;
  int asked = 0;

 protected:
  bool ChooseConfigurationFolder(std::string& chosen) override {
    ++asked;
    if (!folder) return false;
    chosen = *folder;
    return true;
  }
};

// Gives each test a document set to port 3 at 19200 baud and the recording sink. The family stays
// at the document's default of 2 until a test sets it.
class DocumentUploads : public SimulatedUpload {
 protected:
  DocumentUploads() {
    document.m_nPort = 3;
    document.m_nBaudRate = 19200;
    fenlo::setProgressSink(&sink);
  }
  // The session keeps only a pointer to the sink, so it is taken back before the base class
  // destroys the sink.
  ~DocumentUploads() override { fenlo::setProgressSink(nullptr); }
  // The length of the peer's transcript; a count that stays the same across a call shows that
  // nothing was sent.
  int requests() { return static_cast<int>(peer->transcript().size()); }

  ChosenFolderDoc document;
};

// What is dropped on the window and is no file that opens (a folder named in GBK bytes, a
// FIFO) is refused naming it by its drive path, with the platform's reason, in Chinese as the
// program speaks.
TEST(FenloDocument, WhatDoesNotOpenIsRefusedWithItsReasonInTheProgramsLanguage) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.file("\xB2\xE2\xC1\xBF"));
  testsupport::makeFifo(dir.file("pipe.sul"));
  // Maps C: to the temporary folder, so the message can name the file as C:\pipe.sul instead of by
  // its native path.
  platform::fs::ScopedDrive drive('C', dir.path());
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  for (const auto& [native, shown] : {std::pair{dir.file("\xB2\xE2\xC1\xBF"), std::string("C:\\测量")},
                                      std::pair{dir.file("pipe.sul"), std::string("C:\\pipe.sul")}}) {
    SCOPED_TRACE(shown);
    // A fresh prompt for each file, so the count of exactly one message holds in both rounds.
    platform::prompt::ScriptedPrompt prompt;
    CFenloDoc document;
    EXPECT_FALSE(document.OnOpenDocument(native));
    ASSERT_EQ(prompt.shown().size(), 1u);
    const std::string text = prompt.shown().front().text;
    EXPECT_NE(text.find("无法打开 " + shown), std::string::npos) << text;
    EXPECT_NE(text.find("不是普通文件"), std::string::npos) << "the reason in Chinese: " << text;
    EXPECT_EQ(text.find("not a"), std::string::npos) << text;
    // The native folder must not show up in the text, only the drive path.
    EXPECT_EQ(text.find(dir.path()), std::string::npos) << text;
  }
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
}

TEST_F(DocumentUploads, EachOperationRunsOnlyForItsFamilies) {
  start(json{{"version", {2, 20, 0}}});
  document.SetUploadSelection(kTransferFixtures + ">survey.bin");
  struct Case {
    int family;
    bool instrument;  // the upload reaches the instrument
    // Chooses the call under test. Family 5 is refused by UploadToInstrument and families 0, 1 and
    // 4 by UploadToTeskInstrument, so a family that is valid for one call is shown to be refused
    // by the other.
    bool tesk;        // UploadToTeskInstrument instead
  } cases[] = {{3, false, false}, {100, false, false}, {5, false, false}, {0, false, true}, {1, false, true},
               {4, false, true}};
  for (const Case& c : cases) {
    document.m_nInstrumentFamily = c.family;
    const int before = requests();
    EXPECT_EQ(c.tesk ? document.UploadToTeskInstrument() : document.UploadToInstrument(true), 0) << c.family;
    EXPECT_EQ(requests(), before) << "family " << c.family << " does nothing";
  }
  EXPECT_FALSE(fenlo::engineRunning());
}

TEST_F(DocumentUploads, TheConfigurationSaveTakesTheChosenFolder) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  // Puts a configuration file into the simulated instrument's CONF folder, so the save at the end
  // has something to fetch.
  std::filesystem::copy_file(fixture("CONFIG1.TLF"), internal.path() + "/CONF/CONFIG1.TLF");
  // Family 1 passes the family check, so the results below come from the folder alone.
  document.m_nInstrumentFamily = 1;
  struct Case {
    std::optional<std::string> folder;
    short result;
  } cases[] = {{std::nullopt, 0}, {std::string(), 8}, {std::string("x"), 8}};
  // No choice gives 0, while "" and "x" are shorter than two characters and give 8. Each returns
  // before an engine is made, which the unchanged request count confirms.
  for (const Case& c : cases) {
    document.folder = c.folder;
    const int before = requests();
    EXPECT_EQ(document.SaveConfiguration(), c.result);
    EXPECT_EQ(requests(), before) << "the instrument is not contacted";
  }
  // A folder without its separator gets one.
  testsupport::TempDir chosen;
  document.folder = chosen.path();
  EXPECT_EQ(document.SaveConfiguration(), 0);
  EXPECT_TRUE(std::filesystem::exists(chosen.file("CONFIG1.TLF")));
  // One message in the whole test: the three refused rounds before the save showed none.
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61356});
}

TEST_F(DocumentUploads, CancelStopsTheRunningEngineOfEveryFamily) {
  // The families that one of the two upload calls accepts; 3 is missing because neither does.
  for (int family : {0, 1, 2, 4, 5}) {
    document.m_nInstrumentFamily = family;
    auto engine = fenlo::makeEngine(document.Link());
    // An engine has its running flag set from the moment it is made, before an upload starts, so
    // Cancel can be tested without an instrument.
    ASSERT_TRUE(engine->IsRunning());
    // Declared after engine, so at the end of each round it is unregistered before the engine is
    // destroyed.
    fenlo::RunningEngine running(*engine);
    document.CancelUpload();
    EXPECT_FALSE(engine->IsRunning()) << "family " << family;
  }
  EXPECT_FALSE(fenlo::engineRunning());
  document.CancelUpload();  // nothing runs: nothing happens
}

TEST_F(DocumentUploads, AnUploadRunsOnAWorkerAndCancelReachesIt) {
  start(json{{"version", {2, 20, 0}},
             {"limits", {2, 0, 0, 2, 99, 0}},
             {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}}});
  document.m_nInstrumentFamily = 1;
  document.SetUploadSelection(kTransferFixtures + ">survey.bin");
  const std::thread::id gui = std::this_thread::get_id();
  std::thread::id worker;
  bool cancelled = false;
  // Called from the engine's own thread, which is how the worker's id is learned. The test reads
  // these variables only after the upload has returned, when the worker has been joined.
  sink.onPump = [&] {
    worker = std::this_thread::get_id();
    // Waits until the step for survey.bin has been reported, so the cancel lands inside the
    // transfer. Once a cancel has succeeded, later pumps don't repeat it.
    if (!cancelled && sink.saw("step 正在加载： survey.bin")) cancelled = fenlo::cancelRunningEngine();
  };
  // 8 is the result of a cancelled upload here, not 0.
  EXPECT_EQ(document.UploadToInstrument(true), 8);
  EXPECT_TRUE(cancelled);
  EXPECT_NE(worker, gui) << "the engine ran on a worker thread";
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61406}) << "a cancelled upload says that it was cancelled, nothing more";
  EXPECT_EQ(windows.noticesShown, 1);
}

}  // namespace
}  // namespace upload::testing
