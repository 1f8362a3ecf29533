#include "tools/instrument-simulator/UploadService.h"

#include "maker/lkr106/Payload.h"
#include "maker/loadix107/Requests.h"

#include <cctype>

namespace simulator {

namespace {

namespace lk = lkr106;
using nlohmann::json;

const char* callName(std::uint8_t type) {
  switch (type) {
    case loadix107::kGetBaudRate: return "COM_GetBaudRate";
    case loadix107::kSetBaudRate: return "COM_SetBaudRate";
    case loadix107::kGetSwVersion: return "CSV_GetSWVersion";
    case loadix107::kLocalMode: return "COM_Local";
    case loadix107::kGetApplHandle: return "LDR_GetApplHandle";
    case loadix107::kDelPrgm: return "LDR_DelPrgm";
    case loadix107::kGetPrgmInfo: return "LDR_GetPrgmInfo";
    case loadix107::kGetPrgmInfoFx: return "LDR_GetPrgmInfo_Fx";
    case loadix107::kGetMemoryResources: return "MEM_GetMemoryResources";
    case loadix107::kGetMemInfo: return "MEM_GetMemInfo";
    case loadix107::kFlashStatus: return "MEM_FlashStatus";
  }
  return nullptr;
}

constexpr std::uint16_t kNotImplemented = 3081;
constexpr std::uint16_t kBadArgument = 3907;
constexpr std::uint16_t kNoSuchProgram = 2051;
constexpr int kLastSlot = 50;

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

UploadService::UploadService(const json& upload, const json& files) : files_(files) {
  const json version = upload.value("version", json::array({0, 0, 0}));
  if (version.is_array() && version.size() == 3) {
    major_ = version[0].get<std::uint16_t>();
    minor_ = version[1].get<std::uint16_t>();
    build_ = version[2].get<std::uint16_t>();
  }
  baudCode_ = upload.value("baudCode", std::uint8_t{2});
  if (upload.contains("programs") && upload["programs"].is_array()) {
    for (const json& p : upload["programs"]) {
      Program program;
      program.slot = p.value("slot", 0);
      program.type = p.value("type", std::uint16_t{100});
      program.major = p.value("major", std::uint16_t{0});
      program.minor = p.value("minor", std::uint16_t{0});
      program.build = p.value("build", std::uint16_t{0});
      program.identifier = p.value("identifier", std::uint32_t{0});
      program.name = p.value("name", std::string());
      programs_.push_back(program);
    }
  }
  if (upload.contains("memory") && upload["memory"].is_object()) {
    const json& m = upload["memory"];
    flashKind_ = m.value("flashKind", flashKind_);
    ramKind_ = m.value("ramKind", ramKind_);
    if (m.contains("info") && m["info"].size() == 4) memInfo_ = m["info"].get<std::vector<std::uint32_t>>();
    if (m.contains("flash") && m["flash"].size() == 3) flashStatus_ = m["flash"].get<std::vector<std::uint32_t>>();
  }
  faults_ = upload.contains("faults") && upload["faults"].is_array() ? upload["faults"] : json::array();
}

json UploadService::state() const {
  json programs = json::array();
  for (const Program& p : programs_) {
    programs.push_back(json{{"slot", p.slot}, {"type", p.type}, {"major", p.major}, {"minor", p.minor},
                            {"build", p.build}, {"identifier", p.identifier}, {"name", p.name}});
  }
  return json{{"version", {major_, minor_, build_}},
              {"programs", programs},
              {"memory", {{"flashKind", flashKind_}, {"ramKind", ramKind_}, {"info", memInfo_}, {"flash", flashStatus_}}},
              {"baudCode", baudCode_},
              {"localMode", localMode_},
              {"faults", faults_},
              {"fileService", files_.state()}};
}

EngineOutput UploadService::feed(const std::string& bytes) {
  EngineOutput out;
  pending_ += bytes;
  // Whole frames of this service's codes are answered here; everything else, in order, goes on.
  std::string passOn;
  std::size_t at = 0;
  while (at < pending_.size()) {
    if (pending_[at] != '\x01' || pending_.size() - at < 5) {
      if (pending_[at] == '\x01') break;  // a frame begun: wait for its header
      passOn += pending_[at++];
      continue;
    }
    const std::size_t length = static_cast<unsigned char>(pending_[at + 3]) |
                               (static_cast<std::size_t>(static_cast<unsigned char>(pending_[at + 4])) << 8);
    const std::size_t whole = 5 + length + 2;
    if (length > 512) {
      passOn += pending_[at++];
      continue;
    }
    if (pending_.size() - at < whole) break;
    lk::FrameDecoder decoder;
    lk::DecodeEvent event = lk::DecodeEvent::None;
    for (std::size_t i = 0; i < whole; ++i) event = decoder.feed(pending_[at + i]);
    if (event == lk::DecodeEvent::Frame && callName(decoder.frame().type) != nullptr) {
      forward(passOn, out);
      passOn.clear();
      out.bytes += handleFrame(decoder.frame());
    } else {
      passOn.append(pending_, at, whole);
    }
    at += whole;
  }
  pending_.erase(0, at);
  forward(passOn, out);
  return out;
}

void UploadService::forward(const std::string& bytes, EngineOutput& out) {
  if (bytes.empty()) return;
  Routed routed = files_.feed(bytes);
  out.bytes += routed.out.bytes;
  out.hangUp = out.hangUp || routed.out.hangUp;
  const auto& lines = files_.transcript();
  for (; filesLogged_ < lines.size(); ++filesLogged_) transcript_.push_back(lines[filesLogged_]);
}

std::optional<json> UploadService::takeFault(const std::string& call) {
  for (std::size_t i = 0; i < faults_.size(); ++i) {
    json& f = faults_[i];
    if (f.value("call", std::string()) != call) continue;
    json fired = f;
    const int times = f.value("times", 1);
    if (times <= 1) faults_.erase(i);
    else f["times"] = times - 1;
    return fired;
  }
  return std::nullopt;
}

std::string UploadService::handleFrame(const lk::Frame& request) {
  const std::string call = callName(request.type);
  transcript_.push_back("PC: " + call + " #" + std::to_string(request.seq));
  if (haveLast_ && request.seq == lastSeq_ && request.type == lastType_) return lastReply_;
  std::string rest;
  std::uint16_t status = 0;
  const std::optional<json> fault = takeFault(call);
  if (fault) {
    const std::string kind = fault->value("kind", std::string("status"));
    transcript_.push_back("FAULT: " + call + " " + kind);
    if (kind == "silence") return {};
    status = fault->value("status", kNotImplemented);
  } else {
    status = run(request, rest);
  }
  transcript_.push_back("IN: " + call + " " + std::to_string(status));
  std::string reply = lk::encodeFrame(
      lk::Frame{request.seq, static_cast<std::uint8_t>(request.type | lk::kReplyBit), lk::replyPayload(status, rest)});
  haveLast_ = true;
  lastSeq_ = request.seq;
  lastType_ = request.type;
  lastReply_ = reply;
  return reply;
}

std::uint16_t UploadService::run(const lk::Frame& request, std::string& rest) {
  switch (request.type) {
    case loadix107::kGetBaudRate:
      rest.assign(1, static_cast<char>(baudCode_));
      return 0;
    case loadix107::kSetBaudRate:
      if (request.payload.size() != 1 || static_cast<unsigned char>(request.payload[0]) > 4) return kBadArgument;
      baudCode_ = static_cast<std::uint8_t>(request.payload[0]);
      return 0;
    case loadix107::kGetSwVersion:
      lk::putU16(rest, major_);
      lk::putU16(rest, minor_);
      lk::putU16(rest, build_);
      return 0;
    case loadix107::kLocalMode:
      localMode_ = true;
      return 0;
    case loadix107::kGetApplHandle:
      for (const Program& p : programs_) {
        if (sameNameIgnoringCase(p.name, request.payload)) {
          lk::putU16(rest, static_cast<std::uint16_t>(p.slot + 1));
          return 0;
        }
      }
      return kNoSuchProgram;
    case loadix107::kDelPrgm: {
      std::uint16_t handle = 0;
      if (!lk::getU16(request.payload, 0, handle)) return kBadArgument;
      for (auto it = programs_.begin(); it != programs_.end(); ++it) {
        if (it->slot + 1 == handle) {
          programs_.erase(it);
          return 0;
        }
      }
      return kNoSuchProgram;
    }
    case loadix107::kGetPrgmInfo:
      return programInfo(request, false, rest);
    case loadix107::kGetPrgmInfoFx:
      return programInfo(request, true, rest);
    case loadix107::kGetMemoryResources:
      lk::putU16(rest, flashKind_);
      lk::putU16(rest, ramKind_);
      return 0;
    case loadix107::kGetMemInfo:
      for (std::uint32_t w : memInfo_) lk::putU32(rest, w);
      return 0;
    case loadix107::kFlashStatus:
      for (std::uint32_t w : flashStatus_) lk::putU32(rest, w);
      return 0;
  }
  return kNotImplemented;
}

}  // namespace simulator

namespace simulator {

std::uint16_t UploadService::programInfo(const lk::Frame& request, bool fx, std::string& rest) const {
  std::uint16_t slot = 0;
  if (!lk::getU16(request.payload, 0, slot) || slot > kLastSlot) return kBadArgument;
  Program empty;
  const Program* found = &empty;
  for (const Program& p : programs_) {
    if (p.slot == slot) found = &p;
  }
  if (fx) {
    lk::putU16(rest, found->type);
  } else {
    lk::putU32(rest, found->type);
  }
  lk::putU16(rest, found->major);
  lk::putU16(rest, found->minor);
  if (fx) {
    lk::putU16(rest, found->build);
  } else {
    lk::putU32(rest, found->identifier);
  }
  rest += found->name;
  return 0;
}

}  // namespace simulator
