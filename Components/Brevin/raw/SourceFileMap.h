#pragma once
// The source files of a conversion, ordered by their start time (GPS week in the high 32 bits
// of the key, milliseconds of the week in the low ones), with its little-endian stored form.

#include "Components/Basics/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>

class CSourceFileMap {
 public:
  using Map = std::map<std::uint64_t, CString>;
  using const_iterator = Map::const_iterator;

  // Keys the file by its first observation epoch, by the time its name gives only when its
  // content has none. The path is kept as given. 0 (nothing added) for an empty path, a file
  // of neither raw generation, no start time, or a start time already taken.
  int Add(const CString& path);
  // Inserts one entry; 0 when the key is taken.
  int Insert(std::uint64_t key, const CString& path);

  int Save(unsigned char* buffer) const;
  // Reads a stored form from the length bytes that remain at buffer and inserts its entries;
  // consumed (when given) gets the bytes it took. 0 for a null buffer and for a form that does
  // not fit (short, keys out of order, a path without its terminator); the map is then unchanged.
  int Load(const unsigned char* buffer, std::size_t length, std::size_t* consumed = nullptr);
  std::uint32_t GetSize() const;

  // Walks this map and other in step up to the first entry that differs; otherIsPrefix := 1
  // when other ran out first (or is empty: then the result is this map's first entry, flag 0).
  const_iterator FindFirstDifference(const CSourceFileMap& other, int& otherIsPrefix) const;

  const_iterator begin() const { return files_.begin(); }
  const_iterator end() const { return files_.end(); }
  std::size_t size() const { return files_.size(); }
  bool empty() const { return files_.empty(); }
  void clear() { files_.clear(); }

  static std::uint64_t MakeKey(std::uint32_t week, std::uint32_t ms) {
    return (static_cast<std::uint64_t>(week) << 32) | ms;
  }

 private:
  Map files_;
};
