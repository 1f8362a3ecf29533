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
  std::int32_t inUse = 0;
  for (const Slot& slot : slots_) inUse += slot.inUse ? 1 : 0;
  *count = inUse;
  return S_OK;
}

HRESULT CObservation::ResetChannelEnum() {
  enumPosition_ = 0;
  return S_OK;
}

HRESULT CObservation::GetNextChannel(IObsChannel** channel) {
  if (!channel) return E_POINTER;
  *channel = nullptr;
  for (; enumPosition_ <= kMaxSatellite; ++enumPosition_) {
    Slot& slot = slots_[enumPosition_];
    if (slot.inUse) {
      *channel = &slot.channel;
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

HRESULT CObservation::GetChannelByPrn(std::int32_t prn, CObsChannel** channel) {
  if (!channel) return E_POINTER;
  if (prn < 1 || prn > kMaxSatellite) return E_INVALIDARG;
  slots_[prn].inUse = 1;
  *channel = &slots_[prn].channel;
  return S_OK;
}

void CObservation::Clear() {
  enumPosition_ = 0;
  for (int prn = 1; prn <= kMaxSatellite; ++prn) {
    slots_[prn].inUse = 0;
    slots_[prn].channel.Clear();
  }
  week_ = 0;
  milliseconds_ = 0;
  flag_ = EpochOk;
}
