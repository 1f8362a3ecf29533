#pragma once
// The beep of the library: refused input and impossible editing commands sound it and
// report nothing else (what MessageBeep did). Every beep goes through one port: the
// default rings the display's bell; tests put a recorder in its place and read it.

#include "Nvx/Dll/NvxResource.h"

#include <vector>

// The sound type of MessageBeep that the library's controls use: the simple beep.
inline constexpr UINT kNvxSimpleBeep = 0xFFFFFFFFu;

// Where beeps go.
class INvxBeepPort {
 public:
  virtual void Beep(UINT type) = 0;

 protected:
  ~INvxBeepPort() = default;
};

// Sounds a beep of that type through the current port.
NVX_API void NvxMessageBeep(UINT type = kNvxSimpleBeep);

// Makes port the current one (null: the default, the display's bell) and answers the
// previous one (null when it was the default).
NVX_API INvxBeepPort* NvxSetBeepPort(INvxBeepPort* port);

// While it lives, the beeps of the process are recorded here instead of sounding; the
// previous port comes back when it ends. Recorders nest.
class NVX_API CNvxBeepRecorder final : public INvxBeepPort {
 public:
  CNvxBeepRecorder();
  ~CNvxBeepRecorder();
  CNvxBeepRecorder(const CNvxBeepRecorder&) = delete;
  CNvxBeepRecorder& operator=(const CNvxBeepRecorder&) = delete;

  void Beep(UINT type) override;
  // How many beeps sounded since construction or the last Clear.
  int Count() const { return static_cast<int>(m_types.size()); }
  const std::vector<UINT>& Types() const { return m_types; }
  void Clear() { m_types.clear(); }

 private:
  INvxBeepPort* m_previous;
  std::vector<UINT> m_types;
};
