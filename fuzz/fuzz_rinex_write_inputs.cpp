// The two outside files the RINEX writer reads: a body kept by an earlier, unfinished run,
// which a continued conversion cuts back to its last whole record and continues, and a
// comment file copied into the header. The input is both; the target written from them
// must hold only whole lines.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Navigation.h"
#include "Components/Brevin/rinex/RinexComment.h"
#include "Components/Brevin/rinex/RinexCommentContainer.h"
#include "Components/Brevin/rinex/RinexWrite.h"
#include "fuzz/FuzzWorkspace.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A source of one satellite's ephemeris with constant values, so differences between two runs'
// targets come from the input bytes and not from the record. Each getter stores its value through
// give and reports S_OK.
class OneEphemeris : public INavigation {
 public:
  HRESULT get_Prn(std::int32_t* v) override { return give(v, 5); }
  // 439200 seconds are 5 * 86400 + 7200, which is 02:00 on the sixth day of the GPS week. In week
  // 2138 that is day 001 of year 21, in step with the name fuzz0010.21 used below.
  HRESULT get_Toe(std::uint32_t* v) override { return give(v, 439200u); }
  HRESULT get_SecondTime(std::uint32_t* v) override { return give(v, 439200u); }
  HRESULT get_SvAccuracy(double* v) override { return give(v, 2.0); }
  HRESULT get_SvHealth(std::int32_t* v) override { return give(v, 0); }
  HRESULT get_GpsWeek(std::int32_t* v) override { return give(v, 2138); }
  HRESULT get_CodesOnL2(std::int32_t* v) override { return give(v, 1); }
  HRESULT get_L2PDataFlag(std::int32_t* v) override { return give(v, 0); }
  HRESULT get_Iodc(std::int32_t* v) override { return give(v, 93); }
  // Equal to the Iodc above, as GPS has the Iode repeat the low eight bits of the Iodc.
  HRESULT get_Iode(std::int32_t* v) override { return give(v, 93); }
  HRESULT get_Tgd(double* v) override { return give(v, -1.1e-08); }
  HRESULT get_M0(double* v) override { return give(v, 1.2); }
  HRESULT get_DeltaN(double* v) override { return give(v, 4.5e-09); }
  HRESULT get_Eccentricity(double* v) override { return give(v, 0.01); }
  HRESULT get_SqrtA(double* v) override { return give(v, 5153.6); }
  HRESULT get_Omega0(double* v) override { return give(v, -2.1); }
  HRESULT get_I0(double* v) override { return give(v, 0.97); }
  HRESULT get_Omega(double* v) override { return give(v, 1.5); }
  HRESULT get_OmegaDot(double* v) override { return give(v, -8.1e-09); }
  HRESULT get_Idot(double* v) override { return give(v, 1.2e-10); }
  HRESULT get_Cuc(double* v) override { return give(v, -3.5e-06); }
  HRESULT get_Cus(double* v) override { return give(v, 7.25e-06); }
  HRESULT get_Crc(double* v) override { return give(v, 245.5); }
  HRESULT get_Crs(double* v) override { return give(v, -62.125); }
  HRESULT get_Cic(double* v) override { return give(v, 1.3e-08); }
  HRESULT get_Cis(double* v) override { return give(v, -9.6e-08); }
  HRESULT get_ClockBias(double* v) override { return give(v, -1.2e-04); }
  HRESULT get_ClockDrift(double* v) override { return give(v, -3.1e-12); }
  HRESULT get_ClockDriftRate(double* v) override { return give(v, 0.0); }

 private:
  // T follows from the getter's pointer, so one helper serves signed, unsigned and double values:
  // give(v, 5) stores a std::int32_t. The pointer must be valid, as it is written without a test.
  template <typename T, typename V>
  static HRESULT give(T* out, V value) {
    *out = static_cast<T>(value);
    return S_OK;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& work = fuzz::workFolder();
  const std::string temporary = work + "/tmp/";
  const std::string target = work + "/out/";
  // Clearing the folder keeps a target left by an earlier input from being read as the result of
  // this one.
  std::filesystem::remove_all(target);
  std::filesystem::create_directories(target);
  // The kept body has to be in place before Start. Its name is the base name given to Start, then
  // "n" for navigation and ".rtp", in the temporary folder.
  fuzz::writeInput("tmp/fuzz0010.21n.rtp", data, size);
  const std::string commentFile = fuzz::writeInput("comment.txt", data, size);

  CRinexComment comment;
  comment.AddFile(commentFile.c_str());
  CRinexCommentContainer comments;
  // The comment is attached to the navigation target, the one kind written here. Both objects are
  // handed over by address and stay in scope until after End.
  comments.SetComment(TargetNavigation, &comment);
  CRinexWrite writer;
  if (writer.Start(temporary.c_str(), target.c_str(), "fuzz0010.21", 0, &comments, nullptr) != S_OK) return 0;
  OneEphemeris ephemeris;
  // The record is written before the header is supplied, and End comes after both. The target is
  // read only once End has returned S_OK.
  writer.WriteNavigation(&ephemeris);
  CRinexHeader header;
  header.put_MarkerName("FUZZ");
  writer.WriteNavigationHeader(&header, nullptr);
  CConvertedFiles produced;
  if (writer.End(&produced, 1) != S_OK) return 0;
  // Binary mode keeps the CR LF pairs as they are on disk, which the check below depends on.
  std::ifstream written(target + "fuzz0010.21n", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
  std::size_t start = 0;
  // Each pass jumps past one CR LF. "AB\r\n" moves start from 0 to 4, the size, and ends the loop;
  // with "AB\r\nC" the search from 4 finds nothing and the check fails. An empty text passes.
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    fuzz::require(end != std::string::npos, "every line of the target ends with CR LF");
    start = end + 2;
  }
  return 0;
}
