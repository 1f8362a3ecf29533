/*
 * Answers an instrument's command lines from a scenario held in state_, which the PC's commands
 * also change. feed() cuts the bytes into lines at endMark_, and onLine() hands them to the open
 * transfer in flow_ or, with none open, to command(). That gives a single reply or opens a
 * transfer: sendDataLine() sends stored lines as the PC asks, flowFromPc() collects lines and
 * stores them at the end mark. Before many replies takeFault() is asked for a planned fault, and
 * applyFault() may answer in place of the normal text.
 */
#include "tools/instrument-simulator/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace simulator {

using nlohmann::json;

namespace {

// Which scenario list and which part of an item a data command names.
struct DataTarget {
  const char* list;  // "jobs", "codeLists", "formats"
  const char* part;  // "fixpoints", "measurements", "lines"
};

bool dataTarget(const std::string& what, DataTarget& target) {
  if (what == "COORDS" || what == "COORD") target = {"jobs", "fixpoints"};
  else if (what == "OBSERV") target = {"jobs", "measurements"};
  else if (what == "CODES") target = {"codeLists", "lines"};
  else if (what == "FORM") target = {"formats", "lines"};
  else return false;
  // An unknown name has returned false above and left target as it was.
  return true;
}

// The lines of a stored list, as bytes.
std::vector<std::string> stringsOf(const json& value) {
  // A missing list gives no lines, so a transfer of it consists of the end mark alone. Entries
  // that are neither strings nor objects are skipped.
  std::vector<std::string> out;
  if (value.is_array())
    for (const json& v : value)
      if (v.is_string() || v.is_object()) out.push_back(bytesOf(v));
  return out;
}

}  // namespace

Engine::Engine(json scenario) : state_(std::move(scenario)) {
  if (!state_.is_object()) state_ = json::object();
  // Any value other than "CR" means CR LF.
  endMark_ = state_.value("endMark", std::string("CRLF")) == "CR" ? "\r" : "\r\n";
  // The lists are searched and appended to later without a check of their type, so each must be an
  // array from here on.
  for (const char* list : {"jobs", "codeLists", "formats", "faults"})
    if (!state_.contains(list) || !state_[list].is_array()) state_[list] = json::array();
  if (!state_.contains("settings") || !state_["settings"].is_object()) state_["settings"] = json::object();
}

void Engine::log(const char* who, const std::string& text) { transcript_.push_back(std::string(who) + visible(text)); }

EngineOutput Engine::feed(const std::string& bytes) {
  EngineOutput out;
  // A cable that loops every byte back: nothing answers, the PC reads its own line.
  if (state_.value("loopback", false)) {
    out.bytes = bytes;
    return out;
  }
  for (char c : bytes) {
    pending_ += c;
    // The tail is compared after each byte, so an end mark split over two calls is still found;
    // pending_ keeps an unfinished line between calls.
    if (pending_.size() >= endMark_.size() &&
        pending_.compare(pending_.size() - endMark_.size(), endMark_.size(), endMark_) == 0) {
      const std::string line = pending_.substr(0, pending_.size() - endMark_.size());
      pending_.clear();
      log("PC: ", line);
      onLine(line, out);
      // Bytes after the line that caused the hang-up are not read.
      if (out.hangUp) return out;
    } else if (pending_.size() > 65536) {
      pending_.clear();  // no end mark in sight: the line is dropped
    }
  }
  return out;
}

void Engine::reply(const std::string& text, EngineOutput& out) {
  // The transcript gets the text without the end mark, the line gets both.
  log("IN: ", text);
  out.bytes += text + endMark_;
}

void Engine::onLine(const std::string& line, EngineOutput& out) {
  // Tested before the flow, so "c" breaks off a transfer in either direction. Lines collected from
  // the PC until then are lost, as they are stored at the end mark.
  if (line == "c") {
    flow_ = Flow{};
    if (state_.contains("abortReply")) reply(state_.value("abortReply", std::string()), out);
    return;
  }
  if (flow_.kind == Flow::ToPc) return flowToPc(line, out);
  if (flow_.kind == Flow::FromPc) return flowFromPc(line, out);
  command(line, out);
}

