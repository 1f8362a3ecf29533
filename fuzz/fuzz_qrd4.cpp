// Newer-generation raw receiver files, read by path: the dataset information, the scan pass,
// then the conversion pass into a sink that reads every field it is handed; the record
// counters go through Save and Load.

#include "Components/Brevin/raw/Qrd4Read.h"
#include "fuzz/FuzzWorkspace.h"

#include <vector>

namespace {

class Touching : public IQrd4ReadSink {
 public:
  int OnReadHeaderRecord(const NavraG::_HEADER& h) override {
    // The limit is checked on the text's length; the sum below covers only the head image.
    fuzz::require(h.text.size() <= 63, "header text of at most 63 characters");
    return touch(h.head);
  }
  int OnReadAntennaTypeRecord(const NavraG::_ANTENNA_TYPE& a, CQrdTrack*) override {
    return touch(a.head) + static_cast<int>(a.entries.size());
  }
  int OnReadPointRecord(const NavraG::_POINT& p, CQrdTrack* track) override {
    // The track is only tested for null and adds 1 when present; its contents are not read.
    return touch(p) + static_cast<int>(p.entries.size()) + (track ? 1 : 0);
  }
  int OnReadObservationRecord(const NavraG::_OBSERVATION& o) override {
    // The channel count is checked before the image is summed, so a count above the limit stops
    // the run at this message.
    fuzz::require(o.count() <= NavraG::_OBSERVATION::kChannels, "at most 54 channels");
    return touch(o);
  }
  int OnReadExternalSensorDataRecord(const NavraG::_EXT_SEN_DATA& r) override { return touch(r); }
  int OnReadGlonassEphemerisRecord(const NavraG::_GLONASS_EPHEMERIS& r) override { return touch(r); }
  int OnReadIntervalRecord(const NavraG::_INTERVAL& r) override { return touch(r); }
  int OnReadEventDescrRecord(const NavraG::_EVENT_DESCR& d) override { return static_cast<int>(d.descriptions.size()); }

 private:
  static int touch(const QrdImage& image) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < image.size(); ++i) sum += image.u8(i);
    return static_cast<int>(sum);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.m21", data, size);
  NavraG::_DATASET_INFO info;
  // This static call needs no reader, and its result is dropped: the passes below run whether or
  // not the information could be read.
  CQrd4Read::GetDatasetInfo(path.c_str(), info);
  Touching sink;
  CQrd4Read reader(&sink, 1);
  reader.SetScanInfo(kScanAll);
  reader.Scan(path.c_str());
  reader.CloseScan();
  reader.Read(path.c_str());
  // This must hold however Scan and Read ended, since their results are not looked at; a pass that
  // gives up early has to reset the position too.
  fuzz::require(reader.GetFilePosition() == 0, "no mapping left after a pass");
  std::vector<unsigned char> counters(reader.GetSize());
  // Save gets only a pointer, so the buffer's length has to come from GetSize on this same reader.
  reader.Save(counters.data());
  CQrd4Read restored(nullptr, 1);
  // The null sink is enough here, as this reader only loads counters and never runs a pass.
  fuzz::require(restored.Load(counters.data(), counters.size()) == 1, "saved counters load back");
  restored.Load(data, size);
  return 0;
}
