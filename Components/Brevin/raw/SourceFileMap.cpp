/*
 * Collects source files in a map sorted by start time, stores it as bytes and compares two such
 * maps. Add derives the key from the file and passes it to Insert, which keeps one file per start
 * time. GetSize, Save and Load share one layout: a 32-bit count, then for each entry the key's low
 * and high halves and the zero-terminated path. A change to that layout has to be made in all
 * three.
 */
#include "Components/Brevin/raw/SourceFileMap.h"

#include "Components/Basics/LittleEndian.h"
#include "Components/Brevin/raw/ConverterUtil.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace le = basics::le;

namespace {

constexpr std::size_t kEntryFixedBytes = 9;  // the key and the path's terminator

// The first observation epoch of the file's content, else the time its name gives.
bool startTimeOf(const CString& path, CGPSTime& time) {
  // When the first attempt fails, the break leads to the approximate time below; a file of neither
  // type returns at once without that second attempt.
  switch (CConverterUtil::GetQrdTypeByFileName(path)) {
    case QrdTypeOlder:
      if (CConverterUtil::QrdFileName2StartTime(path, time)) return true;
      break;
    case QrdTypeNewer:
      if (CConverterUtil::Qrd4FileName2StartTime(path, time)) return true;
      break;
    default:
      return false;
  }
  return CConverterUtil::GetApproximateQrdStartTime(path, time) != 0;
}

}  // namespace

int CSourceFileMap::Add(const CString& path) {
  if (path.empty()) return 0;
  CGPSTime time;
  if (!startTimeOf(path, time)) return 0;
  int week = 0;
  double seconds = 0;
  time.GetAsGpsTime(week, seconds);
  if (week <= 0) return 0;
  // The time came from whole milliseconds: round, so that 0.001 s does not become 0 ms.
  const auto ms = static_cast<std::uint32_t>(std::llround(seconds * 1000.0));
  return Insert(MakeKey(static_cast<std::uint32_t>(week), ms), path);
}

// A taken key keeps its first path; the new one is dropped.
int CSourceFileMap::Insert(std::uint64_t key, const CString& path) {
  return files_.emplace(key, path).second ? 1 : 0;
}

// The buffer must hold GetSize() bytes, as no length is passed to check against. One entry with a
// five-character path takes 4 + 9 + 5 = 18 bytes.
int CSourceFileMap::Save(unsigned char* buffer) const {
  if (!buffer) return 0;
  le::putU32(buffer, static_cast<std::uint32_t>(files_.size()));
  unsigned char* at = buffer + 4;
  for (const auto& [key, path] : files_) {
    le::putU32(at, static_cast<std::uint32_t>(key));
    le::putU32(at + 4, static_cast<std::uint32_t>(key >> 32));
    std::memcpy(at + 8, path.c_str(), path.size() + 1);
    at += kEntryFixedBytes + path.size();
  }
  return 1;
}

int CSourceFileMap::Load(const unsigned char* buffer, std::size_t length, std::size_t* consumed) {
  if (!buffer || length < 4) return 0;
  const std::uint32_t count = le::getU32(buffer);
  // Each entry takes at least its fixed bytes, so a count the bytes cannot hold is refused
  // before anything is reserved.
  if (count > (length - 4) / kEntryFixedBytes) return 0;
  std::vector<std::pair<std::uint64_t, CString>> entries;
  entries.reserve(count);
  std::size_t at = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    // This cannot wrap around: at never passes length, because each path's terminator was found
    // inside the buffer.
    if (length - at < kEntryFixedBytes) return 0;
    const std::uint64_t key =
        le::getU32(buffer + at) | (static_cast<std::uint64_t>(le::getU32(buffer + at + 4)) << 32);
    const auto* text = reinterpret_cast<const char*>(buffer + at + 8);
    const void* end = std::memchr(text, 0, length - at - 8);
    if (!end) return 0;
    // Keys must rise strictly, so a repeated key is refused as well as a misplaced one.
    if (!entries.empty() && key <= entries.back().first) return 0;
    const std::size_t pathLength = static_cast<const char*>(end) - text;
    entries.emplace_back(key, CString(text, pathLength));
    at += kEntryFixedBytes + pathLength;
  }
  // Reached only when the whole form has been read, which is why a refused form changes nothing.
  // Entries already in the map stay, and win over a loaded one with the same key.
  for (auto& entry : entries) files_.insert(std::move(entry));
  if (consumed) *consumed = at;
  return 1;
}

std::uint32_t CSourceFileMap::GetSize() const {
  std::uint32_t size = 4;
  for (const auto& entry : files_) size += static_cast<std::uint32_t>(kEntryFixedBytes + entry.second.size());
  return size;
}

CSourceFileMap::const_iterator CSourceFileMap::FindFirstDifference(const CSourceFileMap& other,
                                                                   int& otherIsPrefix) const {
  otherIsPrefix = 0;
  if (other.empty()) return files_.begin();
  auto mine = files_.begin();
  auto theirs = other.files_.begin();
  while (mine != files_.end() && theirs != other.files_.end() && mine->first == theirs->first &&
         mine->second == theirs->second) {
    ++mine;
    ++theirs;
  }
  // Equal maps also give 1, with the result at end(); a caller that needs an added file must test
  // for that too.
  otherIsPrefix = theirs == other.files_.end() ? 1 : 0;
  return mine;
}
