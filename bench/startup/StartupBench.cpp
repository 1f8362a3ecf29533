// Start-up of every program with a window: the time from starting its process to its first
// window mapped on the X display, against the bare Qt main window built here. Run it on a
// display of its own:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/startup/startup_bench
// Each program gets a registry, Windows folder and run-time folder of its own (the suite
// folder's registry values set as scripts/run sets them) and one untimed first start there;
// the process is ended once its window shows.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kLongestStart = std::chrono::seconds(30);

// A folder under /tmp that goes with the object.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "startup-bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Which top-level windows of the display are mapped, and whose process they belong to.
class Display {
 public:
  Display() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
    if (atom != nullptr) pidAtom_ = atom->atom;
    std::free(atom);
  }
  ~Display() { xcb_disconnect(connection_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  bool ok() const { return !xcb_connection_has_error(connection_) && pidAtom_ != XCB_NONE; }

  // The size of the first mapped top-level window of pid; nothing while it has none.
  std::optional<std::pair<int, int>> mappedWindowOf(pid_t pid) const {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (tree == nullptr) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::optional<std::pair<int, int>> size;
    for (int i = 0; i < count && !size; ++i)
      if (isMapped(children[i]) && pidOf(children[i]) == pid) size = sizeOf(children[i]);
    std::free(tree);
    return size;
  }

 private:
  bool isMapped(xcb_window_t window) const {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
    const bool mapped = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return mapped;
  }
  std::pair<int, int> sizeOf(xcb_window_t window) const {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    std::pair<int, int> size{0, 0};
    if (geometry != nullptr) size = {geometry->width, geometry->height};
    std::free(geometry);
    return size;
  }
  pid_t pidOf(xcb_window_t window) const {
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    pid_t pid = -1;
    if (property != nullptr && xcb_get_property_value_length(property) == 4)
      pid = static_cast<pid_t>(*static_cast<const std::uint32_t*>(xcb_get_property_value(property)));
    std::free(property);
    return pid;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = XCB_NONE;
  xcb_atom_t pidAtom_ = XCB_NONE;
};

// The environment of one start: this process's, with the folders of scratch.
std::vector<std::string> environmentFor(const Scratch& scratch) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    for (const char* own : {"TERRAK_REGISTRY_DIR=", "TERRAK_WINDOWS_DIR=", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="})
      if (variable.rfind(own, 0) == 0) goto next;
    variables.push_back(variable);
  next:;
  }
  variables.push_back("TERRAK_REGISTRY_DIR=" + (scratch.path() / "registry").string());
  variables.push_back("TERRAK_WINDOWS_DIR=" + (scratch.path() / "windows").string());
  variables.push_back("XDG_RUNTIME_DIR=" + (scratch.path() / "run").string());
  variables.push_back("QT_QPA_PLATFORM=xcb");
  return variables;
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, const fs::path& folder) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& variable : environment) env.push_back(const_cast<char*>(variable.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // The programs' own output does not mix into the figures.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void end(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Sets the suite folder's registry values in the scratch registry, as scripts/run does.
bool prepareRegistry(const Scratch& scratch) {
  const std::string suite = TERRAK_SUITE_DIR;
  const std::vector<std::vector<std::string>> values = {
      {TERRAK_REG_TOOL, "set-string", "HKLM", "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", suite},
      {TERRAK_REG_TOOL, "set-string", "HKLM", "SOFTWARE\\Terrak\\Shared", "Path", suite + "/Shared"}};
  for (const auto& command : values) {
    const pid_t pid = spawn(command, environmentFor(scratch), suite);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  }
  return true;
}

struct Shown {
  double seconds;
  int width;
  int height;
};

// A registry and Windows folder of their own, with the suite's registry values.
std::unique_ptr<Scratch> newMachine() {
  auto scratch = std::make_unique<Scratch>();
  for (const char* folder : {"registry", "windows", "run"}) fs::create_directories(scratch->path() / folder);
  fs::permissions(scratch->path() / "run", fs::perms::owner_all, fs::perm_options::replace);
  if (!prepareRegistry(*scratch)) return nullptr;
  return scratch;
}

// From the start of program to its first mapped window; nothing when none came.
std::optional<Shown> timeToWindow(const Display& display, const std::string& program, const Scratch& scratch) {
  const auto environment = environmentFor(scratch);
  const Clock::time_point start = Clock::now();
  const pid_t pid = spawn({program}, environment, TERRAK_SUITE_DIR);
  if (pid < 0) return std::nullopt;
  std::optional<Shown> shown;
  while (Clock::now() - start < kLongestStart) {
    if (const auto size = display.mappedWindowOf(pid)) {
      shown = Shown{std::chrono::duration<double>(Clock::now() - start).count(), size->first, size->second};
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;  // ended without a window
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  end(pid);
  return shown;
}

// One connection to the display for the whole run.
const Display& display() {
  static const Display connection;
  return connection;
}

// The window's size is reported with the time, so that a message box instead of the main
// window shows. Each start of a program follows a start of the bare main window, so that both
// meet the same load of the machine; "vs_bare" is the program's total time over the bare
// window's.
void startup(benchmark::State& state, const std::string& program, bool againstBare) {
  if (!display().ok()) {
    state.SkipWithError("no X display: run under xvfb-run");
    return;
  }
  // The machine of the program's user: its first start, not timed, made the program's
  // settings and databases there, as a surveyor's first start does once.
  const std::unique_ptr<Scratch> machine = newMachine();
  const std::unique_ptr<Scratch> bareMachine = newMachine();
  if (!machine || !bareMachine || !timeToWindow(display(), program, *machine)) {
    state.SkipWithError(("no window of " + program).c_str());
    return;
  }
  double programTotal = 0;
  double bareTotal = 0;
  for (auto _ : state) {
    if (againstBare) {
      const std::optional<Shown> bare = timeToWindow(display(), TERRAK_BARE_MAIN_WINDOW, *bareMachine);
      if (!bare) {
        state.SkipWithError("no window of the bare main window");
        return;
      }
      bareTotal += bare->seconds;
    }
    const std::optional<Shown> shown = timeToWindow(display(), program, *machine);
    if (!shown) {
      state.SkipWithError(("no window of " + program).c_str());
      return;
    }
    programTotal += shown->seconds;
    state.SetIterationTime(shown->seconds);
    state.counters["width"] = shown->width;
    state.counters["height"] = shown->height;
  }
  if (againstBare && bareTotal > 0) {
    state.counters["bare_ms"] = 1000 * bareTotal / static_cast<double>(state.iterations());
    state.counters["vs_bare"] = programTotal / bareTotal;
  }
}

// Each start is timed by hand; a few starts of each, all programs in one run.
constexpr int kStarts = 10;

void add(const std::string& name, const std::string& program, bool againstBare = true) {
  benchmark::RegisterBenchmark(("Startup/" + name).c_str(), startup, program, againstBare)
      ->UseManualTime()
      ->Iterations(kStarts)
      ->Unit(benchmark::kMillisecond);
}

void registerAll() {
  const std::string suite = TERRAK_SUITE_DIR;
  add("BareQtMainWindow", TERRAK_BARE_MAIN_WINDOW, false);
  for (const char* program : {"Vexa", "Kdr", "Mirel", "Dralo", "Fenlo", "Halvo", "Quenta", "Terrak", "Pelno", "Sendal"})
    add(program, suite + "/" + program);
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  // One start beforehand, not timed: the first start of the run fills the system's caches
  // (fonts, the libraries' pages) for all that follow.
  if (const auto machine = newMachine(); machine && display().ok())
    timeToWindow(display(), TERRAK_BARE_MAIN_WINDOW, *machine);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
