#pragma once
// A protocol-library driver on tools/instrument-simulator's file service: the card and the
// internal memory are temporary folders, the PC is drive D:, messages go to a queue the test
// drains, message boxes to a scripted prompt.

#include "data-exchange/drivers/OstraE.h"

#include "InitDialogRecorder.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace drivers::testing {

using simulator::testing::SimulatedInstrument;

class RecordingWindows : public InitDialogRecorder {
 public:
  bool locationWarning(int titleId, int questionId, const std::string& source, const std::string& target) override {
    warnings.push_back(std::to_string(titleId) + "/" + std::to_string(questionId) + " " + source + " -> " + target);
    return warningAnswer;
  }
  void showFileInfo(const FileInfo& info) override { fileInfo = info; }
  // The program's wait with its Cancel: cancelWhen, asked while the wait lasts, presses it.
  void waitForListing(const std::function<bool()>& done, platform::process::Event& cancel) override {
    ++waits;
    while (!done()) {
      if (cancelWhen && !cancel.isSet() && cancelWhen()) cancel.set();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::function<bool()> cancelWhen;
  int waits = 0;
  std::vector<std::string> warnings;
  bool warningAnswer = true;
  FileInfo fileInfo;
};

class RemoteInstrumentTest : public ::testing::Test {
 protected:
  // Starts the simulator on the card and internal-memory folders with extra settings.
  void start(nlohmann::json fileService = nlohmann::json::object()) {
    fileService["card"] = card.path();
    fileService["internal"] = internal.path();
    instrument = std::make_unique<SimulatedInstrument>(nlohmann::json{{"fileService", fileService}}, "COM7");
    ASSERT_TRUE(instrument->started());
  }
  template <class Driver = COstraE>
  std::unique_ptr<Driver> openDriver(const std::string& baud = "38400") {
    auto driver = std::make_unique<Driver>(DriverHost{&queue, nullptr, nullptr}, &windows);
    SETTINGS settings;
    settings.baudRate = baud;
    EXPECT_EQ(driver->Open("COM7", settings), 1);
    port = tree.insertItem(kNoItem, "COM7", 0);
    driver->InsertTree(&tree, port);
    return driver;
  }
  // Waits (at most two minutes) for the worker's end message and runs the end here.
  bool finish(COstra& driver) {
    for (int i = 0; i < 12000; ++i) {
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
  // The child of parent with this text, kNoItem when none.
  TreeItem child(TreeItem parent, const std::string& text) const {
    for (TreeItem c : tree.children(parent))
      if (tree.text(c) == text) return c;
    return kNoItem;
  }
  std::vector<std::string> texts(TreeItem parent) const {
    std::vector<std::string> out;
    for (TreeItem c : tree.children(parent)) out.push_back(tree.text(c));
    return out;
  }
  std::vector<std::string> shownTexts() const {
    std::vector<std::string> out;
    for (const auto& m : prompt.shown()) out.push_back(m.text);
    return out;
  }
  int countShown(unsigned id) const {
    int n = 0;
    for (unsigned shown : prompt.shownIds()) n += shown == id;
    return n;
  }
  void TearDown() override {
    if (instrument) instrument->stop();
    COM_End();
  }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir card, internal, pc;
  platform::fs::ScopedDrive drive{'D', pc.path()};
  platform::prompt::ScriptedPrompt prompt;
  MessageQueue queue;
  MemoryTree tree;
  RecordingWindows windows;
  TreeItem port = kNoItem;
  std::vector<DriverMessage> messages;
  std::unique_ptr<SimulatedInstrument> instrument;
};

}  // namespace drivers::testing
