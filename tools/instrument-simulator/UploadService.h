#pragma once
// The simulator's upload personality: the upload library's own requests (maker/loadix107's
// Requests.h) answered by the instrument of the scenario's "upload" object (UploadInstrument.h),
// with faults per call, every other frame and byte handed on to the file service, which
// answers the connection and the FIL_ calls. One transcript holds both, in order. No I/O.

#include "tools/instrument-simulator/Engine.h"
#include "tools/instrument-simulator/FileService.h"
#include "tools/instrument-simulator/UploadInstrument.h"

#include "maker/lkr106/Frame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace simulator {

class UploadService {
 public:
  // upload: the scenario's "upload" object; files: its "fileService" object.
  UploadService(const nlohmann::json& upload, const nlohmann::json& files);

  EngineOutput feed(const std::string& bytes);
  // Bytes that are no frame go to the ASCII command set of scenario (Engine.h) instead of
  // being dropped: an older instrument answers its online commands before the upload.
  void answerAscii(const nlohmann::json& scenario);
  // The ASCII set's state (settings it was given), null when it has none.
  nlohmann::json asciiState() const;
  // "PC: call #seq", "IN: call status", "FAULT: call kind" lines of both services.
  const std::vector<std::string>& transcript() const { return transcript_; }
  // The "upload" object as it is now (faults left), with the file service's under "fileService".
  nlohmann::json state() const;

 private:
  std::string handleFrame(const lkr106::Frame& request);
  void forward(const std::string& bytes, EngineOutput& out);

  FileService files_;
  UploadInstrument instrument_;
  std::size_t filesLogged_ = 0;
  std::string pending_;
  nlohmann::json faults_;
  bool haveLast_ = false;
  std::uint8_t lastSeq_ = 0, lastType_ = 0;
  std::string lastReply_;
  // A "mute" fault fired: from then on nothing is answered, the line stays up.
  bool muted_ = false;
  std::vector<std::string> transcript_;
  std::unique_ptr<Engine> ascii_;
  std::size_t asciiLogged_ = 0;
};

}  // namespace simulator
