/*
 * Gives a name one message number shared by the processes that use the same runtime folder.
 * RegisterWindowMessage tries this process's cache, then locks and parses the table file, and adds
 * a line if the name is missing. The mutex is taken before the file lock, and both are held until
 * the cache is replaced. Keys are upper-cased, so spellings that differ only in ASCII case share a
 * number. A result of 0 means failure.
 */
#include "platform/ui/winapi/RegisteredMessages.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileLock.h"
#include "platform/process/NamedLock.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <mutex>
#include <set>

namespace platform::ui {

namespace {

// Every possible line fits: 0x4000 names of at most 255 bytes plus number and line end.
constexpr std::size_t kTableCap = std::size_t{0x4000} * (kMaxMessageNameLength + 6);

// Spaces and control characters are refused because they would break the table's line format;
// bytes from 0x80 up pass.
bool validName(std::string_view name) {
  if (name.empty() || name.size() > kMaxMessageNameLength) return false;
  for (unsigned char c : name)
    if (c < 0x21 || c == 0x7F) return false;
  return true;
}

// On false, number may already have been overwritten.
bool parseNumber(std::string_view digits, UINT& number) {
  if (digits.size() != 4) return false;
  number = 0;
  for (char c : digits) {
    int value;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else return false;
    number = number * 16 + static_cast<UINT>(value);
  }
  return number >= kFirstRegisteredMessage;
}

struct Cache {
  std::mutex lock;
  std::map<std::string, UINT> known;
};

Cache& cache() {
  static Cache instance;
  return instance;
}

}  // namespace

std::map<std::string, UINT> parseMessageTable(std::string_view text) {
  std::map<std::string, UINT> table;
  std::set<UINT> used;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The shortest line is four digits, a space and a one-byte name.
    if (line.size() < 6 || line[4] != ' ') continue;
    UINT number = 0;
    const std::string_view name = line.substr(5);
    if (!parseNumber(line.substr(0, 4), number) || !validName(name)) continue;
    std::string key = platform::text::asciiUpper(name);
    // The first line wins, so no number stands for two names.
    if (table.count(key) || used.count(number)) continue;
    table.emplace(std::move(key), number);
    used.insert(number);
  }
  return table;
}

UINT RegisterWindowMessage(std::string_view name) {
  if (!validName(name)) return 0;
  const std::string key = platform::text::asciiUpper(name);
  Cache& known = cache();
  std::lock_guard<std::mutex> guard(known.lock);
  if (auto hit = known.known.find(key); hit != known.known.end()) return hit->second;

  const std::string folder = platform::process::runtimeFolder();
  if (folder.empty()) return 0;
  const std::string path = folder + "/window-messages";
  platform::fs::FileLock fileLock(path + ".lock");
  if (!fileLock.locked()) return 0;
  std::string text;
  // A missing table is an empty one; a table that cannot be read is not replaced.
  if (const platform::fs::Result read = platform::fs::readFile(path, text, kTableCap); !read) {
    if (::access(path.c_str(), F_OK) == 0) return 0;
    text.clear();
  }
  std::map<std::string, UINT> table = parseMessageTable(text);
  UINT number = 0;
  if (auto hit = table.find(key); hit != table.end()) {
    number = hit->second;
  } else {
    UINT next = kFirstRegisteredMessage;
    // Goes one past the highest number and leaves gaps unused: with 0xC005 highest, the next is
    // 0xC006.
    for (const auto& entry : table) next = std::max(next, entry.second + 1);
    if (next > 0xFFFF) return 0;
    char line[16];
    std::snprintf(line, sizeof line, "%04X ", next);
    // Without this, the new entry would run on from an unfinished last line.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += line + std::string(name) + "\n";
    // Saved before the number is cached or returned, so a failed save hands out nothing.
    if (!platform::fs::atomicSave(path, text, platform::fs::intoFolder(platform::fs::readsNothing()))) return 0;
    number = next;
    table.emplace(key, number);
  }
  // Also takes in the names other processes have added.
  known.known = std::move(table);
  return number;
}

}  // namespace platform::ui
