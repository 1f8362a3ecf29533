#pragma once
// What the tests of the ASCII command-set drivers share: scripted dialogs and asker, a
// recording progress port, a converter that records what reaches it, and a fixture that
// runs a driver against tools/instrument-simulator on a pseudo-terminal registered as COM7
// with drive D: mapped to a temporary folder.

#include "data-exchange/drivers/CodeListConversion.h"
#include "data-exchange/drivers/OstraA.h"
#include "data-exchange/drivers/TransferDialogs.h"

#include "InitDialogRecorder.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

namespace drivers::testing {

using simulator::testing::SimulatedInstrument;

// Two code lists (one unnamed), three jobs (the unnamed one listed between the others),
// formats 0 to 4; the newer set asks for its first data line and "c" is answered.
inline nlohmann::json newerScenario() {
  return nlohmann::json::parse(R"({
    "endMark": "CRLF", "typeText": "182/Model 7", "formatSlot": 2, "conf137": 1,
    "wi13": "WI13+0000Model 7   ", "abortReply": "?", "firstLineOnAsk": true,
    "codeLists": [{"number": 1, "name": "ROADS", "lines": ["CL-1", "CL-2", "CL-3"]},
                  {"number": 2, "name": "", "lines": ["CL-9"]}],
    "jobs": [{"number": 1, "name": "JOB1", "fixpoints": ["11+0001", "11+0002"], "measurements": ["21+1", "22+1", "31+1"]},
             {"number": 3, "name": "", "fixpoints": [], "measurements": []},
             {"number": 2, "name": "JOB2", "fixpoints": ["11+0000000000000021 81..00+0000000000001000",
                                                         "11+0000000000000022 81..00+0000000000002000"],
              "measurements": ["21.324+0000000000000021", "22.324+0000000009000000"]}],
    "formats": [{"number": 0, "name": "STD", "third": 1, "fourth": 1},
                {"number": 1, "name": "TESK", "third": 1, "fourth": 1},
                {"number": 2, "name": "MINE", "third": 1, "fourth": 2, "lines": ["A"]},
                {"number": 3, "name": "ROAD", "third": 0, "fourth": 0, "lines": ["B"]},
                {"number": 4, "name": "", "third": 2, "fourth": 3}]
  })");
}

