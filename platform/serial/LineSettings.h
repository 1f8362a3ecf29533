#pragma once
// What a call site sets on a port, in the terms of the Windows DCB and COMMTIMEOUTS records
// the suite's serial code was written against.

#include <cstdint>

namespace platform::serial {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OnePointFive, Two };

struct LineSettings {
  std::uint32_t baudRate = 9600;
  int dataBits = 8;
  Parity parity = Parity::None;
  StopBits stopBits = StopBits::One;
  // XON/XOFF on input only: the port sends XOFF when its input queue fills (the DCB's fInX).
  bool inputXonXoff = false;
  // Bytes with a parity error are not passed on as good data (the DCB's fParity).
  bool checkParity = false;
};

inline constexpr std::uint32_t kMaxDword = 0xFFFFFFFFu;

// All in milliseconds, as COMMTIMEOUTS:
//  - all zero: a read waits until every byte asked for arrived; a write until all is written;
//  - readInterval = kMaxDword with both read totals 0: a read returns at once with what is
//    waiting;
//  - readInterval and readTotalMultiplier = kMaxDword, 0 < readTotalConstant < kMaxDword: a
//    read returns as soon as one byte is there, or after the constant with nothing;
//  - otherwise a read ends after readTotalMultiplier x bytes + readTotalConstant (when either
//    is set) or when readInterval (when set) passes between two bytes after the first; a
//    write ends after writeTotalMultiplier x bytes + writeTotalConstant (when either is set).
struct Timeouts {
  std::uint32_t readInterval = 0;
  std::uint32_t readTotalMultiplier = 0;
  std::uint32_t readTotalConstant = 0;
  std::uint32_t writeTotalMultiplier = 0;
  std::uint32_t writeTotalConstant = 0;
};

}  // namespace platform::serial
