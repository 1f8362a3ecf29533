#pragma once
// What the tests of the serial link and of Fenlo's windows on the simulator share: the
// settings store started afresh for each case's own ulm.ini, and a test clock that lets the
// instrument's thread run at every wait.

#include "platform/process/Clock.h"
#include "settings/UlmIni.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace upload::testing {

// The store keeps its file's path and lists for the life of the process.
class UlmIniReset : public CUlmIni {
 public:
  static void reset() {
    m_bInit = 0;
    m_csPath.clear();
    m_arrClasses.clear();
    m_arrInstruments.clear();
    m_arrGroups.clear();
  }
};

// Virtual time as ManualClock's, with a little real time at each wait, so that a loaded
// machine answers within the virtual time-outs as an idle one does.
// A test whose other thread must act while the program waits (a hand pressing Cancel) keeps
// real pace instead: each virtual millisecond waited is a real one, so a loaded machine's late
// hand still comes within the wait.
class PatientClock : public platform::process::ManualClock {
 public:
  void keepRealPace() { realPace_ = true; }

  void sleepMs(std::uint32_t ms) override {
    ManualClock::sleepMs(ms);
    if (realPace_) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else std::this_thread::sleep_for(std::chrono::microseconds(std::min<std::uint32_t>(ms, 50) * 100));
  }

 private:
  std::atomic<bool> realPace_{false};
};

}  // namespace upload::testing
