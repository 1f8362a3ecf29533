#pragma once
// The instrument the simulator plays, with no I/O: bytes from the PC go in, bytes to send
// (and a hang-up) come out. The state is a JSON scenario (see README.md) that RCV, SND,
// ERASE and SET change; faults from the scenario fire per command; every line both ways
// goes to the transcript.

#include "tools/instrument-simulator/StoredBytes.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace simulator {

struct EngineOutput {
  std::string bytes;    // to send to the PC, in order
  bool hangUp = false;  // close the line after sending bytes
};

class Engine {
 public:
  explicit Engine(nlohmann::json scenario);
  EngineOutput feed(const std::string& bytes);
  const nlohmann::json& state() const { return state_; }
  const std::vector<std::string>& transcript() const { return transcript_; }
  const std::string& endMark() const { return endMark_; }

 private:
  struct Flow {
    enum Kind { None, ToPc, FromPc } kind = None;
    std::string command;
    std::vector<std::string> lines;  // ToPc: what to send; FromPc: what came
    std::size_t next = 0;            // ToPc: index of the next line to send
    bool endSent = false;
    std::string store;               // FromPc: where the lines go ("jobs/3/fixpoints")
  };

  void onLine(const std::string& line, EngineOutput& out);
  void command(const std::string& line, EngineOutput& out);
  // The ASCII sets' configuration and naming commands (EngineNaming.cpp); false when the
  // line is none of them.
  bool configOrNaming(const std::string& line, EngineOutput& out);
  void startListing(const std::string& line, std::vector<std::string> entries, EngineOutput& out);
  void flowToPc(const std::string& line, EngineOutput& out);
  void flowFromPc(const std::string& line, EngineOutput& out);
  void reply(const std::string& text, EngineOutput& out);
  void sendDataLine(EngineOutput& out);
  // A fault for this command (and data line), consumed when it fires; null when none.
  nlohmann::json takeFault(const std::string& command, int line);
  bool applyFault(const nlohmann::json& fault, const std::string& normal, EngineOutput& out);
  nlohmann::json* findItem(const char* list, int number);
  nlohmann::json& item(const char* list, int number);
  void log(const char* who, const std::string& text);

  nlohmann::json state_;
  std::string endMark_;
  std::string pending_;
  Flow flow_;
  std::vector<std::string> transcript_;
};

}  // namespace simulator