// The first item with the number wins. The pointer leads into state_ and holds until that list
// grows or shrinks.
json* Engine::findItem(const char* list, int number) {
  for (json& it : state_[list])
    if (it.value("number", -1) == number) return &it;
  return nullptr;
}

// Makes the item with an empty name when the number is new, so the PC can send data to a number
// the scenario lacks.
json& Engine::item(const char* list, int number) {
  if (json* found = findItem(list, number)) return *found;
  state_[list].push_back(json{{"number", number}, {"name", ""}});
  return state_[list].back();
}

json Engine::takeFault(const std::string& command, int line) {
  json& faults = state_["faults"];
  for (std::size_t i = 0; i < faults.size(); ++i) {
    const json& f = faults[i];
    if (f.value("command", std::string()) != command || f.value("line", 0) != line) continue;
    // With skip 2 the first two matches pass and the third fires. Returning here makes later
    // faults for the same command and line wait their turn.
    if (const int skip = f.value("skip", 0); skip > 0) {
      faults[i]["skip"] = skip - 1;
      return nullptr;
    }
    // A copy, because f refers into the list and erase() would leave it dangling.
    json fired = f;
    const int times = f.value("times", 1);
    if (times <= 1) faults.erase(i);
    else faults[i]["times"] = times - 1;
    return fired;
  }
  return nullptr;
}

// True means the fault has taken the place of the normal reply and the caller must not send it. No
// fault, or an unknown kind, gives false.
bool Engine::applyFault(const json& fault, const std::string& normal, EngineOutput& out) {
  if (fault.is_null()) return false;
  const std::string kind = fault.value("kind", std::string());
  log("FAULT: ", kind);
  if (kind == "reply") {
    reply(fault.value("reply", std::string("@E100")), out);
  } else if (kind == "silence") {
  } else if (kind == "garble") {
    // The end mark is garbled too: "?" CR LF goes out as "jX_".
    std::string garbled = normal + endMark_;
    for (char& ch : garbled) ch = static_cast<char>(ch ^ 0x55);
    log("IN: ", garbled);
    out.bytes += garbled;
  } else if (kind == "drop") {
    log("IN: ", normal.substr(0, normal.size() / 2));
    out.bytes += normal.substr(0, normal.size() / 2);  // half a line and no end mark
  } else if (kind == "echo") {
    reply(fault.value("command", std::string()), out);
  } else if (kind == "hangup") {
    out.hangUp = true;
  } else {
    return false;
  }
  return true;
}

