#include "Components/Basics/CommandLineExecutor.h"

#include "BasicsStrings.h"
#include "Components/Basics/CommandWords.h"
#include "Components/Basics/EventLog.h"
#include "Components/Basics/Util.h"
#include "platform/process/Clock.h"
#include "platform/process/WatchedChild.h"
#include "platform/strings/StringTable.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/NameSeparators.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

constexpr std::uint32_t kMinTimeoutMs = 10000;
constexpr std::uint32_t kMaxTimeoutMs = 7200000;
constexpr std::uint32_t kAbortWaitMs = 5000;
constexpr std::size_t kMaxSystemMessage = 256;

enum State : unsigned long { kEnded = 1, kNoProduct = 2, kFailed = 3, kTimedOut = 4, kAborted = 5 };

std::string message(unsigned id) { return platform::strings::loadStringGbk(BasicsStrings().module(), id); }

// What the terminator threads share: the abort flag (never reset), the number of running
// terminators, and one condition for "a process ended, an abort came, a terminator left".
// Never destroyed: terminator threads may still run while the program ends.
struct Watchers {
  std::mutex mutex;
  std::condition_variable changed;
  bool aborted = false;
  std::size_t running = 0;
};
Watchers& watchers() {
  static Watchers* shared = new Watchers;
  return *shared;
}

}  // namespace

struct CCommandLineExecutor::CmdLineData {
  std::shared_ptr<platform::process::WatchedChild> child;
  std::uint32_t timeout = 0;
  long errorPosition = -1;
  unsigned long state = kEnded;
  ICommandLineExecutorNotify* notify = nullptr;
  ICommandLineExecutorNotifyParam* parameter = nullptr;
  CString command;
  std::vector<std::string> words;
  CString message;

  // Destroying the record tells the caller, then releases the parameter.
  ~CmdLineData() {
    if (notify) notify->OnExecutorFinished(state, command, message, errorPosition, parameter);
    if (parameter) parameter->Release();
  }
};

CCommandLineExecutor::CCommandLineExecutor(const CString& productPath, ICommandLineExecutorNotify* notify)
    : productPath_(productPath), notify_(notify) {}

void CCommandLineExecutor::AddVariableArgument(const CString& name, const CString& value) {
  if (!name.empty() && !value.empty()) variables_[name] = value;
}

void CCommandLineExecutor::Init() {
  const std::size_t slash = platform::text::findLastNameSeparator(productPath_);
  const std::size_t nameStart = slash == CString::npos ? 0 : slash + 1;
  // A drive ("C:") belongs to the folder part.
  const std::size_t folderEnd = nameStart == 0 && productPath_.size() >= 2 && productPath_[1] == ':' ? 2 : nameStart;
  const CString fileName = productPath_.substr(folderEnd);
  const std::size_t dot = fileName.find_last_of('.');
  variables_["product"] = productPath_;
  variables_["productpath"] = productPath_.substr(0, folderEnd);
  variables_["productname"] = dot == CString::npos ? fileName : fileName.substr(0, dot);
  variables_["productext"] = dot == CString::npos ? CString() : fileName.substr(dot);
}