class ScriptedDialogs : public TransferDialogs {
 public:
  std::optional<std::string> download(const std::string& source, const std::string& folder,
                                      const std::string& proposal) override {
    calls.push_back("download " + source + " | " + folder + " | " + proposal);
    if (cancel) return std::nullopt;
    return next(proposal);
  }
  std::optional<FormatDownload> downloadWithFormat(const std::string& source, const std::string& folder,
                                                   const std::string& proposal, int partTextId,
                                                   const std::vector<FormatEntry>&, int currentSlot) override {
    calls.push_back("downloadWithFormat " + source + " | " + folder + " | " + proposal + " | " +
                    std::to_string(partTextId) + " | " + std::to_string(currentSlot));
    if (cancel) return std::nullopt;
    return FormatDownload{next(proposal), formatSlot};
  }
  std::optional<int> upload(const std::string& sourceLine, const std::string& targetLine, const std::string& prompt,
                            const std::vector<ListedItem>&, int current) override {
    calls.push_back("upload " + sourceLine + " | " + targetLine + " | " + prompt + " | " + std::to_string(current));
    if (cancel) return std::nullopt;
    return number ? *number : current;
  }
  std::optional<int> uploadFormat(const std::string& sourceLine, const std::string& targetLine,
                                  const std::string& prompt, const std::vector<FormatEntry>&, int current) override {
    calls.push_back("uploadFormat " + sourceLine + " | " + targetLine + " | " + prompt + " | " +
                    std::to_string(current));
    if (cancel) return std::nullopt;
    return number ? *number : current;
  }
  std::optional<JobUpload> uploadWithFormat(const std::string& sourceLine, const std::string& targetLine,
                                            const std::vector<JobEntry>&, const std::vector<FormatEntry>&,
                                            int currentJob, int preselection) override {
    calls.push_back("uploadWithFormat " + sourceLine + " | " + targetLine + " | " + std::to_string(currentJob) +
                    " | " + std::to_string(preselection));
    if (cancel) return std::nullopt;
    return JobUpload{number ? *number : currentJob, formatSlot};
  }
  // The file names the download dialogs answer, in turn; the proposal when none is left.
  std::string next(const std::string& proposal) {
    if (fileNames.empty()) return proposal;
    std::string name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
  std::deque<std::string> fileNames;
  std::optional<int> number;
  int formatSlot = 2;
  bool cancel = false;
  std::vector<std::string> calls;
};

// Keeps what the progress port was asked to show, in order.
class RecordingProgress : public ProgressPort {
 public:
  void show(const std::string& caption, const std::string& kind, const std::string& source, const std::string& target,
            int start) override {
    events.push_back("show " + caption + " | " + kind + " | " + source + " | " + target + " | " + std::to_string(start));
  }
  void update(int count) override { events.push_back("update " + std::to_string(count)); }
  void close() override { events.push_back("close"); }
  void hideInitDialog() override { events.push_back("hide"); }
  std::vector<std::string> events;
};

class ScriptedAsker : public AskerPort {
 public:
  std::optional<std::string> enterName(const std::string&, const std::string&, const std::string& proposal,
                                       const std::vector<std::string>&) override {
    proposals.push_back(proposal);
    return name ? name : std::optional<std::string>(proposal);
  }
  std::optional<int> overwriteAppend(const std::string& question) override {
    ++overwriteQuestions;
    questions.push_back(question);
    if (overwriteAnswers.empty()) return overwrite;
    const std::optional<int> answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return answer;
  }
  std::optional<std::string> name;
  std::optional<int> overwrite = 32772;
  std::deque<std::optional<int>> overwriteAnswers;  // answered first, in turn
  std::vector<std::string> proposals;
  int overwriteQuestions = 0;
  std::vector<std::string> questions;  // code page 936
};

// Answers as the converter will (or as a test says) and keeps what reached it.
class RecordingConverter : public CodeListConverter {
 public:
  int ClassifyFile(const std::string& path, int* kind, int* content) override {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ivr") == 0) {
      *kind = 3;
      *content = ivrContent;
      return 0;
    }
    return CodeListConverter::ClassifyFile(path, kind, content);
  }
  int AnalyseIvraFile(const std::string& ivr, const std::string& crf, int flags) override {
    imports.push_back({read(ivr), crf, flags});
    return answer;
  }
  int ImportCdeCodelist(const std::string& tesk, const std::string& crf, int flags) override {
    imports.push_back({read(tesk), crf, flags});
    return answer;
  }
  static std::string read(const std::string& drivePath) {
    std::ifstream in(platform::fs::driveToNative(drivePath), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  int ExportCodelistIvra(const std::string& crf, const std::string& ivr, int flags) override {
    exports.push_back(crf);
    if (answer != 0) return answer;
    std::ofstream(platform::fs::driveToNative(ivr), std::ios::binary) << exportBytes;
    (void)flags;
    return 0;
  }
  struct Import {
    std::string bytes, target;
    int flags;
  };
  std::vector<Import> imports;
  std::vector<std::string> exports;
  std::string exportBytes;
  int ivrContent = 2;
  int answer = 0;
};

class AsciiDriverTest : public ::testing::Test {
 protected:
  template <class Driver>
  bool open(Driver& driver) {
    SETTINGS settings;
    settings.baudRate = "38400";
    // These drivers open the port once per operation; a pseudo-terminal refuses a second
    // configuration with 7 data bits (EINVAL), so the tests' line has 8.
    settings.dataBits = "8";
    return driver.Open("COM7", settings) == 1;
  }
  // Opens the driver on COM7 with the recording converter and builds its sub-tree; a failure
  // says which step failed and carries the boxes that say why.
  template <class Driver>
  ::testing::AssertionResult ready(Driver& driver) {
    driver.SetConverter(&converter);
    const char* failed = nullptr;
    if (!open(driver)) {
      failed = "COM7 did not open:";
    } else {
      port = tree.insertItem(kNoItem, "COM7", -1);
      if (driver.InsertTree(&tree, port) != 1) failed = "COM7's tree was not built:";
    }
    if (failed == nullptr) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << failed;
    for (const auto& m : prompt.shown()) failure << "\n  " << m.text;
    for (const DriverMessage& m : queue.drain()) messages.push_back(m);
    for (const DriverMessage& m : messages) failure << "\n  message " << m.id << " " << m.item.source;
    return failure;
  }
  // Waits (at most a minute) for a worker's end message (a card delete's too) and runs the
  // end on this thread.
  bool finish(COstra& driver) {
    for (int i = 0; i < 6000; ++i) {
      for (const DriverMessage& m : queue.drain()) {
        messages.push_back(m);
        if (m.id == WM_TRANSFER_ACTIVATE || m.id == WM_SEND_ACTIVATE || m.id == WM_DELETE_ACTIVATE) {
          driver.HandleWorkerEnd();
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::vector<unsigned> ids() {
    for (const DriverMessage& m : queue.drain()) messages.push_back(m);
    std::vector<unsigned> out;
    for (const DriverMessage& m : messages) out.push_back(m.id);
    return out;
  }
  // Whether a box names what: one of the driver's own, or the main window's time-out box,
  // which shows the port and command its message carries.
  bool boxNames(const std::string& what) const {
    for (const auto& m : prompt.shown())
      if (m.text.find(what) != std::string::npos) return true;
    for (const DriverMessage& m : messages)
      if (m.id == WM_TRANSFER_TIMEOUT && m.item.source.find(what) != std::string::npos) return true;
    return false;
  }
  // The message boxes (no questions) the user meets: the driver's and the main window's
  // time-out box.
  std::size_t boxCount() const {
    std::size_t n = 0;
    for (const auto& m : prompt.shown()) n += m.buttons() == platform::prompt::Buttons::Ok ? 1 : 0;
    for (const DriverMessage& m : messages) n += m.id == WM_TRANSFER_TIMEOUT ? 1 : 0;
    return n;
  }
  bool exists(const std::string& name) const { return std::ifstream(pc.file(name)).good(); }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir pc;
  platform::fs::ScopedDrive drive{'D', pc.path()};
  platform::prompt::ScriptedPrompt prompt;
  MessageQueue queue;
  std::vector<DriverMessage> messages;
  ScriptedDialogs dialogs;
  ScriptedAsker asker;
  RecordingConverter converter;
  DriverHost host{&queue, &asker, nullptr};
  MemoryTree tree;
  TreeItem port = kNoItem;
};

}  // namespace drivers::testing
