#pragma once
// The id of a stored code list: the reflected CRC-32 (IEEE 802.3, register inverted before
// and after) chained over the bytes of its name, its file path and its creation date.

#include <cstddef>
#include <cstdint>
#include <string>

// The CRC of n bytes continued from seed (0 starts a new one).
std::uint32_t KdrCrc32(std::uint32_t seed, const void* bytes, std::size_t n);

// The name and the path are code page 936 bytes (the path as its text reads); the date is the
// double's 8 bytes, least significant first. Entries written by earlier versions carry it.
std::uint32_t MakeCodelistKey(const std::string& name, const std::string& path, double date);

// The id of a list stored now: as MakeCodelistKey, but over the name, a zero byte and the
// file's disk bytes. A name holds no zero byte, so this never reads the bytes an earlier id
// was made of.
std::uint32_t MakeCodelistFileKey(const std::string& name, const std::string& diskPath, double date);