int CCommandLineExecutor::CreateCommand(CmdLineData& data) {
  const CString& line = data.command;
  std::vector<basics::CommandPiece> pieces;
  const auto fail = [&](long position) {
    data.state = kFailed;
    data.errorPosition = position;
    data.message = platform::text::crtFormat(message(6000).c_str(), static_cast<int>(position));
    return 0;
  };
  if (line.find('$') == CString::npos) {
    for (char c : line) pieces.push_back({CString(1, c), false});
  } else {
    Init();
    enum class Mode { Text, Dollar, Name } mode = Mode::Text;
    CString name;
    CString substituted;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      const long at = static_cast<long>(i);
      if (c == '$') {
        if (mode != Mode::Text) return fail(at);
        mode = Mode::Dollar;
      } else if (c == '(') {
        if (mode != Mode::Dollar) return fail(at);
        mode = Mode::Name;
        name.clear();
      } else if (c == ')') {
        if (mode != Mode::Name) return fail(at);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        const auto found = variables_.find(name);
        if (found == variables_.end()) return fail(at);
        pieces.push_back({found->second, true});
        substituted += found->second;
        mode = Mode::Text;
      } else if (mode == Mode::Text) {
        pieces.push_back({CString(1, c), false});
        substituted += c;
      } else if (mode == Mode::Name) {
        name += c;
      } else {
        return fail(at);
      }
    }
    if (mode != Mode::Text) return fail(static_cast<long>(line.size()));
    if (productPath_.empty()) {
      data.state = kNoProduct;
      data.message = message(6001);
      return 0;
    }
    data.command = substituted;
  }
  data.words = basics::splitCommandWords(pieces);
  if (data.words.empty()) return fail(0);
  return 1;
}

int CCommandLineExecutor::Execute(const CString& command, std::uint32_t timeoutMs,
                                  ICommandLineExecutorNotifyParam* parameter) {
  auto data = std::make_unique<CmdLineData>();
  data->timeout = timeoutMs;
  data->notify = notify_;
  data->parameter = parameter;
  data->command = command;
  if (command.empty()) {
    data->state = kFailed;
    data->errorPosition = 0;
    data->message = platform::text::crtFormat(message(6000).c_str(), 0);
    return 0;
  }
  if (!CreateCommand(*data)) return 0;

  int error = 0;
  Watchers& shared = watchers();
  data->child = platform::process::WatchedChild::start(
      data->words,
      [&shared] {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.changed.notify_all();
      },
      error);
  if (!data->child) {
    char text[kMaxSystemMessage] = {0};
    std::strncpy(text, std::strerror(error), sizeof text - 1);
    CUtil::CleanUnprintableString(text, static_cast<long>(sizeof text));
    data->state = kFailed;
    data->message = text;
    return 0;
  }
  if (!notify_) return 1;
  {
    std::lock_guard<std::mutex> lock(shared.mutex);
    ++shared.running;
  }
  try {
    std::thread(&CCommandLineExecutor::ProcessTerminatorThread, data.get()).detach();
    data.release();
  } catch (const std::system_error&) {
    std::lock_guard<std::mutex> lock(shared.mutex);
    --shared.running;
  }
  return 1;
}

void CCommandLineExecutor::ProcessTerminatorThread(CmdLineData* record) {
  std::unique_ptr<CmdLineData> data(record);
  Watchers& shared = watchers();
  try {
    data->timeout = std::clamp(data->timeout, kMinTimeoutMs, kMaxTimeoutMs);
    std::unique_lock<std::mutex> lock(shared.mutex);
    const auto child = data->child;
    platform::process::clock().waitFor(shared.changed, lock, data->timeout,
                                       [&] { return shared.aborted || child->ended(); });
    if (!child->ended()) {
      child->kill();
      if (shared.aborted) {
        data->state = kAborted;
        data->errorPosition = 0;
        data->message = message(6003);
      } else {
        data->state = kTimedOut;
        data->message = platform::text::crtFormat(message(6002).c_str(), static_cast<int>(data->timeout / 1000));
      }
    }
  } catch (...) {
    CEventLog("CommandLineExecutor", "ProcessTerminatorThread: Unhandled Exception.", 1, 1);
  }
  data.reset();  // notifies the caller on this thread
  std::lock_guard<std::mutex> lock(shared.mutex);
  --shared.running;
  shared.changed.notify_all();
}

void CCommandLineExecutor::AbortPendingProcess() {
  Watchers& shared = watchers();
  std::unique_lock<std::mutex> lock(shared.mutex);
  shared.aborted = true;
  shared.changed.notify_all();
  if (shared.running == 0) return;
  platform::process::clock().waitFor(shared.changed, lock, kAbortWaitMs, [&] { return shared.running == 0; });
}
