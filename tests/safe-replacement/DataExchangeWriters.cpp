/*
 * Supplies three writers to the safe-replacement tests: a receive of measurements and a card
 * download from a simulated instrument, and a copy between folders. For each, prepare lays out the
 * folder and names the target, then run maps D: to that folder and drives the real code with
 * scripted answers. The Outcome carries success and the text of boxes shown, or of a setup step
 * that failed. The names set in prepare must agree with the paths in run, or the wrong file is
 * examined.
 */
#include "tests/safe-replacement/Writer.h"

#include "data-exchange/application/fileutil/FileTree.h"
#include "data-exchange/drivers/OstraAold.h"
#include "data-exchange/drivers/tests/AsciiDriverHarness.h"
#include "data-exchange/drivers/tests/RemoteInstrument.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace safereplacement {
namespace {

using drivers::testing::SimulatedInstrument;

// The line the simulated job below sends, with its trailing blank, plus the CRLF end mark; the
// target is compared with it byte for byte, so the two change together.
constexpr const char* kMeasurements = "110001+00000001 21.324+00000000 \r\n";
constexpr const char* kOnTheCard = "a job's data on the memory card\r\n";

// Every box the user met, one a line.
std::string boxesOf(const platform::prompt::ScriptedPrompt& prompt) {
  std::string lines;
  for (const auto& m : prompt.shown()) lines += m.text + "\n";
  return lines;
}

// Waits (at most a minute) for the worker's end message and runs the end here.
bool finish(drivers::COstra& driver, drivers::MessageQueue& queue) {
  // 6000 rounds of 10 ms make the minute.
  for (int i = 0; i < 6000; ++i) {
    // Messages with another id are drained and dropped, so nothing after this call can still look
    // for them in the queue.
    for (const drivers::DriverMessage& m : queue.drain()) {
      if (m.id != drivers::WM_TRANSFER_ACTIVATE) continue;
      driver.HandleWorkerEnd();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Running out of time makes the Outcome a failure instead of hanging the test.
  return false;
}

// Makes only the folder; the file name is the one the scripted dialog gives in
// receiveMeasurements.
Placement measurementsFile(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  return {folder + "/dst/meas.mdt", ""};
}

// The measurements of the older series' job received into folder/dst/meas.mdt (D: is folder),
// the user answering Overwrite.
Outcome receiveMeasurements(const std::string& folder) {
  // The order of these locals matters: the driver is declared after the queue, dialogs, asker,
  // converter and tree it is given pointers to, so it is destroyed before them.
  testsupport::ScopedRegistry registry;
  platform::fs::ScopedDrive drive('D', folder);
  platform::prompt::ScriptedPrompt prompt;
  SimulatedInstrument instrument(nlohmann::json::parse(R"({
    "endMark": "CRLF", "typeText": "182/Model 7", "formatSlot": 1, "conf180": "180/6",
    "jobs": [{"number": 0, "fixpoints": [], "measurements": ["110001+00000001 21.324+00000000 "]}],
    "formats": [{"number": 0, "name": "STD"}, {"number": 1, "name": "TESK"}]
  })"), "COM7");
  if (!instrument.started()) return {false, "the instrument did not start"};
  drivers::MessageQueue queue;
  drivers::testing::ScriptedDialogs dialogs;
  dialogs.fileNames = {"meas.mdt"};
  dialogs.formatSlot = 1;
  drivers::testing::ScriptedAsker asker;
  drivers::testing::RecordingConverter converter;
  drivers::MemoryTree tree;
  drivers::COstraAold driver(drivers::DriverHost{&queue, &asker, nullptr}, &dialogs);
  driver.SetConverter(&converter);
  drivers::SETTINGS settings;
  settings.baudRate = "38400";
  settings.dataBits = "8";
  if (driver.Open("COM7", settings) != 1) return {false, "COM7 did not open"};
  driver.InsertTree(&tree, tree.insertItem(drivers::kNoItem, "COM7", -1));
  // finish runs only when Transfer accepted the job, so a refused transfer fails at once without
  // the minute's wait.
  const bool received = driver.Transfer("COM7: Vint600\\Measurement Data", 0x403, "D:\\dst", 0x70, drivers::kNoItem, 0) &&
                        finish(driver, queue);
  // No answer is queued for a prompt in this run, so any box at all counts as a failure and its
  // text goes into the Outcome.
  return {received && prompt.shown().empty(), boxesOf(prompt)};
}

// Written in binary so that the card holds exactly the bytes the target is later compared with.
Placement fileOnTheCard(const std::string& folder) {
  std::filesystem::create_directories(folder + "/dst");
  std::filesystem::create_directories(folder + "/card/JOBS");
  std::ofstream(folder + "/card/JOBS/DATA.TXT", std::ios::binary) << kOnTheCard;
  return {folder + "/dst/DATA.TXT", ""};
}

// The memory card's JOBS\DATA.TXT downloaded into folder/dst (D: is folder), the user
// answering Yes to replacing.
Outcome downloadFromTheCard(const std::string& folder) {
  testsupport::ScopedRegistry registry;
  platform::fs::ScopedDrive drive('D', folder);
  platform::prompt::ScriptedPrompt prompt;
  // Queued before the transfer starts, so the answer is there when the driver asks.
  prompt.queue(platform::prompt::Answer::Yes);
  std::filesystem::create_directories(folder + "/internal");
  SimulatedInstrument instrument(
      nlohmann::json{{"fileService", {{"card", folder + "/card"}, {"internal", folder + "/internal"}}}}, "COM7");
  if (!instrument.started()) return {false, "the instrument did not start"};
  drivers::MessageQueue queue;
  drivers::testing::RecordingWindows windows;
  drivers::MemoryTree tree;
  // Declared outside the block so that the result outlives the driver, which is destroyed at the
  // closing brace, before the instrument stops and COM_End runs.
  bool received = false;
  {
    drivers::COstraE driver(drivers::DriverHost{&queue, nullptr, nullptr}, &windows);
    drivers::SETTINGS settings;
    settings.baudRate = "38400";
    if (driver.Open("COM7", settings) != 1) return {false, "COM7 did not open"};
    const drivers::TreeItem port = tree.insertItem(drivers::kNoItem, "COM7", 0);
    driver.InsertTree(&tree, port);
    // The card's item is found by its label among the port's children, once InsertTree has been
    // given the tree. With no such child it stays kNoItem and is passed on as that.
    drivers::TreeItem card = drivers::kNoItem;
    for (drivers::TreeItem c : tree.children(port))
      if (tree.text(c) == "Memory Card") card = c;
    received = driver.Transfer("COM7: OstraE\\Memory Card\\JOBS\\DATA.TXT", drivers::tid::kCardFile, "D:\\dst",
                               drivers::tid::kFolder, card, 0) &&
               finish(driver, queue);
  }
  instrument.stop();
  ::COM_End();
  // The replace question is no failure; a box after it is.
  const auto shown = prompt.shown();
  // Only the last box is looked at. The replace question alone leaves boxed false; the question
  // followed by a message with just an OK button sets it, and the download then counts as failed
  // even if the transfer said it succeeded.
  const bool boxed = !shown.empty() && shown.back().buttons() == platform::prompt::Buttons::Ok;
  return {received && !boxed, boxesOf(prompt)};
}

}  // namespace

std::vector<Writer> dataExchangeWriters() {
  // Small files: only the full file system is a full disk to them.
  const Writer receive{.name = "Vexa OstraA receive (job measurements)",
                       .prepare = measurementsFile,
                       .run = receiveMeasurements,
                       .smallOutput = true,
                       .whole = [](const std::string& target) { return bytesOf(target) == kMeasurements; }};
  // Its whole check expects the same constant that fileOnTheCard wrote to the card, so a target
  // with old, cut or mixed content does not pass for the new file.
  const Writer download{.name = "Vexa OstraE download (memory card file)",
                        .prepare = fileOnTheCard,
                        .run = downloadFromTheCard,
                        .smallOutput = true,
                        .whole = [](const std::string& target) { return bytesOf(target) == kOnTheCard; }};
  return {
      // The PC copy of the data exchange program, the user answering Yes to replacing.
      {.name = "Vexa CopyOneFile",
       .prepare = [](const std::string& folder) {
         std::filesystem::create_directories(folder + "/dst");
         return Placement{folder + "/dst/delf0010.21o", copyInto(observationFile(), folder + "/src", "delf0010.21o")};
       },
       .run = [](const std::string& folder) {
         platform::fs::ScopedDrive drive('D', folder);
         platform::prompt::ScriptedPrompt prompt;
         prompt.queue(platform::prompt::Answer::Yes);
         // Here success is CopyOneFile's own result; a box does not turn it into a failure, and
         // only the last box's text is kept as the message.
         const bool copied = fileutil::CopyOneFile({}, "D:\\src\\delf0010.21o", "D:\\dst\\", 2, false);
         const auto shown = prompt.shown();
         return Outcome{copied, shown.empty() ? std::string() : shown.back().text};
       }},
      receive,
      download,
  };
}

}  // namespace safereplacement
