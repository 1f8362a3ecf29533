/*
 * Fills and walks the satellite slots of one epoch. Enumeration keeps its position in the object,
 * so two walks over the same epoch disturb each other, and a new walk starts with
 * ResetChannelEnum.
 */
#include "Components/Brevin/rinex/Observation.h"

CObservation::CObservation() { Clear(); }

HRESULT CObservation::get_Time(std::uint32_t* week, std::uint32_t* milliseconds) {
  if (!week || !milliseconds) return E_POINTER;
  *week = week_;
  *milliseconds = milliseconds_;
  return S_OK;
}

HRESULT CObservation::get_EpochFlag(EpochFlagType* flag) {
  if (!flag) return E_POINTER;
  *flag = flag_;
  return S_OK;
}

HRESULT CObservation::get_ChannelCount(std::int32_t* count) {
  if (!count) return E_POINTER;
  *count = channelCount_;
  return S_OK;
}

HRESULT CObservation::ResetChannelEnum() {
  enumPosition_ = 0;
  return S_OK;
}

HRESULT CObservation::GetNextChannel(IObsChannel** channel) {
  if (!channel) return E_POINTER;
  *channel = nullptr;
  // Position 0 is passed over, since GetChannelByPrn never marks that slot. With slots 3 and 7 in
  // use, successive calls give 3, 7, then E_FAIL with a null channel.
  for (; enumPosition_ <= kMaxSatellite; ++enumPosition_) {
    Slot& slot = slots_[enumPosition_];
    if (slot.inUse) {
      *channel = &slot.channel;
      // Steps past the slot before returning; otherwise the next call would find it again.
      ++enumPosition_;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT CObservation::put_Time(std::uint32_t week, std::uint32_t milliseconds) {
  week_ = week;
  milliseconds_ = milliseconds;
  return S_OK;
}

HRESULT CObservation::put_EpochFlag(EpochFlagType flag) {
  flag_ = flag;
  return S_OK;
}

// A slot takes values only through GetChannelByPrn, which marks it in use: the others are
// still empty.
void CObservation::Clear() {
  enumPosition_ = 0;
  channelCount_ = 0;
  for (int prn = 1; prn <= kMaxSatellite; ++prn) {
    if (!slots_[prn].inUse) continue;
    slots_[prn].inUse = 0;
    // The channel keeps its satellite number here and loses only its values.
    slots_[prn].channel.Clear();
  }
  week_ = 0;
  milliseconds_ = 0;
  flag_ = EpochOk;
}
