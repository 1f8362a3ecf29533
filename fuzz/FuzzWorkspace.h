#pragma once
// What every fuzz target shares: one private work folder per fuzzing process, with the
// registry and the Windows folder pointed into it so that no target reads or changes the
// user's settings, the suite folders registered there, the input files handed to readers that take a path, and a prompt that
// answers every message at once without showing or keeping it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The work folder (mkdtemp under $TMPDIR), made on the first call, which also sets
// TERRAK_REGISTRY_DIR and TERRAK_WINDOWS_DIR to folders inside it and installs the prompt.
const std::string& workFolder();

// Registers <work folder>/suite as the suite folder and <work folder>/suite/Shared as the
// shared folder (HKLM "SOFTWARE\Terrak\Gradia" "ApplicationPath", "SOFTWARE\Terrak\Shared"
// "Path"), where the programs look them up; once per process.
void registerSuiteFolders();

// Replaces the file at relative (below the work folder; its folders are made) by the input
// and answers its full path. The old file is removed first, so a reader that left it
// read-only or deleted it does not stop the next run.
std::string writeInput(const std::string& relative, const std::uint8_t* data, std::size_t size);

// An empty folder at relative below the work folder (made, or emptied of what an earlier run
// left there), answering its full path; a folder that cannot be emptied stops the fuzzing.
std::string emptyFolder(const std::string& relative);

// Stops the run as a finding, naming the broken promise, when holds is false.
void require(bool holds, const char* promise);

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input's lines (split at '\n', the last one unterminated), at most max of them.
inline std::vector<std::string> linesOf(std::string_view text, std::size_t max) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size() && lines.size() < max) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace fuzz