void Engine::command(const std::string& line, EngineOutput& out) {
  const std::string normal = "?";
  if (applyFault(takeFault(line, 0), normal, out)) {
    if (line.find("/RCV/") != std::string::npos || line.rfind("RCV/", 0) == 0) flow_ = Flow{};
    return;
  }
  std::smatch m;
  // regex_match needs the whole line to fit. The forms with a number at the end have three groups,
  // the older RCV and ERASE forms one; the size of m tells them apart below.
  static const std::regex kSet(R"(SET/(\d+)/(-?\d+))");
  static const std::regex kFormSet(R"(FORM/SET/(\d+))");
  static const std::regex kNewRcv(R"((JOB|CODE|FORM)/RCV/(?:(COORDS|OBSERV)/)?(\d+))");
  static const std::regex kNewSnd(R"((JOB|CODE|FORM)/SND/(?:(COORD|COORDS)/)?(\d+))");
  static const std::regex kOldRcv(R"(RCV/(COORDS|OBSERV|CODES))");
  static const std::regex kOldSnd(R"(SND/(COORDS|CODES|FORM)(?:/(\d+))?)");
  static const std::regex kNewErase(R"((JOB|CODE|FORM)/ERASE/(?:(COORDS|COORD|OBSERV)/)?(\d+))");
  static const std::regex kOldErase(R"(ERASE/(COORDS|OBSERV|CODES))");

  if (line == "a" || line == "b") return reply("?", out);
  // Comes before the fixed commands, so a line it takes reaches none of them.
  if (configOrNaming(line, out)) return;
  if (line == "CONF/182") return reply(state_.value("typeText", std::string("182/0")), out);
  if (line == "CONF/136") return reply("136/" + std::to_string(state_.value("formatSlot", 1)), out);
  if (line == "CONF/137") return reply("137/" + std::to_string(state_.value("conf137", 1)), out);
  if (line == "GET//WI13") return reply(state_.value("wi13", std::string("WI13+0000")), out);
  if (std::regex_match(line, m, kFormSet)) {
    state_["formatSlot"] = std::atoi(m[1].str().c_str());
    return reply("?", out);
  }
  if (std::regex_match(line, m, kSet)) {
    // Keyed by the digits as sent: SET/30/2 stores 2 under "30".
    state_["settings"][m[1].str()] = std::atoi(m[2].str().c_str());
    return reply("?", out);
  }
  auto startToPc = [&](const std::vector<std::string>& lines) {
    flow_ = Flow{};
    flow_.kind = Flow::ToPc;
    // The command is kept because takeFault() looks up faults of the data lines by it.
    flow_.command = line;
    // A copy, so the transfer does not depend on state_ once it has begun.
    flow_.lines = lines;
    reply("?", out);
    // The newer set asks for its first line with "?"; the others get it at once.
    if (!(state_.value("firstLineOnAsk", false) && line.find("/RCV/") != std::string::npos)) sendDataLine(out);
  };
  auto startFromPc = [&](const std::string& store) {
    flow_ = Flow{};
    flow_.kind = Flow::FromPc;
    flow_.command = line;
    flow_.store = store;
    reply("?", out);
  };
  if (std::regex_match(line, m, kNewRcv) || std::regex_match(line, m, kOldRcv)) {
    // m.size() counts the whole match as well, so one group gives 2. The older forms carry no
    // number and use item 0: RCV/CODES reads the lines of code list 0, JOB/RCV/COORDS/3 the
    // fixpoints of job 3.
    const bool older = m.size() == 2;
    const std::string family = older ? "" : m[1].str();
    const std::string what = older ? m[1].str() : (family == "JOB" ? m[2].str() : family == "CODE" ? "CODES" : "FORM");
    const int number = older ? 0 : std::atoi(m[3].str().c_str());
    DataTarget t{};
    // JOB/RCV/3 names no part, so what is empty and the answer is @E100; an item that does not
    // exist gives @E127.
    if (!dataTarget(what, t)) return reply("@E100", out);
    json* it = findItem(t.list, number);
    if (it == nullptr) return reply("@E127", out);
    // An absent part is created as null here and read as an empty list.
    return startToPc(stringsOf((*it)[t.part]));
  }
  if (std::regex_match(line, m, kNewSnd)) {
    const std::string family = m[1].str();
    const std::string what = family == "JOB" ? "COORDS" : family == "CODE" ? "CODES" : "FORM";
    DataTarget t{};
    // The result needs no check, as what is one of three known names.
    dataTarget(what, t);
    // Builds a path such as "jobs/3/fixpoints", which flowFromPc() takes apart again.
    return startFromPc(std::string(t.list) + "/" + m[3].str() + "/" + t.part);
  }
  if (std::regex_match(line, m, kOldSnd)) {
    DataTarget t{};
    dataTarget(m[1].str(), t);
    const std::string number = m[2].matched ? m[2].str() : "0";
    return startFromPc(std::string(t.list) + "/" + number + "/" + t.part);
  }
  if (std::regex_match(line, m, kNewErase) || std::regex_match(line, m, kOldErase)) {
    const bool older = m.size() == 2;
    const std::string family = older ? "" : m[1].str();
    const int number = older ? 0 : std::atoi(m[3].str().c_str());
    const char* list = older ? (m[1].str() == "CODES" ? "codeLists" : "jobs")
                             : (family == "JOB" ? "jobs" : family == "CODE" ? "codeLists" : "formats");
    json* it = findItem(list, number);
    if (it == nullptr) return reply("@E127", out);
    // An empty part means the whole item: JOB/ERASE/OBSERV/3 empties the measurements of job 3,
    // JOB/ERASE/3 removes the job. The older forms name a part, so their item 0 stays.
    const std::string part = older ? m[1].str() : (m[2].matched ? m[2].str() : "");
    if (part == "COORDS" || part == "COORD") (*it)["fixpoints"] = json::array();
    else if (part == "OBSERV") (*it)["measurements"] = json::array();
    else if (part == "CODES") (*it)["lines"] = json::array();
    else {
      json& items = state_[list];
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].value("number", -1) == number) {
          items.erase(i);
          // Must stop here, as the erase has shifted the items; the one removed is the one
          // findItem() found.
          break;
        }
    }
    return reply("?", out);
  }
  if (line.size() >= 10 && line.compare(line.size() - 10, 10, "/CONF/LIST") == 0) {
    // The first letter alone picks the list, and anything but J or C means formats.
    const char* list = line[0] == 'J' ? "jobs" : line[0] == 'C' ? "codeLists" : "formats";
    std::vector<std::string> entries;
    for (const json& it : state_[list]) {
      // A job "ROAD" with number 3, 12 fixpoints and no measurements becomes "ROAD,3,12,0".
      std::string entry = bytesOf(it.value("name", json(""))) + "," + std::to_string(it.value("number", 0));
      if (std::string(list) == "jobs")
        entry += "," + std::to_string(it.value("fixpoints", json::array()).size()) + "," +
                 std::to_string(it.value("measurements", json::array()).size());
      else if (std::string(list) == "codeLists")
        entry += "," + std::to_string(it.value("lines", json::array()).size());
      else
        entry += "," + std::to_string(it.value("third", 0)) + "," + std::to_string(it.value("fourth", 0));
      entries.push_back(entry);
    }
    return startListing(line, std::move(entries), out);
  }
  reply("@E100", out);
}

