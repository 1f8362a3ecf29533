// Port slots: the selected slot, the instrument on each slot and the port name of each slot.

#include "platform/serial/PortName.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "settings/UlmIni.h"

#include <algorithm>

namespace {

const std::string kPortNameKey = "Portname";
// The default that ends the list of mapped instruments; a value reading "xxx" ends it too.
const std::string kEndOfMap = "xxx";
constexpr unsigned kMappedSeriesSlots = 255;

// Builds slot keys: numbered("COM", 3) is "COM3", the key holding the instrument on slot 3,
// whatever COM port that slot stands for.
std::string numbered(const std::string& key, unsigned n) { return key + platform::text::crtFormat("%u", n); }

}  // namespace

int CUlmIni::GetSelectedPort(unsigned& slot) {
  if (!Initialize()) return 0;
  return getProfileInt(COM_SECTION, SELECTKEY, slot);
}

int CUlmIni::SelectPort(unsigned slot) {
  if (!Initialize()) return 0;
  return setProfileInt(COM_SECTION, SELECTKEY, slot);
}

// With Selected=2, COM2=X and Portname2=COM7 the answer is port 7 and instrument X. The port is
// written only on success, while the instrument may already have changed when 0 is answered.
int CUlmIni::GetSelectedPortInstrument(unsigned& port, std::string& instrument) {
  if (!Initialize()) return 0;
  unsigned slot = 0;
  if (!getProfileInt(COM_SECTION, SELECTKEY, slot)) return 0;
  if (!getProfileString(COM_SECTION, numbered(COMKEY, slot), EMPTYSTR, instrument)) return 0;
  std::string portName;
  if (!getProfileString(COM_SECTION, numbered(kPortNameKey, slot), EMPTYSTR, portName))
    port = slot;
  else if (platform::text::equalsNoCase(std::string_view(portName).substr(0, 3), "COM"))
    // Every digit counts: the settings page lists ports up to COM255.
    port = platform::serial::comNumber(portName);
  else
    // Another kind of port is no serial port to talk to: the caller's port stays as it was.
    return 0;
  return 1;
}

// The instrument is input and output at once: "COM7" with Portname2=COM7 reads the key COM2 and
// ignores the slot passed in. Callers that mean the slot must pass an empty text.
int CUlmIni::GetInstrument(unsigned slot, std::string& instrument) {
  if (!Initialize()) return 0;
  if (!instrument.empty()) slot = static_cast<unsigned>(SearchForPort(instrument));
  // Slots count from 1; 0 is also how SearchForPort says that no slot has the name.
  if (slot == 0) return 0;
  return getProfileString(COM_SECTION, numbered(COMKEY, slot), EMPTYSTR, instrument);
}

int CUlmIni::StorePortInstrument(unsigned slot, const std::string& instrument) {
  if (!Initialize()) return 0;
  return setProfileString(COM_SECTION, numbered(COMKEY, slot), instrument);
}

int CUlmIni::StorePortInstrument(const std::string& portName, const std::string& instrument) {
  if (!Initialize()) return 0;
  const int slot = SearchForPort(portName);
  if (slot == 0) return 0;
  return StorePortInstrument(static_cast<unsigned>(slot), instrument);
}

// Walks Portname1, Portname2 and so on, and stops at the first missing or empty one, so port names
// must be numbered without gaps to be found. The comparison is exact, including case.
int CUlmIni::SearchForPort(const std::string& portName) {
  std::string name;
  for (unsigned n = 1; getProfileString(COM_SECTION, numbered(kPortNameKey, n), EMPTYSTR, name); ++n)
    if (name == portName) return static_cast<int>(n);
  return 0;
}

// A missing or empty slot reads as the end mark. With A on slot 1, nothing on slot 2 and B on slot
// 3, only A is listed.
int CUlmIni::GetMappedInstruments(std::vector<std::string>& instruments) {
  if (!Initialize()) return 0;
  std::string instrument;
  for (unsigned n = 1; getProfileString(COM_SECTION, numbered(COMKEY, n), kEndOfMap, instrument) &&
                       instrument != kEndOfMap;
       ++n)
    instruments.push_back(instrument);
  return 1;
}

// Unlike GetMappedInstruments this keeps positions: item n-1 belongs to slot n, and a slot without
// an instrument gives an empty text instead of ending the list. A successful call appends 255
// items.
int CUlmIni::GetMappedSeries(std::vector<std::string>& series) {
  if (!Initialize()) return 0;
  for (unsigned n = 1; n <= kMappedSeriesSlots; ++n) {
    std::string instrument;
    getProfileString(COM_SECTION, numbered(COMKEY, n), kEndOfMap, instrument);
    series.push_back(instrument == kEndOfMap ? EMPTYSTR : instrument);
  }
  return 1;
}

int CUlmIni::IsMapped(const char* instrument) {
  if (instrument == nullptr || !Initialize()) return 0;
  std::vector<std::string> mapped;
  GetMappedInstruments(mapped);
  return std::find(mapped.begin(), mapped.end(), instrument) != mapped.end();
}
