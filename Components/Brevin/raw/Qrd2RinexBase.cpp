/*
 * Carries the settings, the epoch handling and the output steps that the converters of both raw
 * generations share. Setters store values for later conversions, and many also update the current
 * header or site. For observations the order is BeginEpoch, then TouchChannel and StoreValue for
 * the channels, then EndEpoch, all working on the one shared epoch_. The first accepted epoch is a
 * turning point: until then a new track only becomes the current one, afterwards WriteTrack turns
 * a changed track into an event header. Ephemerides, sensor values and ionosphere parameters take
 * separate paths.
 */
#include "Components/Brevin/raw/Qrd2RinexBase.h"

#include "Components/Basics/FileHelper.h"
#include "Components/Basics/GeoCalc.h"
#include "Components/Basics/ProductsFileName.h"

#include <cmath>
#include <vector>

namespace {

// 1 for an empty text (nothing changes), else the setter's result.
template <typename Setter>
HRESULT setText(const CString& text, Setter set) {
  // The setters' lambdas return nothing, so a text that is not empty gives S_OK.
  if (text.empty()) return S_FALSE;
  set();
  return S_OK;
}

}  // namespace

CQrd2RinexBase::~CQrd2RinexBase() {
  // Without a file name the decimator has nowhere to keep its state, so nothing is saved.
  if (persistDecimator_ && !decimator_.fileName().empty()) decimator_.Save();
}

HRESULT CQrd2RinexBase::put_ProgramVersion(const CString& text) {
  // The text goes to two places: the configured header, from which later conversions start, and
  // the current one, so it takes effect at once. The other setters built on setText follow the
  // same pattern.
  return setText(text, [&] {
    configuredHeader_.put_ProgramVersion(text);
    header_.put_ProgramVersion(text);
  });
}

