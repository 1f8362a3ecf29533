#pragma once
// The simulator's file-service personality: the Linkor requests of maker/lkr106 (README.md
// there) answered from two scenario folders, the memory card A:\ and the internal memory
// C:\, with 8.3 names enforced, the free space of a given capacity, the instrument's name,
// and faults injected per call (a status, a garbled or half reply, silence, a pulled card, a
// hang-up). Frames are taken out of the byte stream; every other byte is left for the ASCII
// engine, so one port can carry both. No I/O but the two folders.

#include "maker/lkr106/Frame.h"
#include "maker/lkr106/Payload.h"
#include "tools/instrument-simulator/Engine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace simulator {

struct Routed {
  std::string asciiBytes;  // bytes that were no frame, for the ASCII engine
  EngineOutput out;        // replies to frames
};

class FileService {
 public:
  // config: the scenario's "fileService" object (see README.md).
  explicit FileService(const nlohmann::json& config);
  ~FileService();
  FileService(const FileService&) = delete;
  FileService& operator=(const FileService&) = delete;

  Routed feed(const std::string& bytes);
  // The level's line: requests other than COM_OpenConnection and COM_CloseConnection are
  // answered 3901 while no connection is open.
  void setExclusiveLine(bool exclusive) { exclusive_ = exclusive; }
  // A connection is open (COM_OpenConnection answered, no COM_CloseConnection since).
  bool connected() const { return connected_; }
  // ASCII bytes that came while the file service held the line: written to the transcript
  // as a fault and answered by nobody.
  void refuseAscii(const std::string& bytes);
  const std::vector<std::string>& transcript() const { return transcript_; }
  // The scenario's "fileService" object as it is now (faults left, card state).
  nlohmann::json state() const;

  // For the instrument's own commands: whether a file is at path, and writing one there
  // (the folder must exist; a status as the file requests give).
  bool hasFile(const std::string& path) const;
  std::uint16_t putFile(const std::string& path, const std::string& bytes);

 private:
  struct Place {
    char drive = 0;                  // 'A' or 'C'
    std::vector<std::string> parts;  // names as they are on disk
  };
  struct OpenFile {
    std::FILE* file = nullptr;
    char drive = 0;
    bool writing = false;
  };

  std::string handleFrame(const lkr106::Frame& request, EngineOutput& out);
  std::uint16_t run(const lkr106::Frame& request, std::string& rest);
  std::optional<nlohmann::json> takeFault(std::uint8_t type);

  std::string root(char drive) const;
  std::string native(const Place& place) const;
  // Resolves a path against the current folder; false when a folder on the way is missing.
  // The last part is resolved too when it exists (else kept as given in place.parts).
  std::uint16_t resolve(const std::string& path, Place& place, bool& exists) const;
  std::uint16_t usable(char drive) const;
  std::uint64_t used(char drive) const;
  std::uint32_t freeBytes(char drive) const;
  std::vector<lkr106::WireEntry> listing(const Place& folder, const std::string& pattern) const;

  std::uint16_t setCurrDir(const std::string& path);
  std::uint16_t startList(const std::string& pattern, std::string& rest);
  std::uint16_t makeDir(const std::string& path);
  std::uint16_t removeDir(const std::string& path);
  std::uint16_t deleteFile(const std::string& path);
  std::uint16_t rename(const std::string& payload, bool folder);
  std::uint16_t open(const std::string& payload, std::string& rest);
  std::uint16_t read(const std::string& payload, std::string& rest);
  std::uint16_t write(const std::string& payload);
  std::uint16_t close(const std::string& payload);
  void closeAll();
  void log(const char* who, const std::string& text);

  std::string cardFolder_, internalFolder_;
  std::uint64_t cardSize_ = 0, internalSize_ = 0;
  bool cardPresent_ = true;
  // A "mute" fault fired: from then on no file call is answered, the line stays up.
  bool muted_ = false;
  bool exclusive_ = false;
  bool connected_ = false;
  std::string name_;
  nlohmann::json faults_;
  nlohmann::json extraEntries_;
  Place current_{'A', {}};
  std::vector<lkr106::WireEntry> list_;
  std::size_t listNext_ = 0;
  std::map<std::uint16_t, OpenFile> files_;
  std::uint16_t nextHandle_ = 1;
  bool haveLast_ = false;
  std::uint8_t lastSeq_ = 0, lastType_ = 0;
  std::string lastReply_;

  // Frame splitting of the incoming bytes.
  std::string frameBytes_;
  std::size_t frameNeed_ = 0;
  std::vector<std::string> transcript_;
};

// 8.3 as the instrument takes it: base 1-8, extension 0-3 (or "TESK"), no blank or
// character DOS refuses.
bool isInstrumentName(const std::string& name);

}  // namespace simulator
