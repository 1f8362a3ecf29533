/*
 * Keeps one workspace per process and resolves the relative names given by the fuzz targets
 * against it. Whichever of the folder or file helpers runs first builds the workspace through
 * workFolder, so the environment variables and the prompt are in place before a path is handed
 * out. Failed checks end in abort, which the fuzzer records as a crash.
 */
#include "fuzz/FuzzWorkspace.h"

#include "platform/fs/TempFolder.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {
namespace {

class AnsweringPrompt : public platform::prompt::PromptPort {
 public:
  platform::prompt::Reply ask(const platform::prompt::Message& message) override {
    return {platform::prompt::defaultAnswer(message), false};
  }
};

[[noreturn]] void giveUp(const std::string& what) {
  std::perror(what.c_str());
  std::abort();
}

// Both members are initialised before the constructor body runs, so the body can use the folder's
// path and the prompt's address.
struct Workspace {
  Workspace() {
    for (const char* name : {"registry", "windows"}) std::filesystem::create_directories(folder.path() + "/" + name);
    ::setenv("TERRAK_REGISTRY_DIR", (folder.path() + "/registry").c_str(), 1);
    ::setenv("TERRAK_WINDOWS_DIR", (folder.path() + "/windows").c_str(), 1);
    platform::prompt::setPort(&prompt);
  }

  platform::fs::TempFolder folder{"terrak-fuzz"};
  AnsweringPrompt prompt;
};

}  // namespace

const std::string& workFolder() {
  // A function-local static is built once, on the first call, and lives until normal exit, so the
  // returned reference and the installed prompt pointer stay valid between runs.
  static Workspace workspace;
  return workspace.folder.path();
}

void registerSuiteFolders() {
  // The static keeps the result, so later calls skip the registry writes and only test the stored
  // flag.
  static const bool registered = [] {
    using platform::registry::Hive;
    const std::string suite = workFolder() + "/suite";
    return platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", suite) &&
           platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", suite + "/Shared");
  }();
  require(registered, "the fuzz registry takes the suite folders");
}

std::string emptyFolder(const std::string& relative) {
  const std::filesystem::path path = std::filesystem::path(workFolder()) / relative;
  std::error_code error;
  std::filesystem::remove_all(path, error);
  // create_directories answers false for a folder that already exists, so after remove_all a false
  // means that the old one is still there.
  if (error || !std::filesystem::create_directories(path, error) || error) giveUp("fuzz: cannot empty " + path.string());
  return path.string();
}

void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
  std::abort();
}

std::string writeInput(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = std::filesystem::path(workFolder()) / relative;
  std::filesystem::create_directories(path.parent_path());
  ::unlink(path.c_str());
  // A plain write, not an atomic save: the file is the fuzzer's own scratch input, and a
  // flush to disk on every run would cost most of the fuzzing time.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) giveUp("fuzz: cannot create " + path.string());
  std::size_t done = 0;
  // write may take fewer bytes than asked: of 10 bytes, a first call taking 4 leaves 6 to send
  // from data + 4. An interrupted call is repeated, and a result of zero counts as failure so that
  // the loop cannot spin. Empty input skips the loop and leaves an empty file.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) giveUp("fuzz: cannot write " + path.string());
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return path.string();
}

}  // namespace fuzz
