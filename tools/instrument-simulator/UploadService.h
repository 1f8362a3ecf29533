#pragma once
// The simulator's upload personality: the upload library's own requests (maker/loadix107's
// Requests.h: baud rate, system software version, local mode) answered from the scenario's
// "upload" object, every other frame and byte handed on to the file service, which answers
// the connection and the FIL_ calls. One transcript holds both, in order. No I/O.

#include "tools/instrument-simulator/FileService.h"

#include "maker/lkr106/Frame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

class UploadService {
 public:
  // upload: the scenario's "upload" object; files: its "fileService" object.
  UploadService(const nlohmann::json& upload, const nlohmann::json& files);

  EngineOutput feed(const std::string& bytes);
  // "PC: call #seq", "IN: call status", "FAULT: call kind" lines of both services.
  const std::vector<std::string>& transcript() const { return transcript_; }
  nlohmann::json state() const;

 private:
  std::string handleFrame(const lkr106::Frame& request);
  std::uint16_t run(const lkr106::Frame& request, std::string& rest);
  std::optional<nlohmann::json> takeFault(const std::string& call);
  void forward(const std::string& bytes, EngineOutput& out);

  FileService files_;
  std::size_t filesLogged_ = 0;
  std::string pending_;
  std::uint16_t major_ = 0, minor_ = 0, build_ = 0;
  std::uint8_t baudCode_ = 2;
  bool localMode_ = false;
  struct Program {
    int slot = 0;
    std::uint16_t type = 100;
    std::uint16_t major = 0, minor = 0, build = 0;
    std::uint32_t identifier = 0;
    std::string name;
  };
  std::vector<Program> programs_;
  std::uint16_t flashKind_ = 1, ramKind_ = 4;
  std::vector<std::uint32_t> memInfo_{0, 0, 0, 0}, flashStatus_{0, 0, 0};
  std::uint16_t programInfo(const lkr106::Frame& request, bool fx, std::string& rest) const;
  nlohmann::json faults_;
  bool haveLast_ = false;
  std::uint8_t lastSeq_ = 0, lastType_ = 0;
  std::string lastReply_;
  std::vector<std::string> transcript_;
};

}  // namespace simulator
