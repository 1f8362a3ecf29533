#pragma once
// Reads an RTK auxiliary file back: marker number, position offset, and the corrections
// of the 32 GPS satellites for a requested epoch. Requests come in non-decreasing time
// order; times are matched exactly and an epoch missing from the file gives NaN and -1.

#include "Components/Basics/GPSTime.h"
#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/qc/TextLineStream.h"

#include <cstdint>
#include <memory>
#include <vector>

class IRTKAuxReader {
 public:
  IRTKAuxReader() = default;
  IRTKAuxReader(const IRTKAuxReader&) = default;
  IRTKAuxReader& operator=(const IRTKAuxReader&) = default;
  virtual ~IRTKAuxReader() = default;
  virtual bool Open(const CString& path) = 0;
  virtual bool Close() = 0;
  virtual bool GetCorrectionForTime(const CGPSTime& time, double* corrections, std::int32_t* integers,
                                    std::int32_t count) = 0;
  virtual bool GetNextCorrection(float& time, double* corrections, std::int32_t* integers, std::int32_t count) = 0;
  virtual bool GetPosition(double& latitude, double& longitude, double& height) = 0;
  virtual bool GetMarkerName(std::int32_t& marker) = 0;
};

class CAuxFileReader : public IRTKAuxReader {
 public:
  static constexpr std::int32_t kSatellites = 32;

  CAuxFileReader();
  // A copy takes every value but no stream: one stream never has two owners.
  CAuxFileReader(const CAuxFileReader& other);
  CAuxFileReader& operator=(const CAuxFileReader& other);
  ~CAuxFileReader() override;

  // Reads the header up to the column titles; a stream open before is closed.
  bool Open(const CString& path) override;
  bool Close() override;
  // Fills count values (at most 32 from the file); false with NaN and -1 when the file holds
  // no line for the time.
  bool GetCorrectionForTime(const CGPSTime& time, double* corrections, std::int32_t* integers,
                            std::int32_t count) override;
  bool GetNextCorrection(float& time, double* corrections, std::int32_t* integers, std::int32_t count) override;
  bool GetPosition(double& latitude, double& longitude, double& height) override;
  bool GetMarkerName(std::int32_t& marker) override;

 private:
  static void Split(const CString& text, const CString& separator, std::vector<CString>& tokens, bool keepEmpty);
  static void GetDummyCorrections(double* corrections, std::int32_t* integers, std::int32_t count);
  bool ReadCorrectionsFromString(double* corrections, std::int32_t* integers, std::int32_t count);
  bool ReadHeaderValue(double& value);

  std::unique_ptr<qc::CTextLineStream> stream_;
  CString path_;
  CString line_;
  double time_ = 0.0;
  double longitude_ = 0.0;
  double latitude_ = 0.0;
  double height_ = 0.0;
  std::int32_t marker_ = 1000;
  double corrections_[kSatellites];
  std::int32_t integers_[kSatellites] = {};
};