HRESULT CQrd2RinexBase::put_Decimation(std::uint32_t ms) {
  const std::uint32_t period = ms == 0 ? 1 : ms;
  // The decimator checks the period first, so a refused value leaves decimation_ in step with the
  // period still in use.
  if (!decimator_.SetDecimationPeriod(period)) return E_INVALIDARG;
  decimation_ = period;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_AppendMode(const CString& stateFolder, const CString& stateName, int final) {
  if (stateFolder.empty() || stateName.empty() || !CFileHelper::DirectoryCreate(stateFolder.c_str()))
    return E_INVALIDARG;
  // The parts are joined without a separator: folder "out/" and name "site" give "out/site.M2R".
  // These members are reached only once the folder exists, so a failed call leaves the earlier
  // paths alone.
  statePath_ = stateFolder + stateName + ".M2R";
  decimatorPath_ = stateFolder + stateName + ".dmr";
  finalAppend_ = final;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_PersistDecimator(int persist) {
  persistDecimator_ = persist;
  return S_OK;
}

HRESULT CQrd2RinexBase::ConnectProgress(IProgressSink* sink) {
  // Only the pointer is kept, so the sink must outlive its use here; null turns progress questions
  // off in StoppedForExistingTargets.
  progressSink_ = sink;
  return S_OK;
}

HRESULT CQrd2RinexBase::DeleteDecimatorPersistance() {
  decimator_.DeleteFileA();
  return S_OK;
}

HRESULT CQrd2RinexBase::put_AntennaName(const CString& text) {
  return setText(text, [&] {
    configuredSite_.put_AntennaType(text);
    site_.put_AntennaType(text);
  });
}

HRESULT CQrd2RinexBase::put_AntennaSerialNumber(const CString& text) {
  return setText(text, [&] {
    configuredSite_.put_AntennaId(text);
    site_.put_AntennaId(text);
  });
}

HRESULT CQrd2RinexBase::put_AgencyName(const CString& text) {
  return setText(text, [&] {
    configuredHeader_.put_Agency(text);
    header_.put_Agency(text);
  });
}

HRESULT CQrd2RinexBase::put_Observer(const CString& text) {
  // An observer set here also keeps the project record's observer out, since that one is taken
  // only while the header has none.
  return setText(text, [&] {
    configuredHeader_.put_Observer(text);
    header_.put_Observer(text);
  });
}

HRESULT CQrd2RinexBase::put_RunBy(const CString& text) {
  return setText(text, [&] {
    configuredHeader_.put_RunBy(text);
    header_.put_RunBy(text);
  });
}

HRESULT CQrd2RinexBase::put_Comments(IRinexCommentContainer* comments) {
  comments_ = comments;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_Kinematic(int kinematic) {
  kinematic_ = kinematicPending_ = kinematic;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_SNRValues(int snr) {
  signalStrength_ = snr;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_MarkerName(const CString& text) {
  // Unlike the setText setters, this accepts an empty text, which makes SetPoint fall back to the
  // track's point id.
  markerName_ = text;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_MarkerNumber(const CString& text) {
  markerNumber_ = text;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_TargetFileTypes(std::uint32_t types) {
  // A bit mask: each output step tests its own bit, and with 0 no observation, navigation or
  // sensor data is written.
  targetFileTypes_ = types;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_FileNameCreation(RinexFileNameCreationType creation) {
  fileNameCreation_ = creation;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_FileNameSiteCode(RinexFileNameSiteCodeType siteCode) {
  fileNameSiteCode_ = siteCode;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_MeteoModel(const CString& text) {
  meteoModel_ = text;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_MeteoType(const CString& text) {
  meteoType_ = text;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_AuxModel(const CString& text) {
  auxModel_ = text;
  return S_OK;
}

HRESULT CQrd2RinexBase::put_AuxType(const CString& text) {
  auxType_ = text;
  return S_OK;
}

int CQrd2RinexBase::IsValidRecord(std::uint32_t week, std::uint32_t ms, int stopAtEnd) {
  if (IsInsideTimeWindow(week, ms)) return 1;
  // An epoch before the window is merely rejected, because later ones may still fall inside; only
  // at or after the end can the reader pass over the rest.
  if (stopAtEnd && reader_ && IsAtOrAfterEnd(week, ms)) reader_->SkipObservations();
  return 0;
}

int CQrd2RinexBase::IsValidObs(std::uint32_t week, std::uint32_t ms, IObsLossOfLock& epoch) {
  // The window is tested first, so epochs outside it never reach the decimator. The marks are
  // updated only for an epoch that is kept.
  if (!IsValidRecord(week, ms, 1) || !decimator_.IsValidObs(epoch)) return 0;
  decimator_.UpdateLossOfLock(epoch);
  return 1;
}

void CQrd2RinexBase::SetAntenna(CGPSSite& site, const CQrdTrack* track) const {
  if (!track) return;
  double height = 0.0;
  // When no vertical height can be derived, the site is left wholly unchanged, including its
  // antenna type and serial number.
  if (!ReducedAntennaHeight(track->antenna, height)) return;
  site.put_AntennaDelta(0.0, 0.0, height);
  CString text;
  site.get_AntennaId(text);
  if (text.empty()) site.put_AntennaId(track->antenna.serialNumber);
  text.clear();
  site.get_AntennaType(text);
  if (text.empty()) site.put_AntennaType(track->antenna.typeName);
}

void CQrd2RinexBase::SetPoint(CRinexHeader& header, const CQrdTrack* track) const {
  if (!track) return;
  header.put_MarkerName(markerName_.empty() ? track->point.pointId : markerName_);
  double x = track->point.latitude;
  double y = track->point.longitude;
  double z = track->point.height;
  // The conversion works in place: latitude, longitude and height go in and X, Y and Z come out.
  // The ellipsoidal height is therefore read from the track again below.
  CGeoCalc::GeodeticToXyzWgs84(x, y, z, nullptr);
  header.put_Position(x, y, z, track->point.height);
}

void CQrd2RinexBase::SetEpochFlag(std::int32_t isStatic) {
  // The tracker compares this epoch's static bit with what it remembers, so this must be called
  // once per accepted epoch and in epoch order.
  const CStaticStateTracker::Event event = staticState_.Next(isStatic, kinematicPending_);
  if (event != CStaticStateTracker::None) {
    CRinexComment note;
    const bool toStatic = event == CStaticStateTracker::Static;
    note.AddText(toStatic ? "*** FROM NOW ON STATIC DATA! ***" : "*** FROM NOW ON KINEMATIC DATA! ***");
    // Only the comment goes with this event; header, site and optional data are null with empty
    // masks. It is written before the epoch that caused it, because EndEpoch writes the
    // observation afterwards.
    Writer().WriteIntermediateObservationHeader(nullptr, 0, nullptr, 0, nullptr, 0, &note,
                                                toStatic ? EpochNewSite : EpochMovingAntenna, 0, 0);
  }
  epoch_.put_EpochFlag(EpochOk);
}

void CQrd2RinexBase::WriteTrack(const CQrdTrack* track) {
  if (!track) return;
  // Before the first epoch nothing is written: the track is just remembered, and a later one
  // replaces it.
  if (!firstEpochWritten_) {
    currentTrack_ = track;
    return;
  }
  // After the first epoch the main header's track is settled (NoteObservationTime): a later
  // track is an event of its own, never the header's.
  if (track == currentTrack_ || track->changeFlags == 0) return;
  // Local objects describe the change, so the main header_ and site_ stay as they are.
  CRinexHeader header;
  CGPSSite site;
  CObservationOptionalData optional;
  std::uint32_t headerMask = 0, siteMask = 0, optionalMask = 0;
  // A change of either antenna or point sends both parts.
  if (track->changeFlags & (CQrdTrack::ChangeAntenna | CQrdTrack::ChangePoint)) {
    SetPoint(header, track);
    headerMask = 5;
    SetAntenna(site, track);
    siteMask = 6;
  }
  if (track->changeFlags & CQrdTrack::ChangeInterval) {
    // The track holds the interval in milliseconds and the header takes seconds: 15000 becomes 15.
    optional.put_Interval(track->interval / 1000.0);
    optionalMask = 1;
  }
  Writer().WriteIntermediateObservationHeader(&header, headerMask, &site, siteMask, &optional, optionalMask, nullptr,
                                              EpochHeaderFollows, track->startWeek, track->startMilliseconds);
}

void CQrd2RinexBase::WriteEphemeris(CQrdNavigationBase& ephemeris) {
  if (!(targetFileTypes_ & TargetFileNavigation) || ephemeris.Health() != 0) return;
  // The filter is asked last, so unhealthy or unselected ephemerides never reach it. Satellite,
  // week and reference time together identify an ephemeris.
  if (ephemerides_.Exists(ephemeris.Satellite(), ephemeris.Week(), ephemeris.Toe())) return;
  Writer().WriteNavigation(&ephemeris);
}

CString CQrd2RinexBase::MakeBaseName(const CString& siteCode, std::uint32_t firstWeek, std::uint32_t firstMs,
                                     std::uint32_t lastWeek, std::uint32_t lastMs) const {
  // Hourly naming is the fallback for a value outside the known kinds. The automatic kind is
  // worked out from the real first and last epochs, even when the name itself starts from the
  // window's start time.
  int kind = RinexFileNameHourly;
  if (fileNameCreation_ >= RinexFileNameWithMinutes && fileNameCreation_ <= RinexFileNameDaily) kind = fileNameCreation_;
  if (fileNameCreation_ == RinexFileNameAutomatic) kind = AutomaticNameKind(firstWeek, firstMs, lastWeek, lastMs);
  const std::uint32_t week = HasStartTime() ? startWeek_ : firstWeek;
  const std::uint32_t ms = HasStartTime() ? startMs_ : firstMs;
  CString name;
  CProductsFileName::CreateRinexFileName(SafeFileNamePart(siteCode), week, ms / 1000, name,
                                         static_cast<CProductsFileName::RinexSiteCodeType>(fileNameSiteCode_),
                                         static_cast<CProductsFileName::RinexFileNameType>(kind));
  return name;
}

bool CQrd2RinexBase::StoppedForExistingTargets(const CString& targetFolder, const CString& baseName) {
  if (!progressSink_) return false;
  std::vector<CString> names;
  // The pattern asks for exactly one character after the base name, the place of the RINEX type
  // letter: "abcd0010.24" finds "abcd0010.24o".
  if (!CFileHelper::FindFiles(targetFolder, baseName + "?", &names)) return false;
  return progressSink_->OnTargetFilesExist() != 0;
}

void CQrd2RinexBase::NoteObservationTime(std::uint32_t week, std::uint32_t ms) {
  if (!firstEpochWritten_) {
    header_.put_FirstObserv(week, ms);
    // From here on WriteTrack treats a new track as an event instead of as the current track.
    firstEpochWritten_ = 1;
    // Epochs before any settings record handed a track describe the scan's track of the epoch.
    if (!currentTrack_ && scan_) currentTrack_ = scan_->GetQrdTracks().TrackAt(week, ms);
  }
  // Overwritten by each accepted epoch without comparing times, so the last one read counts.
  header_.put_LastObserv(week, ms);
}

bool CQrd2RinexBase::BeginEpoch(std::uint32_t week, std::uint32_t ms, IObsLossOfLock& view) {
  // The file selection is tested first, so the decimator's state stays untouched when no
  // observation file is wanted.
  if (!(targetFileTypes_ & TargetFileObservation) || !IsValidObs(week, ms, view)) return false;
  StepProgress();
  NoteObservationTime(week, ms);
  epoch_.Clear();
  return true;
}

void CQrd2RinexBase::TouchChannel(std::int32_t prn) {
  CObsChannel* channel = nullptr;
  if (epoch_.GetChannelByPrn(prn, &channel) == S_OK && channel) channel->put_PrnNumber(prn);
}

void CQrd2RinexBase::StoreValue(std::int32_t prn, ObservationType type, double value, std::int32_t lossOfLock,
                                std::int32_t strength) {
  CObsChannel* channel = nullptr;
  // Without a channel the value is dropped and not counted, which keeps the header's counters
  // equal to what the epoch really received.
  if (epoch_.GetChannelByPrn(prn, &channel) != S_OK || !channel) return;
  channel->put_PrnNumber(prn);
  channel->put_Values(type, &value, lossOfLock, strength);
  observationData_.IncrementSatObsCounter(prn, type);
}

void CQrd2RinexBase::EndEpoch(std::int32_t isStatic, std::uint32_t week, std::uint32_t ms) {
  // Must precede WriteObservation, since it may write an event header that belongs before this
  // epoch.
  SetEpochFlag(isStatic);
  epoch_.put_Time(week, ms);
  Writer().WriteObservation(&epoch_, &site_);
}

void CQrd2RinexBase::TakeIonoUtc(const QrdImage& record) {
  // Reads a byte as signed, so 0xFF becomes -1.
  const auto s8 = [&](std::size_t at) { return static_cast<double>(static_cast<std::int8_t>(record.u8(at))); };
  // The bytes do not follow the order of the coefficients: the first comes from byte 13, the
  // second from byte 12. Each is scaled by its power of two, so a byte of 10 gives 10 / 2^30,
  // about 9.3e-9.
  navigationData_.put_IonAlpha(s8(13) * std::ldexp(1.0, -30), s8(12) * std::ldexp(1.0, -27),
                               s8(17) * std::ldexp(1.0, -24), s8(16) * std::ldexp(1.0, -24));
  navigationData_.put_IonBeta(s8(15) * std::ldexp(1.0, 11), s8(20) * std::ldexp(1.0, 14), s8(19) * std::ldexp(1.0, 16),
                              s8(18) * std::ldexp(1.0, 16));
  // Words of 24 bits, least significant byte first; the sign is that of the top byte.
  const std::uint32_t a1Bits = record.u8(21) | (record.u8(22) << 8) | (static_cast<std::uint32_t>(record.u8(23)) << 16);
  // Shifting left by 8 moves the sign bit to the top of the 32-bit word, and the exact division by
  // 256 brings the value back with its sign: 0xFFFFFF becomes -1.
  const std::int32_t a1 = static_cast<std::int32_t>(a1Bits << 8) / 256;
  // Bytes 24 to 26 form the upper 24 bits and byte 29 the lowest eight, so the word is already 32
  // bits wide and needs no sign extension.
  const std::uint32_t a0Bits = (static_cast<std::uint32_t>(record.u8(24)) << 8) |
                               (static_cast<std::uint32_t>(record.u8(25)) << 16) |
                               (static_cast<std::uint32_t>(record.u8(26)) << 24) | record.u8(29);
  const std::int32_t a0 = static_cast<std::int32_t>(a0Bits);
  const std::uint32_t recordWeek = record.u16(5);
  std::int32_t week = record.u8(27);
  // The message carries only eight bits of the week; the rest comes from the record's week. Record
  // week 1300 lies in the block starting at 1280, so a byte of 25 gives 1305.
  if (recordWeek >= 256) week += static_cast<std::int32_t>(recordWeek - recordWeek % 256);
  navigationData_.put_DeltaUtc(a0 * std::ldexp(1.0, -30), a1 * std::ldexp(1.0, -50), record.u8(28) * 4096, week);
  const std::int32_t leap = static_cast<std::int8_t>(record.u8(32));
  navigationData_.put_LeapSeconds(leap);
  observationData_.put_LeapSeconds(leap);
}

void CQrd2RinexBase::TakeSystem(const CString& siteCode, std::uint32_t serialNumber, long receiverType,
                                const CString& version) {
  CString number;
  header_.get_MarkerNumber(number);
  // A filled marker number shows that a system record was already taken. If both the set number
  // and the site code are empty, the next record is tried again.
  if (!number.empty()) return;
  header_.put_MarkerNumber(markerNumber_.empty() ? siteCode : markerNumber_);
  site_.put_ReceiverId(std::to_string(serialNumber));
  CString name;
  // An unknown receiver type leaves the name empty, but the serial number and version are still
  // stored.
  if (!GetReceiverNameByType(receiverType, name)) name.clear();
  site_.put_ReceiverType(name);
  site_.put_ReceiverVersion(version);
}

void CQrd2RinexBase::WriteSensor(TargetFileType type, std::uint32_t week, std::uint32_t ms, const double* values[3],
                                 const CString& text) {
  // A reference, so the text is kept in the member of the chosen sensor; an empty text does not
  // use up the slot. The caller has already checked that this file type is selected.
  CString& sensorText = type == TargetMeteo ? meteoSensorText_ : auxSensorText_;
  if (sensorText.empty()) sensorText = text;
  CExtSensorMeas measurement;
  measurement.put_Time(week, ms);
  // A null entry leaves that measurement unset.
  for (std::int32_t index = 0; index < 3; ++index)
    if (values[index]) measurement.put_Measurement(index, *values[index]);
  if (type == TargetMeteo)
    Writer().WriteMeteo(&measurement, &meteoSensor_);
  else
    Writer().WriteAux(&measurement, &auxSensor_);
}
