#pragma once
// `CRinexRaw`: reads RINEX 2 observation, GPS navigation, meteorological and GLONASS files and
// hands their contents to a listener. `Read` parses the open files (observation epochs are
// kept per occupation, "marker"); `Scan` walks the markers and the other data and calls the
// listener. All state is per object: any number of readers may work at once.

#include "Components/Brevin/rinex/RinexNavMetRecords.h"
#include "Components/Brevin/rinex/RinexObservationRecords.h"
#include "Components/Brevin/rinex/RinexRawHeaders.h"
#include "Components/Brevin/rinex/RinexReferenceCheck.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace RinexRaw {

// An occupation: every epoch (form 1) or a summary of them (form 2).
struct _OCCUPATION {
  bool summary = false;
  std::vector<_EPOCH> epochs;
  _EPOCH first, last;
  std::uint64_t firstOffset = 0, lastOffset = 0;
  std::uint32_t count = 0;
  double shortestIntervalMs = 1000.0;  // the epoch grid's interval at the first epoch
};

struct _DATA {
  std::uint32_t kind = kNoKind;
  std::variant<std::monostate, _OCCUPATION, std::vector<_NAVIGATION_RECORD>, std::vector<_METEOROLOCICAL_RECORD>,
               std::vector<_GLONASS_RECORD>>
      records;
};

struct _CURRENCYTABLE {
  bool hasHeader = false;
  _FILEHEADER header;
  bool hasData = false;
  _DATA data;
  const _EPOCH* epoch = nullptr;  // during OnEpoch
  std::uint32_t crc = 0;
  std::uint32_t flags = 0;        // bit 0: omitted
};

class IRinexRawNotifications {
 public:
  virtual ~IRinexRawNotifications() = default;
  virtual int OnFileHeader(_CURRENCYTABLE*, unsigned long&) { return 0; }
  virtual int OnSite(_CURRENCYTABLE*, unsigned long&) { return 0; }
  virtual int OnEpochs(unsigned long, unsigned long, unsigned long&) { return 0; }
  virtual int OnEpoch(_CURRENCYTABLE*, unsigned short, unsigned long&) { return 0; }
  virtual int OnKinematikObservation() { return 0; }
  virtual int OnFinishObservations(unsigned long&) { return 0; }
  virtual int OnNavigation(_CURRENCYTABLE*, unsigned long&) { return 0; }
  virtual int OnMeteorlocical(_CURRENCYTABLE*, unsigned long&) { return 0; }
  virtual int OnGlonassNavigation(_CURRENCYTABLE*, unsigned long&) { return 0; }
};

class CRinexRaw {
 public:
  enum Status : int { kOk = 0, kCannotOpen = 1, kCannotRead = 3, kNotRinex = 6, kStopped = 9, kBadRecord = 20,
                      kNothingOpened = 255 };

  CRinexRaw() = default;
  CRinexRaw(const CRinexRaw&) = delete;
  CRinexRaw& operator=(const CRinexRaw&) = delete;

  int Status() const { return status_; }
  int IsValid() const { return status_ == 0; }

  // Opens one file and decides its kind (status 0, 1, 3 or 6). With `convert`, a file whose
  // lines do not end with CR LF is read through its CR LF copy, and a compact RINEX file
  // through an expanded copy "<name>.rco" that must exist in the process's temporary folder.
  int Open(const std::string& path, int convert = 1);
  int Open(const std::vector<std::string>& paths);
  // Parses every open file; 0 or the status code. Mode 0 keeps every epoch of a marker,
  // any other mode a summary (first and last epoch, offsets, count).
  int Read(int mode);
  void Notifications(IRinexRawNotifications* listener) { listener_ = listener; }
  int Scan(unsigned short pass, unsigned long value);

  int NumberOfMarkers(int which) const;
  // The marker's table; an index outside the list gives the first or last marker. A reader
  // without markers gives an empty table.
  _CURRENCYTABLE& GetCurrency(int index);
  int IncludeMarker(int index);
  int OmitMarker(int index);
  // The CRC of the index-th marker walked by the last Scan; 0 outside the list.
  unsigned long MarkerCRC(int index) const;

  static int IsCnxFormatHeader(std::string_view text);
  static int IsObsFormatHeader(std::string_view text);
  static int ChkForReferenceData(const std::string& path, const _REFERENCE_DATA_FILTER_CRITERIA& criteria) {
    return RinexRaw::ChkForReferenceData(path, criteria);
  }

  const _FILEHEADER& FileHeader() const { return fileHeader_; }
  const std::string& Path(int converted) const;
  const std::string& RinexObsFilename(int converted) const;
  const std::string& RinexNavFilename() const { return names_[1]; }
  const std::string& RinexMeteoFilename() const { return names_[2]; }
  const std::string& RinexGlonassNavFilename() const { return names_[3]; }
  bool IsObsDataAvailable() const { return tables_[0].hasHeader && tables_[0].hasData; }
  bool IsNavDataAvailable() const { return tables_[1].hasHeader && tables_[1].hasData; }
  bool IsMeteoDataAvailable() const { return tables_[2].hasHeader && tables_[2].hasData; }
  bool IsGlonassNavDataAvailable() const { return tables_[3].hasHeader && tables_[3].hasData; }

  void ReleaseContents();
  std::uint32_t GetErrorCode() const { return errorCode_; }
  std::string GetErrorText() const { return errorText_; }

 private:
  int setStatus(int status);
  int readFile(std::size_t slot, int mode);
  int parseObservation(const std::string& text, std::size_t dataStart, int mode);
  void release(std::size_t slot);
  void noteError(std::uint32_t code, const std::string& text);
  void noteMarkerCrc(_CURRENCYTABLE& marker);
  // Pass 1 over summaries: each marker's epochs read again from the file by their offsets.
  bool scanSummarisedMarkers(IRinexRawNotifications& listener, unsigned long& value);

  IRinexRawNotifications* listener_ = nullptr;
  int status_ = kNothingOpened;
  _FILEHEADER fileHeader_;
  _CURRENCYTABLE tables_[4];  // observation, navigation, meteorological, GLONASS
  std::vector<_CURRENCYTABLE> markers_;
  std::vector<std::uint32_t> markerCrcs_;
  std::string directory_;
  std::string names_[4];
  std::string paths_[4];      // the files read (the copy when one stands for the file)
  std::string converted_;
  std::string obsPath_;          // the observation file read last, for reading its epochs again
  HeaderReaderState obsState_;   // and the header state its epochs were read with
  std::uint32_t errorCode_ = 0;
  std::string errorText_;
  mutable std::string pathResult_, nameResult_;
  _CURRENCYTABLE emptyTable_;
};

}  // namespace RinexRaw
