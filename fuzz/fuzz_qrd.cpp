// Older-generation raw receiver files, read by path: the scan pass, then the conversion pass
// into a sink that reads every field it is handed; the record counters and a stored track
// taken from the same bytes go through Save and Load.

#include "Components/Brevin/raw/QrdRead.h"
#include "fuzz/FuzzWorkspace.h"

#include <vector>

namespace {

// Every handler returns a number computed from the record it gets, so the byte reads have a use
// and can't be optimised away. An image whose size exceeds its storage is therefore read to its
// claimed end.
class Touching : public IQrdReadSink {
 public:
  int OnReadHeaderRecord(const NavraC::_HEADER& h) override { return touch(h.head) + static_cast<int>(h.entries.size()); }
  int OnReadSystemRecord(const NavraC::_ssSYSTEM& s) override { return touch(s.head) + static_cast<int>(s.entries.size()); }
  int OnReadAntennaTypeRecord(const NavraC::_ANTENNA_TYPE& a) override {
    return touch(a.head) + static_cast<int>(a.entriesA.size() + a.entriesB.size());
  }
  int OnReadDateTimeInitPosRecord(const NavraC::_DATE_TIME_INITPOS& r, CQrdTrack* track) override {
    // The track pointer may be null and then adds 0.
    return touch(r) + (track ? static_cast<int>(track->GetSize()) : 0);
  }
  int OnReadPointRecord(const NavraC::_POINT& p) override { return touch(p); }
  int OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& o) override {
    fuzz::require(o.count() <= NavraC::kMaxChannels, "at most 24 channels");
    return touch(o);
  }
  int OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP& o) override {
    fuzz::require(o.count() <= NavraC::kMaxChannels, "at most 24 channels");
    return touch(o);
  }
  int OnReadEventDescrRecord(const NavraC::_EVENT_DESCR& d) override { return static_cast<int>(d.descriptions.size()); }
  int OnReadHiddenPointRecord(const NavraC::_HIDDEN_POINT& r) override { return touch(r); }

 private:
  static int touch(const QrdImage& image) {
    // The sum is unsigned because it may wrap on a large image, which would be undefined for a
    // signed int; bytes 200 and 100 give 300.
    unsigned sum = 0;
    for (std::size_t i = 0; i < image.size(); ++i) sum += image.u8(i);
    return static_cast<int>(sum);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.o21", data, size);
  Touching sink;
  CQrdRead reader(&sink, 1);
  reader.SetScanInfo(kScanAll);
  // The results of both passes are dropped, so a file the scan refuses still goes through the
  // conversion pass on the same reader.
  reader.Scan(path.c_str());
  reader.CloseScan();
  reader.Read(path.c_str());
  // Save takes no length, so the buffer must be sized by GetSize beforehand.
  std::vector<unsigned char> counters(reader.GetSize());
  reader.Save(counters.data());
  CQrdRead restored(nullptr, 1);
  fuzz::require(restored.Load(counters.data(), counters.size()) == 1, "saved counters load back");
  // Arbitrary bytes may be refused as counters, so this result goes unchecked; the load runs over
  // the counters already restored.
  restored.Load(data, size);

  CQrdTrack track;
  if (track.Load(data, size)) {
    std::vector<unsigned char> image(track.GetSize());
    track.Save(image.data());
    CQrdTrack again;
    // Only the sizes are compared here, not the bytes of the two tracks.
    fuzz::require(again.Load(image.data(), image.size()) == 1 && again.GetSize() == track.GetSize(),
                  "a loaded track saves and loads back");
  }
  return 0;
}
