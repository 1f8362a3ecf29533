/*
 * Holds an epoch as a fixed table indexed by satellite number. A writer obtains channels through
 * GetChannelByPrn and fills them in place; a reader sees only IObservation and walks the slots in
 * use. Channel pointers from either path point into the object itself, so they must not outlive
 * it.
 */
#pragma once
// One observation epoch: its time, epoch flag and a channel slot for each satellite 1 to 32,
// enumerated in ascending satellite number.

#include "Components/Brevin/rinex/ObsChannel.h"
#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <array>
#include <cstdint>

class IObservation {
 public:
  virtual ~IObservation() = default;
  virtual HRESULT get_Time(std::uint32_t* week, std::uint32_t* milliseconds) = 0;
  virtual HRESULT get_EpochFlag(EpochFlagType* flag) = 0;
  virtual HRESULT get_ChannelCount(std::int32_t* count) = 0;
  virtual HRESULT ResetChannelEnum() = 0;
  virtual HRESULT GetNextChannel(IObsChannel** channel) = 0;
};

class CObservation : public IObservation {
 public:
  CObservation();
  CObservation(const CObservation&) = default;
  CObservation& operator=(const CObservation&) = default;
  ~CObservation() override = default;

  HRESULT get_Time(std::uint32_t* week, std::uint32_t* milliseconds) override;
  HRESULT get_EpochFlag(EpochFlagType* flag) override;
  HRESULT get_ChannelCount(std::int32_t* count) override;
  HRESULT ResetChannelEnum() override;
  HRESULT GetNextChannel(IObsChannel** channel) override;

  HRESULT put_Time(std::uint32_t week, std::uint32_t milliseconds);
  HRESULT put_EpochFlag(EpochFlagType flag);
  // Marks the satellite's slot in use and lends its channel for filling.
  HRESULT GetChannelByPrn(std::int32_t prn, CObsChannel** channel) {
    if (!channel) return E_POINTER;
    if (prn < 1 || prn > kMaxSatellite) return E_INVALIDARG;
    // Asking again for the same satellite returns the same channel with its values and does not
    // raise the count.
    if (!slots_[prn].inUse) {
      // Only the mark and the count change here; the channel's own number is set through
      // put_PrnNumber. The slot counts as in use even if no value is ever put.
      slots_[prn].inUse = 1;
      ++channelCount_;
    }
    *channel = &slots_[prn].channel;
    return S_OK;
  }
  void Clear();

 private:
  struct Slot {
    std::int32_t inUse = 0;
    CObsChannel channel;
  };
  // One slot more than there are satellites, so the number is the index without subtracting 1;
  // slot 0 stays unused.
  std::array<Slot, kMaxSatellite + 1> slots_{};
  std::int32_t channelCount_ = 0;
  // Next slot to look at, copied along with the object, so a copy continues from the same place.
  std::int32_t enumPosition_ = 0;
  std::uint32_t week_ = 0;
  std::uint32_t milliseconds_ = 0;
  EpochFlagType flag_ = EpochOk;
};
