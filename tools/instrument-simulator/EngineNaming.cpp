// The ASCII sets' configuration and naming commands: the older set's "CONF/180" and
// "CONF/FORM/n", the newer set's "GET/I/WI12", "CODE/SET/name/n" and "JOB/SET/name/n",
// and the listings' end (0x1A, or the last entry once more when the scenario's "listEnd"
// is "repeat").

#include "tools/instrument-simulator/Engine.h"

#include "platform/text/Codepage.h"

#include <cstdlib>
#include <regex>

namespace simulator {

using nlohmann::json;

namespace {

// With "names": "gbk" the scenario's (UTF-8) names travel in code page 936, as an
// instrument with Chinese names sends them.
bool gbkNames(const json& state) { return state.value("names", std::string()) == "gbk"; }

}  // namespace

bool Engine::configOrNaming(const std::string& line, EngineOutput& out) {
  static const std::regex kConfForm(R"(CONF/FORM/(\d+))");
  static const std::regex kNaming(R"((CODE|JOB)/SET/(.*)/(\d+))");
  std::smatch m;
  if (line == "CONF/180") {
    reply(state_.value("conf180", std::string("180/6")), out);
    return true;
  }
  if (line == "GET/I/WI12") {
    reply(state_.value("wi12", std::string("WI12+0000")), out);
    return true;
  }
  if (std::regex_match(line, m, kConfForm)) {
    const json* format = findItem("formats", std::atoi(m[1].str().c_str()));
    reply(format != nullptr ? bytesOf(format->value("name", json(""))) : std::string(), out);
    return true;
  }
  if (std::regex_match(line, m, kNaming)) {
    json* it = findItem(m[1].str() == "JOB" ? "jobs" : "codeLists", std::atoi(m[3].str().c_str()));
    if (it == nullptr) {
      reply("@E127", out);
      return true;
    }
    (*it)["name"] = gbkNames(state_) ? json(platform::text::gbkToUtf8(m[2].str())) : storedBytes(m[2].str());
    reply("?", out);
    return true;
  }
  return false;
}

void Engine::startListing(const std::string& line, std::vector<std::string> entries, EngineOutput& out) {
  flow_ = Flow{};
  flow_.kind = Flow::ToPc;
  flow_.command = line;
  if (entries.empty()) return reply("\x1A", out);
  if (gbkNames(state_))
    for (std::string& entry : entries) entry = platform::text::utf8ToGbk(entry);
  const std::string first = entries.front();
  if (state_.value("listEnd", std::string()) == "repeat") {
    // The instrument repeats its last line and never sends 0x1A.
    const std::string last = entries.back();
    entries.push_back(last);
    flow_.endSent = true;
  }
  flow_.lines = std::move(entries);
  flow_.next = 1;
  reply(first, out);
}

}  // namespace simulator
