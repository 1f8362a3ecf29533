/*
 * Takes request frames out of a byte stream and answers them by working on two host folders that
 * stand for drives A: and C:. feed collects a whole frame, handleFrame applies a fault or resends
 * an earlier answer, and run picks the handler. Handlers that take a path turn it into a Place
 * with resolve, which checks the drive first, then return a status and put reply data in rest.
 * Requests share the current folder, the running listing and the table of open handles, so a
 * next-entry request needs a started listing, and reads and writes need a handle from open.
 */
#include "tools/instrument-simulator/FileService.h"

#include "maker/lkr106/Statuses.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Wildcard.h"
#include "platform/text/Gbk.h"
#include "tools/instrument-simulator/CallFaults.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace simulator {

using nlohmann::json;
namespace fs = std::filesystem;
namespace lk = lkr106;

namespace {

constexpr std::size_t kMaxOpenFiles = 8;
// 8 << 20 is 8388608 bytes (8 MiB), the capacity of a medium whose size the scenario leaves out.
constexpr std::uint64_t kDefaultSize = std::uint64_t{8} << 20;

std::string upper(const std::string& s) { return platform::text::asciiUpper(s); }

bool sameName(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// These names go into the transcript and are the key takeFault looks faults up by, so changing one
// changes which scenario faults fire. An unknown type becomes "?" and still reaches run, which
// answers kWrongAnswer.
const char* callName(std::uint8_t type) {
  switch (type) {
    case lk::kConnect: return "COM_OpenConnection";
    case lk::kDisconnect: return "COM_CloseConnection";
    case lk::kInstrumentName: return "CSV_GetInstrumentName";
    case lk::kMedium: return "FIL_Medium";
    case lk::kInquireDevice: return "FIL_InquireDevice";
    case lk::kSetCurrDir: return "FIL_SetCurrDir";
    case lk::kStartList: return "FIL_StartList";
    case lk::kNextList: return "FIL_NextList";
    case lk::kEndList: return "FIL_EndList";
    case lk::kMkDir: return "FIL_MkDir";
    case lk::kRmDir: return "FIL_RmDir";
    case lk::kDelete: return "FIL_Delete";
    case lk::kRename: return "FIL_Rename";
    case lk::kRenDir: return "FIL_RenDir";
    case lk::kOpen: return "FIL_Open";
    case lk::kRead: return "FIL_Read";
    case lk::kWrite: return "FIL_Write";
    case lk::kClose: return "FIL_Close";
  }
  return "?";
}

// Empty parts are dropped, so leading, trailing and doubled backslashes do not matter:
// "\DATA\\JOBS\" gives DATA and JOBS. When no separator is left, min turns npos into path.size(),
// which yields the last part and then ends the loop.
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  // The instrument's names are GBK: 乗's second byte 0x5C is no separator.
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(platform::text::gbkFindFirstOf(path, "\\", start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The name on disk in folder that matches name without regard to case; "" when none.
std::string findNoCase(const std::string& folder, const std::string& name) {
  // An exact match wins, which matters on a host that keeps names differing only in case; the
  // folder is scanned only when there is none. The error_code overloads make an unreadable folder
  // count as "no match" instead of throwing.
  std::error_code ec;
  if (fs::exists(fs::path(folder) / name, ec)) return name;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (sameName(e.path().filename().string(), name)) return e.path().filename().string();
  return {};
}

// Packs a date the DOS way: years since 1980 from bit 9, the month from bit 5, the day below. 15
// March 2024 gives 44 << 9 | 3 << 5 | 15 = 0x586F. Years before 1980 are clamped to 0, as a
// negative one would spill into the other bits. UTC keeps the result independent of the host's
// time zone.
std::uint16_t dosDate(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  const int year = std::max(0, tm.tm_year + 1900 - 1980);
  return static_cast<std::uint16_t>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

// Hours from bit 11, minutes from bit 5, seconds halved to fit five bits: 13:45:30 gives 13 << 11
// | 45 << 5 | 15 = 0x6DAF. Odd seconds are lost.
std::uint16_t dosTime(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  return static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

}  // namespace

// Lengths are counted in bytes, so a base of GBK double-byte characters holds four at most. The
// name is cut at its first dot, which leaves any second dot in ext: "A.B.C" gives ext "B.C", short
// enough to pass the length test and refused by the search for a dot.
bool isInstrumentName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (ext.size() > 3 && upper(ext) != "TESK") return false;
  if (ext.find('.') != std::string::npos) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  // Names are GBK: a trail byte ("乗" is 0x81 0x5C) is none of these characters.
  return platform::text::gbkFindFirstOf(name, " \"*+,/:;<=>?[\\]|") == std::string::npos;
}

FileService::FileService(const json& config) {
  cardFolder_ = config.value("card", std::string());
  internalFolder_ = config.value("internal", std::string());
  cardSize_ = config.value("cardSize", kDefaultSize);
  internalSize_ = config.value("internalSize", kDefaultSize);
  // Without a card folder the card counts as absent whatever the scenario says, so no path on A:
  // is ever built from an empty root.
  cardPresent_ = config.value("cardPresent", true) && !cardFolder_.empty();
  name_ = config.value("name", std::string("OstraE"));
  // Anything but an array is replaced by an empty one, so later code can loop over faults and
  // extra entries without checking their type.
  faults_ = config.contains("faults") && config["faults"].is_array() ? config["faults"] : json::array();
  extraEntries_ = config.contains("extraEntries") && config["extraEntries"].is_array() ? config["extraEntries"]
                                                                                       : json::array();
}

FileService::~FileService() { closeAll(); }

// Uses the same keys the constructor reads, so the result can serve as a config again. The current
// folder, open handles, the running listing and a fired "mute" are not part of it.
json FileService::state() const {
  return json{{"card", cardFolder_},     {"internal", internalFolder_}, {"cardSize", cardSize_},
              {"internalSize", internalSize_}, {"cardPresent", cardPresent_},   {"name", name_},
              {"faults", faults_},       {"extraEntries", extraEntries_}};
}

void FileService::log(const char* who, const std::string& text) { transcript_.push_back(std::string(who) + text); }

// The partial frame lives in frameBytes_ and frameNeed_, so a frame may arrive spread over several
// calls. A start byte counts as one only between frames; inside a frame the same value is plain
// data.
Routed FileService::feed(const std::string& bytes) {
  Routed routed;
  for (char c : bytes) {
    if (frameBytes_.empty()) {
      if (c != lk::kSoh) {
        routed.asciiBytes += c;
        continue;
      }
      frameBytes_ = c;
      // Five bytes are enough to read the length field; the real total replaces this value once
      // they are in.
      frameNeed_ = 5;
      continue;
    }
    frameBytes_ += c;
    if (frameBytes_.size() == 5) {
      // The length is little-endian in bytes 3 and 4: 0x2C 0x01 is 300, so the frame takes 5 + 300
      // + 2 = 307 bytes. The casts to unsigned char keep bytes from 0x80 up from being
      // sign-extended. A length above kMaxPayload drops the header at once, since waiting for that
      // many bytes would swallow the requests that follow.
      const std::size_t length = static_cast<unsigned char>(frameBytes_[3]) |
                                 (static_cast<std::size_t>(static_cast<unsigned char>(frameBytes_[4])) << 8);
      frameNeed_ = length > lk::kMaxPayload ? 0 : 5 + length + 2;
      if (frameNeed_ == 0) {
        log("FRAME-DAMAGED: ", "length " + std::to_string(length));
        frameBytes_.clear();
        continue;
      }
    }
    if (frameBytes_.size() < frameNeed_) continue;
    // A new decoder for each frame keeps a damaged one from affecting the next. Only the event of
    // the last byte counts, as the frame is complete just there.
    lk::FrameDecoder decoder;
    lk::DecodeEvent event = lk::DecodeEvent::None;
    for (char b : frameBytes_) event = decoder.feed(b);
    frameBytes_.clear();
    if (event != lk::DecodeEvent::Frame) {
      log("FRAME-DAMAGED: ", "checksum");
      continue;
    }
    routed.out.bytes += handleFrame(decoder.frame(), routed.out);
    // After a hang-up the remaining bytes of this call are dropped, neither decoded nor passed on
    // as ASCII. Replies gathered before it stay in routed.out and are still to be sent.
    if (routed.out.hangUp) break;
  }
  return routed;
}

std::optional<json> FileService::takeFault(std::uint8_t type) { return takeCallFault(faults_, callName(type)); }

// The order matters. A muted service logs the request but uses up no further fault. "hangup",
// "silence" and "mute" return before run, so the request has no effect and a retry is carried out
// as new. "garble" and "drop" spoil the reply only after the request has been carried out. An
// empty result means nothing is sent.
std::string FileService::handleFrame(const lk::Frame& request, EngineOutput& out) {
  const std::string call = callName(request.type);
  log("PC: ", call + " #" + std::to_string(request.seq));
  if (muted_) return {};
  const std::optional<json> fault = takeFault(request.type);
  const std::string kind = fault ? fault->value("kind", std::string()) : std::string();
  if (fault) log("FAULT: ", call + " " + kind);
  if (kind == "hangup") {
    out.hangUp = true;
    return {};
  }
  if (kind == "silence") return {};
  if (kind == "mute") {
    muted_ = true;
    return {};
  }
  // Done before the request runs, so this very request already finds the card gone. It stays gone
  // for the life of this object.
  if (kind == "pullCard") cardPresent_ = false;
  std::string reply;
  // A request with the sequence number and type of the last one carried out is taken as a retry
  // and gets the stored reply. Running it again would skip a listing entry or append the same data
  // twice. The payload is not compared.
  const bool repeat = haveLast_ && request.seq == lastSeq_ && request.type == lastType_;
  // A forced status replaces the request: run is not called and the stored reply stays as it was,
  // so a retry with the same number is carried out normally.
  if (kind == "status") {
    reply = lk::encodeFrame(lk::Frame{request.seq, static_cast<std::uint8_t>(request.type | lk::kReplyBit),
                                      lk::replyPayload(static_cast<std::uint16_t>(fault->value("status", 3920)))});
  } else if (repeat) {
    reply = lastReply_;
  } else {
    std::string rest;
    const std::uint16_t status = run(request, rest);
    reply = lk::encodeFrame(
        lk::Frame{request.seq, static_cast<std::uint8_t>(request.type | lk::kReplyBit), lk::replyPayload(status, rest)});
    haveLast_ = true;
    lastSeq_ = request.seq;
    lastType_ = request.type;
    // Stored before "garble" or "drop" touches the reply, so a retry after a spoiled answer gets
    // the intact one.
    lastReply_ = reply;
    log("IN: ", call + " " + std::to_string(status));
  }
  if (kind == "garble")
    for (char& c : reply) c = static_cast<char>(c ^ 0x55);
  if (kind == "drop") reply.resize(reply.size() / 2);
  return reply;
}

// Every letter but 'A' maps to the internal folder, so the drive has to pass usable first.
std::string FileService::root(char drive) const { return drive == 'A' ? cardFolder_ : internalFolder_; }

std::string FileService::native(const Place& place) const {
  fs::path p = root(place.drive);
  for (const std::string& part : place.parts) p /= part;
  return p.string();
}

std::uint16_t FileService::usable(char drive) const {
  if (drive == 'A') return cardPresent_ ? lk::kOk : lk::kNoCard;
  if (drive == 'C') return internalFolder_.empty() ? lk::kNotFound : lk::kOk;
  return lk::kNotFound;
}

// kOk does not mean the path is there: exists tells that. Only the last part may be missing, and
// it is then kept as given for callers that create something. With A:\DATA current,
// "..\jobs\NEW.TXT" drops DATA, takes the folder's spelling on disk, say "Jobs", and gives Jobs
// and NEW.TXT with exists false. A missing part earlier in the path gives kNotFound.
std::uint16_t FileService::resolve(const std::string& path, Place& place, bool& exists) const {
  exists = false;
  place = current_;
  std::string rest = path;
  // A drive prefix discards the current folder and starts at that drive's root, so "C:CONF" and
  // "C:\CONF" resolve alike.
  if (rest.size() >= 2 && rest[1] == ':') {
    place.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    place.parts.clear();
    rest = rest.substr(2);
  }
  if (const std::uint16_t s = usable(place.drive); s != lk::kOk) return s;
  const std::vector<std::string> parts = split(rest);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part == ".") continue;
    if (part == "..") {
      // At the root ".." stays at the root, so a path cannot climb out of the scenario folder this
      // way.
      if (!place.parts.empty()) place.parts.pop_back();
      continue;
    }
    const std::string found = findNoCase(native(place), part);
    if (found.empty()) {
      if (!last) return lk::kNotFound;
      place.parts.push_back(part);
      return lk::kOk;
    }
    std::error_code ec;
    if (!last && !fs::is_directory(fs::path(native(place)) / found, ec)) return lk::kNotFolder;
    place.parts.push_back(found);
  }
  exists = true;
  return lk::kOk;
}

// Walks the folder anew on each call, so files changed from outside are counted too. Only the
// bytes of regular files add up; folders count as nothing.
std::uint64_t FileService::used(char drive) const {
  std::uint64_t total = 0;
  std::error_code ec;
  const std::string folder = root(drive);
  if (folder.empty()) return 0;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

// The first test keeps the unsigned subtraction from wrapping when the folder already holds more
// than the capacity. The result is capped at 0xFFFFFFFF because it travels as 32 bits. With
// 8388608 bytes of capacity and 8388000 taken, 608 are free.
std::uint32_t FileService::freeBytes(char drive) const {
  const std::uint64_t size = drive == 'A' ? cardSize_ : internalSize_;
  const std::uint64_t taken = used(drive);
  return taken >= size ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(size - taken, 0xFFFFFFFFu));
}

std::vector<lk::WireEntry> FileService::listing(const Place& folder, const std::string& pattern) const {
  std::vector<lk::WireEntry> out;
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(native(folder), ec)) entries.push_back(e);
  // directory_iterator gives no fixed order; sorting makes listings the same from run to run.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  // Only subfolders have "." and ".." entries; the root of a medium has none.
  if (!folder.parts.empty())
    for (const char* dots : {".", ".."}) {
      lk::WireEntry d;
      d.base = dots;
      d.attribute = 0x10;
      out.push_back(d);
    }
  for (const auto& e : entries) {
    const std::string name = e.path().filename().string();
    if (!platform::fs::matchWildcard(pattern, name)) continue;
    const std::size_t dot = name.rfind('.');
    lk::WireEntry w;
    // The last dot splits the name: "CONFIG1.TXT" becomes CONFIG1 and TXT. A name whose only dot
    // comes first stays whole as the base.
    w.base = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    w.extension = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
    // Host files whose names do not fit the fixed wire fields are left out of the listing rather
    // than cut short.
    if (w.base.size() > lk::kBaseBytes || w.extension.size() > lk::kExtensionBytes) continue;
    struct stat st {};
    // lstat does not follow symbolic links, so a link is listed as a plain entry of size 0. A file
    // that vanished since the scan is skipped.
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    w.attribute = S_ISDIR(st.st_mode) ? 0x10 : 0;
    w.size = S_ISREG(st.st_mode) ? static_cast<std::uint32_t>(st.st_size) : 0;
    w.date = dosDate(st.st_mtime);
    w.time = dosTime(st.st_mtime);
    out.push_back(w);
  }
  // Builds the folder's full path for comparison with the scenario: drive A with parts DATA and
  // JOBS gives "A:\DATA\JOBS", and a root gives "A:\".
  const std::string here = std::string(1, folder.drive) + ":\\" + [&] {
    std::string joined;
    for (const std::string& p : folder.parts) joined += (joined.empty() ? "" : "\\") + p;
    return joined;
  }();
  // Scenario entries come after those on disk and are taken as given: neither the pattern nor the
  // length limits apply to them, and no file has to exist.
  for (const json& x : extraEntries_) {
    if (!sameName(x.value("folder", std::string()), here)) continue;
    lk::WireEntry w;
    w.base = x.value("name", std::string());
    w.extension = x.value("ext", std::string());
    w.attribute = static_cast<std::uint8_t>(x.value("attribute", 0));
    w.size = x.value("size", 0u);
    out.push_back(w);
  }
  return out;
}

void FileService::refuseAscii(const std::string& bytes) { log("FAULT: ", "ASCII while connected " + visible(bytes)); }

std::uint16_t FileService::run(const lk::Frame& request, std::string& rest) {
  const std::string& p = request.payload;
  // Connect and disconnect are exempt, otherwise an exclusive line could never be opened. Faults
  // are handled before this test, so they fire without a connection too.
  if (exclusive_ && !connected_ && request.type != lk::kConnect && request.type != lk::kDisconnect) return 3901;
  switch (request.type) {
    case lk::kConnect:
      connected_ = true;
      return lk::kOk;
    case lk::kDisconnect:
      connected_ = false;
      // Handles do not outlive the connection; a later read or write with an old one gets
      // kBadHandle.
      closeAll();
      return lk::kOk;
    case lk::kInstrumentName:
      rest = name_.substr(0, 15);
      return lk::kOk;
    case lk::kMedium: {
      const char drive = p.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
      return usable(drive);
    }
    case lk::kInquireDevice: {
      const char drive = p.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
      if (const std::uint16_t s = usable(drive); s != lk::kOk) return s;
      lk::putU32(rest, freeBytes(drive));
      return lk::kOk;
    }
    case lk::kSetCurrDir: return setCurrDir(p);
    case lk::kStartList: return startList(p, rest);
    case lk::kNextList:
      // The end of the listing leaves list_ in place, so further requests keep giving kNoEntry
      // until a new listing starts.
      if (listNext_ >= list_.size()) return lk::kNoEntry;
      rest = lk::encodeEntry(list_[listNext_++]);
      return lk::kOk;
    case lk::kEndList:
      list_.clear();
      listNext_ = 0;
      return lk::kOk;
    case lk::kMkDir: return makeDir(p);
    case lk::kRmDir: return removeDir(p);
    case lk::kDelete: return deleteFile(p);
    case lk::kRename: return rename(p, false);
    case lk::kRenDir: return rename(p, true);
    case lk::kOpen: return open(p, rest);
    case lk::kRead: return read(p, rest);
    case lk::kWrite: return write(p);
    case lk::kClose: return close(p);
  }
  return lk::kWrongAnswer;
}

std::uint16_t FileService::setCurrDir(const std::string& path) {
  Place place;
  bool exists = false;
  if (const std::uint16_t s = resolve(path, place, exists); s != lk::kOk) return s;
  std::error_code ec;
  if (!exists) return lk::kNotFound;
  if (!fs::is_directory(native(place), ec)) return lk::kNotFolder;
  current_ = place;
  return lk::kOk;
}

std::uint16_t FileService::startList(const std::string& pattern, std::string& rest) {
  list_.clear();
  listNext_ = 0;
  // The old listing is already gone here, so a failed start leaves nothing to continue. A pattern
  // without a drive depends on the current one, and listing itself does not check the medium; a
  // pattern with a drive is checked in resolve.
  if (const std::uint16_t s = usable(current_.drive); s != lk::kOk && pattern.find(':') == std::string::npos) return s;
  if (platform::fs::hasWildcard(pattern)) {
    // A pattern may name its folder (C:\CONF\CONFIG1.*); without one it is the current folder's.
    const std::size_t cut = platform::text::gbkFindLastOf(pattern, "\\:");
    if (cut == std::string::npos) {
      list_ = listing(current_, pattern);
    } else {
      Place folder;
      bool exists = false;
      // The colon has to stay for resolve to see a drive, while a backslash is cut off: "C:*.*"
      // gives "C:" and "C:\CONF\CONFIG1.*" gives "C:\CONF".
      const std::string folderPath = pattern.substr(0, pattern[cut] == ':' ? cut + 1 : cut);
      if (const std::uint16_t s = resolve(folderPath, folder, exists); s != lk::kOk) return s;
      if (!exists) return lk::kNotFound;
      list_ = listing(folder, pattern.substr(cut + 1));
    }
  } else {
    Place place;
    bool exists = false;
    if (const std::uint16_t s = resolve(pattern, place, exists); s != lk::kOk) return s;
    if (place.parts.empty()) return lk::kNoEntry;  // a medium has no entry of its own
    if (exists) {
      // A single path is answered by listing its parent and picking the matching name, so its
      // size, date and attribute are made in the same place as for a pattern.
      Place folder = place;
      const std::string name = folder.parts.back();
      folder.parts.pop_back();
      for (const lk::WireEntry& e : listing(folder, "*.*"))
        if (sameName(e.extension.empty() ? e.base : e.base + "." + e.extension, name)) list_.push_back(e);
    }
  }
  if (list_.empty()) return lk::kNoEntry;
  rest = lk::encodeEntry(list_[listNext_++]);
  return lk::kOk;
}

std::uint16_t FileService::makeDir(const std::string& path) {
  Place place;
  bool exists = false;
  if (const std::uint16_t s = resolve(path, place, exists); s != lk::kOk) return s;
  if (exists) return lk::kNameExists;
  // resolve has left the missing last part as the caller wrote it, so this is where a new name is
  // held to the 8.3 rules.
  if (place.parts.empty() || !isInstrumentName(place.parts.back())) return lk::kBadName;
  // A folder takes room on the medium: a full one has none for it.
  if (freeBytes(place.drive) == 0) return lk::kNoRoom;
  std::error_code ec;
  return fs::create_directory(native(place), ec) ? lk::kOk : lk::kNotFound;
}

std::uint16_t FileService::removeDir(const std::string& path) {
  Place place;
  bool exists = false;
  if (const std::uint16_t s = resolve(path, place, exists); s != lk::kOk) return s;
  std::error_code ec;
  if (!exists || place.parts.empty()) return lk::kNotFound;
  if (!fs::is_directory(native(place), ec)) return lk::kNotFolder;
  // Tested first because fs::remove reports a folder that still has contents only as a failure,
  // which would come out as kNotFound.
  if (!fs::is_empty(native(place), ec)) return lk::kFolderNotEmpty;
  return fs::remove(native(place), ec) ? lk::kOk : lk::kNotFound;
}

bool FileService::hasFile(const std::string& path) const {
  Place place;
  bool exists = false;
  std::error_code ec;
  return resolve(path, place, exists) == lk::kOk && exists && !place.parts.empty() &&
         fs::is_regular_file(native(place), ec);
}

std::uint16_t FileService::putFile(const std::string& path, const std::string& bytes) {
  Place place;
  bool exists = false;
  if (const std::uint16_t s = resolve(path, place, exists); s != lk::kOk) return s;
  std::error_code ec;
  if (place.parts.empty() || !isInstrumentName(place.parts.back())) return lk::kBadName;
  if (exists && fs::is_directory(native(place), ec)) return lk::kIsFolder;
  // When a file is replaced, its old contents still count as used: with 100 bytes free, a 500-byte
  // file cannot be replaced by one of 550.
  if (bytes.size() > freeBytes(place.drive)) return lk::kNoRoom;
  return platform::fs::atomicSave(native(place), bytes, platform::fs::intoFolder(platform::fs::readsNothing())) ? lk::kOk : lk::kNoRoom;
}

std::uint16_t FileService::deleteFile(const std::string& path) {
  Place place;
  bool exists = false;
  if (const std::uint16_t s = resolve(path, place, exists); s != lk::kOk) return s;
  std::error_code ec;
  if (!exists || place.parts.empty()) return lk::kNotFound;
  if (fs::is_directory(native(place), ec)) return lk::kIsFolder;
  return fs::remove(native(place), ec) ? lk::kOk : lk::kNotFound;
}

// The payload is the old path, a zero byte and the new path. Both are resolved against the current
// folder, so the new one may lie in another folder.
std::uint16_t FileService::rename(const std::string& payload, bool folder) {
  const std::size_t nul = payload.find('\0');
  if (nul == std::string::npos) return lk::kBadArgument;
  Place from, to;
  bool fromExists = false, toExists = false;
  if (const std::uint16_t s = resolve(payload.substr(0, nul), from, fromExists); s != lk::kOk) return s;
  if (const std::uint16_t s = resolve(payload.substr(nul + 1), to, toExists); s != lk::kOk) return s;
  std::error_code ec;
  if (!fromExists || from.parts.empty()) return lk::kNotFound;
  // One handler serves both requests: folder says which kind the source has to be, and the status
  // names the mismatch.
  if (fs::is_directory(native(from), ec) != folder) return folder ? lk::kNotFolder : lk::kIsFolder;
  if (to.parts.empty() || !isInstrumentName(to.parts.back())) return lk::kBadName;
  // Needed because a POSIX rename silently replaces an existing file. As names match without
  // regard to case, changing only the case of a name also ends here.
  if (toExists) return lk::kNameExists;
  fs::rename(native(from), native(to), ec);
  return ec ? lk::kNotFound : lk::kOk;
}

// The payload is a 16-bit mode followed by the path. Mode 769 opens for writing and empties an
// existing file; every other mode reads. The 8.3 rules apply only to a file that would be created.
std::uint16_t FileService::open(const std::string& payload, std::string& rest) {
  std::uint16_t mode = 0;
  if (!lk::getU16(payload, 0, mode)) return lk::kBadArgument;
  if (files_.size() >= kMaxOpenFiles) return lk::kTooManyOpen;
  Place place;
  bool exists = false;
  if (const std::uint16_t s = resolve(payload.substr(2), place, exists); s != lk::kOk) return s;
  if (place.parts.empty()) return lk::kIsFolder;
  std::error_code ec;
  if (exists && fs::is_directory(native(place), ec)) return lk::kIsFolder;
  OpenFile f;
  f.drive = place.drive;
  if (mode == 769) {
    if (!exists && !isInstrumentName(place.parts.back())) return lk::kBadName;
    f.writing = true;
    f.file = std::fopen(native(place).c_str(), "wb");
  } else {
    if (!exists) return lk::kNotFound;
    f.file = std::fopen(native(place).c_str(), "rb");
  }
  if (f.file == nullptr) return lk::kNotFound;
  const std::uint16_t handle = nextHandle_++;
  // Skips 0 when the counter wraps after 65535, so 0 is never given out as a handle.
  if (nextHandle_ == 0) nextHandle_ = 1;
  files_[handle] = f;
  lk::putU16(rest, handle);
  return lk::kOk;
}

std::uint16_t FileService::read(const std::string& payload, std::string& rest) {
  std::uint16_t handle = 0, count = 0;
  if (!lk::getU16(payload, 0, handle) || !lk::getU16(payload, 2, count)) return lk::kBadArgument;
  if (count > 450) return lk::kBadArgument;
  auto it = files_.find(handle);
  if (it == files_.end() || it->second.writing) return lk::kBadHandle;
  // The host file stays open when the card is pulled, so the medium is checked on each read.
  if (const std::uint16_t s = usable(it->second.drive); s != lk::kOk) return s;
  rest.resize(count);
  const std::size_t n = std::fread(rest.data(), 1, count, it->second.file);
  rest.resize(n);
  // A short read returns its bytes together with kEndOfFile. Reading 1000 bytes in steps of 450
  // gives 450, 450 and then 100 with kEndOfFile; a 900-byte file needs a third read, which returns
  // no bytes.
  return n < count ? lk::kEndOfFile : lk::kOk;
}

std::uint16_t FileService::write(const std::string& payload) {
  std::uint16_t handle = 0;
  // getU16 has to come first: on a payload shorter than two bytes, size() - 2 would wrap to a huge
  // number.
  if (!lk::getU16(payload, 0, handle) || payload.size() - 2 > 450) return lk::kBadArgument;
  auto it = files_.find(handle);
  if (it == files_.end() || !it->second.writing) return lk::kBadHandle;
  if (const std::uint16_t s = usable(it->second.drive); s != lk::kOk) return s;
  // freeBytes measures file sizes in the folder, where bytes still in the stdio buffer do not
  // show. Data that does not fit is refused whole, and the handle stays open.
  std::fflush(it->second.file);
  if (payload.size() - 2 > freeBytes(it->second.drive)) return lk::kNoRoom;
  if (std::fwrite(payload.data() + 2, 1, payload.size() - 2, it->second.file) != payload.size() - 2) return lk::kNoRoom;
  // Makes the new size visible at once to listings and free-space requests made while the file is
  // still open.
  std::fflush(it->second.file);
  return lk::kOk;
}

// Does not check the medium, so a handle can still be released after the card was pulled.
std::uint16_t FileService::close(const std::string& payload) {
  std::uint16_t handle = 0;
  if (!lk::getU16(payload, 0, handle)) return lk::kBadArgument;
  auto it = files_.find(handle);
  if (it == files_.end()) return lk::kBadHandle;
  std::fclose(it->second.file);
  files_.erase(it);
  return lk::kOk;
}

void FileService::closeAll() {
  for (auto& [handle, f] : files_) std::fclose(f.file);
  files_.clear();
}

}  // namespace simulator