void Engine::sendDataLine(EngineOutput& out) {
  if (flow_.next < flow_.lines.size()) {
    const int number = static_cast<int>(flow_.next) + 1;
    // Moves on before the fault is looked up, so a faulted line is not repeated at the next "?".
    const std::string line = flow_.lines[flow_.next++];
    if (applyFault(takeFault(flow_.command, number), line, out)) return;
    reply(line, out);
    return;
  }
  if (!flow_.endSent) {
    // The end mark goes out once; the "?" that answers it closes the flow below without a reply.
    flow_.endSent = true;
    reply("\x1A", out);
    return;
  }
  flow_ = Flow{};
}

void Engine::flowToPc(const std::string& line, EngineOutput& out) {
  if (line == "?") return sendDataLine(out);
  // Anything but "?" gives up the transfer and is carried out as a new command.
  flow_ = Flow{};
  command(line, out);
}

void Engine::flowFromPc(const std::string& line, EngineOutput& out) {
  // The end mark counts as a line as well: after three lines it is number 4 for takeFault().
  const int number = static_cast<int>(flow_.lines.size()) + 1;
  if (!line.empty() && line[0] == '\x1A') {
    // A fault returns before anything is stored and leaves the flow open, so the PC can send the
    // end mark again.
    if (applyFault(takeFault(flow_.command, number), "?", out)) return;
    const std::string store = flow_.store;
    const std::size_t a = store.find('/'), b = store.rfind('/');
    const std::string list = store.substr(0, a);
    // In "jobs/3/fixpoints" the slashes are at 4 and 6, so the number is the one character at 5.
    const int itemNumber = std::atoi(store.substr(a + 1, b - a - 1).c_str());
    json lines = json::array();
    for (const std::string& received : flow_.lines) lines.push_back(storedBytes(received));
    // The received lines replace the old list as a whole; nothing is appended to it.
    item(list.c_str(), itemNumber)[store.substr(b + 1)] = std::move(lines);
    flow_ = Flow{};
    return reply("?", out);
  }
  // A faulted line is not kept, so when sent again it has the same number.
  if (applyFault(takeFault(flow_.command, number), "?", out)) return;
  flow_.lines.push_back(line);
  reply("?", out);
}

}  // namespace simulator
