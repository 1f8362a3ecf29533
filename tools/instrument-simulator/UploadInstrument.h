#pragma once
// The instrument behind the upload personality: the scenario's "upload" object (README.md)
// kept as JSON and changed by the upload library's own requests (maker/loadix107's
// Requests.h): versions and limits, device and units, languages, character sets, programs
// in slots 0-50 with their text modules, memory, battery, system loader, configuration.
// Files (parameters, language files) live in the file service. No I/O but the file service's.

#include "tools/instrument-simulator/FileService.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace simulator {

class UploadInstrument {
 public:
  UploadInstrument(const nlohmann::json& upload, FileService& files);

  // True for the request codes this instrument answers.
  static bool serves(std::uint8_t type);
  // The library call a request stands for ("EDM_SLDR_Transfer", "LDR_OpenTransfer_C_Fx").
  static std::string callName(std::uint8_t type, const std::string& payload);

  // Runs one request; the status, rest gets the reply after it.
  std::uint16_t run(std::uint8_t type, const std::string& payload, std::string& rest);
  const nlohmann::json& state() const { return s_; }

 private:
  std::uint16_t runDevice(std::uint8_t type, const std::string& payload, std::string& rest);
  std::uint16_t runPrograms(std::uint8_t type, const std::string& payload, std::string& rest);
  std::uint16_t runLoaders(std::uint8_t type, const std::string& payload, std::string& rest);
  std::uint16_t runTexts(std::uint8_t type, const std::string& payload, std::string& rest);

  std::uint16_t programInfo(const std::string& payload, bool application, std::string& rest) const;
  std::uint16_t programByName(const std::string& name, std::string& rest) const;
  std::uint16_t loadedLanguages(const std::string& payload, std::string& rest) const;
  std::uint16_t deleteProgram(const std::string& payload);
  std::uint16_t openTransfer(const std::string& payload);
  std::uint16_t transfer(const std::string& payload);
  std::uint16_t closeTransfer();
  std::uint16_t loader(std::uint8_t type, const std::string& payload);
  std::uint16_t defineLanguage(const std::string& payload, std::string& rest);
  std::uint16_t deleteTextModule(const std::string& payload);
  std::uint16_t deleteCharSet(const std::string& payload);

  // Memory: the largest free block and taking bytes away.
  std::uint32_t largestFreeBlock() const;
  void useMemory(std::uint32_t bytes);
  nlohmann::json* program(const std::string& name);
  const nlohmann::json* language(std::uint8_t slot) const;

  nlohmann::json s_;
  FileService& files_;
};

}  // namespace simulator
