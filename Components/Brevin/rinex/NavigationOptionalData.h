/*
 * Gives readers a getter-only interface and the owner a class that adds setters, a reset and a
 * byte image. Each group of values can be missing on its own, which its getter reports as E_FAIL.
 * The image is written field by field, so its size is independent of how the compiler lays out the
 * object.
 */
#pragma once
// Ionosphere and UTC parameters and leap seconds of a navigation header, stored as a fixed
// 92-byte image in the conversion state file.

#include "Components/Brevin/rinex/StatusCodes.h"

#include <array>
#include <cstdint>

class INavigationOptionalData {
 public:
  virtual ~INavigationOptionalData() = default;
  virtual HRESULT get_IonAlpha(double* a0, double* a1, double* a2, double* a3) = 0;
  virtual HRESULT get_IonBeta(double* b0, double* b1, double* b2, double* b3) = 0;
  virtual HRESULT get_DeltaUtc(double* a0, double* a1, std::int32_t* t, std::int32_t* w) = 0;
  virtual HRESULT get_LeapSeconds(std::int32_t* leapSeconds) = 0;
};

class CNavigationOptionalData : public INavigationOptionalData {
 public:
  // Ten doubles and three 32-bit integers: 10 * 8 + 3 * 4 = 92. A new field changes this number
  // and the offsets in Save and Load.
  static constexpr std::uint32_t kImageSize = 92;

  CNavigationOptionalData();
  CNavigationOptionalData(const CNavigationOptionalData&) = default;
  CNavigationOptionalData& operator=(const CNavigationOptionalData&) = default;
  ~CNavigationOptionalData() override = default;

  HRESULT get_IonAlpha(double* a0, double* a1, double* a2, double* a3) override;
  HRESULT get_IonBeta(double* b0, double* b1, double* b2, double* b3) override;
  HRESULT get_DeltaUtc(double* a0, double* a1, std::int32_t* t, std::int32_t* w) override;
  HRESULT get_LeapSeconds(std::int32_t* leapSeconds) override;

  HRESULT put_IonAlpha(double a0, double a1, double a2, double a3);
  HRESULT put_IonBeta(double b0, double b1, double b2, double b3);
  HRESULT put_DeltaUtc(double a0, double a1, std::int32_t t, std::int32_t w);
  HRESULT put_LeapSeconds(std::int32_t leapSeconds);
  void Clear();

  std::uint32_t GetSize() const { return kImageSize; }
  // Save and Load return 1 on success and 0 for a null buffer, the reverse of HRESULT, where S_OK
  // is 0.
  int Save(unsigned char* buffer) const;
  int Load(const unsigned char* buffer);

 private:
  std::array<double, 4> ionAlpha_{};
  std::array<double, 4> ionBeta_{};
  double a0_ = 0.0;
  double a1_ = 0.0;
  // A value of -1 here or in w_ makes get_DeltaUtc fail.
  std::int32_t t_ = -1;
  std::int32_t w_ = -1;
  std::int32_t leapSeconds_ = -1;
};
