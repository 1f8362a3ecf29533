// The older reader's record readers: decoding of each record type into the structure its
// sink slot receives, the scan-pass work of the settings and observation records, and the
// delivery in the conversion pass. Each reader sees only the record's own L + 2 bytes.

#include "Components/Basics/Util.h"
#include "Components/Brevin/raw/QrdRecordBytes.h"
#include "Components/Brevin/raw/QrdRead.h"

#include <cmath>
#include <numbers>

namespace {

// Fixed lengths L of the fixed record types (0: variable).
std::uint16_t fixedLength(std::uint8_t type) {
  // The checksum sits at offset L, outside the length: type 2 with L = 164 takes 166 bytes in all.
  // A type that yields 0 gets no length check in readFixed.
  switch (type) {
    case 2: return 164;
    case 3: return 42;
    case 5: return 26;
    case 6: return 94;
    case 7: return 140;
    case 9: return 10;
    case 10: return 36;
    case 15: return 133;
    case 21: return 37;
    case 22: case 23: case 24: return 36;
    case 25: return 9;
    case 27: return 19;
    case 28: return 17;
    default: return 0;
  }
}

using qrd::BlockCursor;
using qrd::checksumAt;
using qrd::imageOf;

// Ends the text field at its first control character.
void cleanText(QrdImage& image, std::size_t at, std::size_t width) {
  // The last byte of the field is left unexamined, and a zero ends the search, so bytes behind the
  // terminator stay as they were.
  for (std::size_t i = 0; i + 1 < width; ++i) {
    const std::uint8_t c = image.u8(at + i);
    if (c == 0) return;
    if (c < 32) {
      image.putU8(at + i, 0);
      return;
    }
  }
}

// An optional block: the flag bit that announces it, its size in the file and its fixed place in
// the decoded image.
struct PointBlock {
  std::uint16_t flag;
  std::size_t size;
  std::size_t place;
};
// The places adjoin, each being the previous place plus size: 19 + 21 = 40, 40 + 4 = 44, up to 120
// + 12 = 132, where the point's checksum follows. A changed size therefore moves all later places
// and the offsets used by readPoint, SetPointValues and readEvent.
constexpr PointBlock kPointBlocks[] = {{0x001, 21, 19}, {0x002, 4, 40},   {0x004, 5, 44},  {0x008, 27, 49},
                                       {0x010, 4, 76},  {0x020, 28, 80},  {0x040, 4, 108}, {0x080, 6, 112},
                                       {0x100, 2, 118}, {0x200, 12, 120}};

// Expands the point blocks of a point, temporary point or event record into target.
bool takePointBlocks(BlockCursor& cursor, QrdImage& target, std::uint16_t flags) {
  // The file stores only the flagged blocks, back to back in table order, so the order of the
  // table matters. With flags 0x009 the cursor reads 21 bytes into place 19, then 27 bytes into
  // place 49.
  for (const PointBlock& block : kPointBlocks)
    if ((flags & block.flag) && !cursor.take(target, block.place, block.size)) return false;
  return true;
}

// Stands in for a failed checksum in readDateTime. The time limit is one week in milliseconds (7 *
// 86400 * 1000 = 604800000) plus one, the angles are in radians, and a NaN fails its comparison
// and so the whole test.
bool plausibleDateTime(const QrdImage& r) {
  const std::uint16_t week = r.u16(5);
  const double latitude = r.f64(11), longitude = r.f64(19), height = r.f64(27);
  return r.u16(0) == kQrdSync && r.u8(4) == 10 && week >= 801 && week <= 1999 && r.u32(7) <= 604800001u &&
         std::fabs(latitude) < 2 * std::numbers::pi && std::fabs(longitude) < std::numbers::pi && height > -10000.0 &&
         height < 20000.0;
}

}  // namespace

// Picks the reader for the type; each returns 1 for a good record and 0 for a bad one. Types
// without a case of their own go to readFixed, so a new variable-length type needs a case here.
int CQrdRead::readRecord(std::uint8_t type, const unsigned char* r, std::uint16_t length) {
  switch (type) {
    case 1: return readHeader(r, length);
    case 4: return readSystem(r, length);
    case 8: return readAntennaType(r, length);
    case 9: return readAntennaHeight(r, length);
    case 10: return readDateTime(r, length);
    case 11: return readReference(r, length);
    case 12: return readInitialization(r, length);
    case 13: case 26: return readPoint(r, length);
    case 14: return readExtSensor(r, length);
    case 16: return readEventDescr(r, length);
    case 17: return readEvent(r, length);
    case 18: return readHiddenPoint(r, length);
    case 19: case 20: return readObservation(r, length);
    case 28: return readLoggingRate(r, length);
    default: return readFixed(r, length);
  }
}

int CQrdRead::readHeader(const unsigned char* r, std::uint16_t length) {
  if (length < 26) return 0;
  NavraC::_HEADER header;
  header.head.put(0, r, 26);
  const std::uint8_t n = r[25];
  // The count byte comes from the file, so the entries it promises must fit before they are read:
  // n = 10 needs a length of at least 46.
  if (26u + 2u * n > length) return 0;
  for (std::uint8_t i = 0; i < n; ++i) header.entries.push_back(qrd::loadU16(r + 26 + 2 * i));
  if (!checksumAt(r, length)) return 0;
  // Adds type 28 in version 0x11 to the list. If the file declares type 28 itself, its own entry
  // comes first and wins, because emplace below keeps the first version of a type.
  header.entries.push_back(versionKey(28, 0x11));
  header.head.putU8(25, static_cast<std::uint8_t>(header.entries.size()));
  // Cleared only after the checksum holds, so a damaged header leaves earlier declarations in
  // force. A sound header of another main version leaves the map empty, and versionAccepted then
  // refuses everything but a header.
  declaredVersions_.clear();
  if ((header.formatVersion() & 0x0F) != 1) return 0;
  header.head.putU8(24, 0x21);
  for (std::uint16_t& entry : header.entries) {
    // The version is stored before the switch rewrites the entry. A bare 4 is thus kept here as
    // version 0, which readSystem relies on, while the sink sees version 0x12.
    declaredVersions_.emplace(static_cast<std::uint8_t>(entry & 0xFF), static_cast<std::uint8_t>(entry >> 8));
    switch (entry) {
      case 4: entry = 0x1204; break;
      case 11: entry = 0x210B; break;
      case 13: entry = 0x210D; break;
      case 19: entry = 0x2113; break;
      case 20: entry = 0x2114; break;
      default: break;
    }
  }
  if (conversionPass_ && sink_) sink_->OnReadHeaderRecord(header);
  return 1;
}

// Checks length and checksum in both passes, but delivers only in the conversion pass. A type
// without a case below is still reported good, just not delivered.
int CQrdRead::readFixed(const unsigned char* r, std::uint16_t length) {
  const std::uint8_t type = r[4];
  const std::uint16_t fixed = fixedLength(type);
  if (fixed != 0 && length != fixed) return 0;
  if (!checksumAt(r, length)) return 0;
  QrdImage record = imageOf(r, length);
  if (!conversionPass_ || !sink_) return 1;
  switch (type) {
    case 2:
      // The three text fields adjoin: 11 + 31 = 42, 42 + 61 = 103 and 103 + 61 = 164, the record's
      // length.
      cleanText(record, 11, 31);
      cleanText(record, 42, 61);
      cleanText(record, 103, 61);
      sink_->OnReadProjectRecord(record);
      break;
    case 3: sink_->OnReadJobRecord(record); break;
    case 5: sink_->OnReadDiagnosticRecord(record); break;
    case 6: sink_->OnReadErrorMessageRecord(record); break;
    case 7: sink_->OnReadFieldNotesRecord(record); break;
    case 15: sink_->OnReadEphemerisRecord(record); break;
    case 21: sink_->OnReadAlmanacRecord(record); break;
    case 22: sink_->OnReadIonoUTCRecord(record); break;
    case 23: sink_->OnReadPage25_HealthRecord(record); break;
    case 24: sink_->OnReadPage25_AntiSpoofingRecord(record); break;
    case 25: sink_->OnReadTimeZone(record); break;
    case 27: sink_->OnReadNotUsedPoint(record); break;
    default: break;
  }
  return 1;
}

// Brings main versions 1 and 2 of the record into one layout with an 84-byte head. For any other
// declared version only the checksum is tested, and the system structure stays as constructed.
int CQrdRead::readSystem(const unsigned char* r, std::uint16_t length) {
  NavraC::_ssSYSTEM system;
  const auto declared = declaredVersions_.find(4);
  const std::uint8_t main = (declared == declaredVersions_.end() ? 0 : declared->second) & 0x0F;
  if (main == 1 || main == 2) {
    // Main version 1 has its entry count in byte 40, version 2 in byte 83; both are the last byte
    // of the fixed part, so r[fixed - 1] serves both.
    const std::size_t fixed = main == 1 ? 41 : 84;
    if (length < fixed) return 0;
    system.head.put(0, r, main == 1 ? 40 : 84);
    const std::uint8_t n = r[fixed - 1];
    if (fixed + 34u * n > length) return 0;
    for (std::uint8_t i = 0; i < n; ++i) {
      QrdImage entry(34);
      entry.put(0, r + fixed + 34u * i, 34);
      system.entries.push_back(std::move(entry));
    }
    system.head.putU8(83, n);
    if (!checksumAt(r, fixed + 34u * n)) return 0;
    system.checksum = qrd::loadU16(r + fixed + 34u * n);
    // The stored length has to match the common layout, not the file's. A version 1 record with
    // two entries has its checksum at 41 + 68 = 109 but is handed on with length 84 + 68 = 152.
    system.head.putU16(2, static_cast<std::uint16_t>(84 + 34 * n));
  } else if (!checksumAt(r, length)) {
    return 0;
  }
  if (!conversionPass_) {
    // The first non-empty code of the scan is kept; later system records do not replace it.
    if (siteCode_.empty()) siteCode_ = system.head.text(30, 5);
  } else if (sink_) {
    sink_->OnReadSystemRecord(system);
  }
  return 1;
}

int CQrdRead::readAntennaType(const unsigned char* r, std::uint16_t length) {
  if (length < 57) return 0;
  NavraC::_ANTENNA_TYPE antenna;
  antenna.head.put(0, r, 57);
  std::uint8_t flags = r[48];
  // A record with no flags but more than its 57 fixed bytes is taken to carry the 24-byte block.
  if (flags == 0 && length > 57) flags |= 0x01;
  BlockCursor cursor(r, length, 57);
  if ((flags & 0x01) && !cursor.take(antenna.block, 0, 24)) return 0;
  // Reads one optional list: three leading values, the third being the entry count, then entries
  // of two or four bytes. It returns false only when the data runs past the record. It changes
  // flags by reference, so its result must be written back to the head afterwards.
  const auto takeList = [&](std::uint16_t (&lead)[3], std::vector<std::uint32_t>& entries, std::uint8_t listBit,
                            std::uint8_t wideBit, bool byteLeaders) {
    if (!(flags & listBit)) return true;
    if (!cursor.fits(byteLeaders ? 4 : 6)) return false;
    lead[0] = byteLeaders ? cursor.u8() : cursor.u16();
    lead[1] = byteLeaders ? cursor.u8() : cursor.u16();
    lead[2] = cursor.u16();
    // Implausible leading values drop the list instead of the record: its bit is cleared, no
    // entries are read and the cursor stays behind the leaders, where decoding continues.
    if (lead[0] >= 10000 || lead[1] >= 10000 || lead[2] >= 10000) {
      flags &= static_cast<std::uint8_t>(~listBit);
      return true;
    }
    const std::size_t width = (flags & wideBit) ? 4 : 2;
    if (!cursor.fits(width * lead[2])) return false;
    for (std::uint16_t i = 0; i < lead[2]; ++i) entries.push_back(width == 4 ? cursor.u32() : cursor.u16());
    return true;
  };
  if (!takeList(antenna.listA, antenna.entriesA, 0x02, 0x04, false)) return 0;
  if (!takeList(antenna.listB, antenna.entriesB, 0x08, 0x10, true)) return 0;
  if (!cursor.checksumHolds()) return 0;
  antenna.checksum = cursor.checksum();
  antenna.head.putU8(48, flags);
  // The ordinal numbers the good records of this kind. The scan files a track under type and
  // ordinal and RouteTrack looks it up by the same pair, so both passes must count alike: the
  // ordinal advances only at the end, after every check that can fail.
  const std::uint32_t ordinal = ordinals_[AntennaTypeCounter];
  if (!conversionPass_) {
    CQrdTrack::AntennaData data;
    const std::uint8_t code = antenna.head.u8(47);
    // Code 0 or a code outside the table falls back to the name written in the record itself.
    if (code == 0 || !GetAntennaByType(code, data.typeName)) data.typeName = antenna.head.text(5, 31);
    data.serialNumber = antenna.head.text(36, 11);
    data.verticalOffset = antenna.head.f32(49);
    data.horizontalOffset = antenna.head.f32(53);
    scanAntennaType(8, ordinal, data);
  } else {
    RouteTrack(8, ordinal);
    if (sink_) sink_->OnReadAntennaTypeRecord(antenna);
  }
  ++ordinals_[AntennaTypeCounter];
  return 1;
}

int CQrdRead::readAntennaHeight(const unsigned char* r, std::uint16_t length) {
  if (length != 10 || !checksumAt(r, 10)) return 0;
  const QrdImage record = imageOf(r, length);
  const std::uint32_t ordinal = ordinals_[AntennaHeightCounter];
  if (!conversionPass_) {
    scanAntennaHeight(9, ordinal, record.f32(5), record.u8(9));
  } else {
    RouteTrack(9, ordinal);
    if (sink_) sink_->OnReadAntennaHeightRecord(record);
  }
  ++ordinals_[AntennaHeightCounter];
  return 1;
}

int CQrdRead::readDateTime(const unsigned char* r, std::uint16_t length) {
  if (length != 36) return 0;
  const QrdImage record = imageOf(r, length);
  // A failed checksum alone does not reject this record; plausible content is enough. Both passes
  // apply the same test, which keeps their ordinals in step.
  if (!checksumAt(r, 36) && !plausibleDateTime(record)) return 0;
  const std::uint32_t ordinal = ordinals_[DateTimeCounter];
  if (!conversionPass_) {
    CQrdTrack::PointData position;
    position.latitude = record.f64(11);
    position.longitude = record.f64(19);
    position.height = record.f64(27);
    scanDateTime(10, ordinal, record.u16(5), record.u32(7), position);
  } else {
    // The track is fetched before delivery because this sink call receives it too; it is null when
    // the record started none.
    CQrdTrack* track = RouteTrack(10, ordinal);
    if (sink_) sink_->OnReadDateTimeInitPosRecord(record, track);
  }
  ++ordinals_[DateTimeCounter];
  return 1;
}

int CQrdRead::readReference(const unsigned char* r, std::uint16_t length) {
  if (length < 37) return 0;
  NavraC::_REFERENCE reference;
  reference.put(0, r, 37);
  BlockCursor cursor(r, length, 37);
  // The 25-byte block is mandatory, the 37-byte one optional. Their places end at 37 + 25 = 62 and
  // 62 + 37 = 99, so the checksum lands at 99 whether or not the second is there.
  if (!cursor.take(reference, 37, 25)) return 0;
  if ((r[36] & 0x02) && !cursor.take(reference, 62, 37)) return 0;
  if (!cursor.checksumHolds()) return 0;
  reference.putU16(99, cursor.checksum());
  if (conversionPass_ && sink_) sink_->OnReadReferenceRecord(reference);
  return 1;
}

int CQrdRead::readInitialization(const unsigned char* r, std::uint16_t length) {
  if (length < 16) return 0;
  NavraC::_INITIALIZATION init;
  init.put(0, r, 16);
  BlockCursor cursor(r, length, 16);
  // Only a zero in byte 15 brings further blocks; otherwise the checksum directly follows the 16
  // fixed bytes.
  if (r[15] == 0) {
    if (!cursor.take(init, 16, 51)) return 0;
    // Byte 37 lies inside the block just taken (16 to 66), so these flags can be read only after
    // that take.
    const std::uint8_t flags = init.u8(37);
    if ((flags & 0x01) && !cursor.take(init, 67, 4)) return 0;
    if ((flags & 0x02) && !cursor.take(init, 71, 28)) return 0;
  }
  if (!cursor.checksumHolds()) return 0;
  init.putU16(99, cursor.checksum());
  if (conversionPass_ && sink_) sink_->OnReadInitializationRecord(init);
  return 1;
}

int CQrdRead::readPoint(const unsigned char* r, std::uint16_t length) {
  if (length < 19) return 0;
  const bool temporary = r[4] == 26;
  NavraC::_POINT point;
  point.put(0, r, 19);
  BlockCursor cursor(r, length, 19);
  if (!takePointBlocks(cursor, point, point.blockFlags())) return 0;
  // A temporary point has its checksum at the record's length, so bytes may lie between the last
  // block and it; an ordinary point has it right behind the last block.
  const std::size_t checksumAt_ = temporary ? length : cursor.at();
  if (checksumAt_ + 2 > static_cast<std::size_t>(length) + 2 || !checksumAt(r, checksumAt_)) return 0;
  point.putU16(132, qrd::loadU16(r + checksumAt_));
  // Sets bit 0x0800 when the position block is present but neither 0x0800 nor 0x2000 is set. This
  // comes after the checksum test, which runs on the raw record.
  if ((point.blockFlags() & 0x008) && !(point.kindFlags() & (0x0800 | 0x2000)))
    point.putU16(17, static_cast<std::uint16_t>(point.kindFlags() | 0x0800));
  const Counter counter = temporary ? TempPointCounter : PointCounter;
  const std::uint32_t ordinal = ordinals_[counter];
  if (!conversionPass_) {
    SetPointValues(point, temporary ? CQrdTrack::SourceTemporaryPoint : CQrdTrack::SourcePoint, ordinal);
  } else {
    RouteTrack(r[4], ordinal);
    if (sink_) sink_->OnReadPointRecord(point);
  }
  ++ordinals_[counter];
  return 1;
}

void CQrdRead::SetPointValues(const NavraC::_POINT& point, CQrdTrack::RecordSource source, unsigned long ordinal) {
  // The type is part of the key, so points (13) and temporary points (26), each with a counter of
  // its own, do not collide on equal ordinals.
  const CQrdTracks::Key key{point.u8(4), static_cast<std::uint32_t>(ordinal)};
  const std::uint16_t blocks = point.blockFlags();
  if (blocks & 0x004) {
    CQrdTrack::AntennaData antenna;
    antenna.source = source;
    antenna.heightReading = point.f32(44);
    antenna.heightKind = point.u8(48);
    if (tracks_.SetAntennaHeight(key, antenna)) startTimeSet_ = 0;
  }
  CQrdTrack::PointData data;
  data.source = source;
  bool any = false;
  if (blocks & 0x001) {
    // One byte more than the 21 copied, so the text stays terminated even when the field is full.
    char id[22] = {};
    for (std::size_t i = 0; i < 21; ++i) id[i] = static_cast<char>(point.u8(19 + i));
    CUtil::CleanUnprintableString(id, 17);
    if (id[0] != 0) {
      data.pointId = id;
      any = true;
      // Only an ordinary point completes the search for a name; one found in a temporary point
      // leaves it open.
      if (source == CQrdTrack::SourcePoint) SetDone(kScanPointName);
    }
  }
  if (blocks & 0x008) {
    data.latitude = point.f64(52);
    data.longitude = point.f64(60);
    data.height = point.f64(68);
    any = true;
  }
  // Without a name or a position no point is set, so an empty record does not touch the track's
  // data.
  if (any && tracks_.SetPoint(key, data)) startTimeSet_ = 0;
}

int CQrdRead::readExtSensor(const unsigned char* r, std::uint16_t length) {
  if (length < 12) return 0;
  NavraC::_EXT_SEN_DATA sensor;
  sensor.put(0, r, 12);
  BlockCursor cursor(r, length, 12);
  // The two 23-byte blocks have places of their own, 12 and 35, so the second keeps its place when
  // the first is missing. The checksum goes to 35 + 23 = 58.
  if ((r[11] & 0x01) && !cursor.take(sensor, 12, 23)) return 0;
  if ((r[11] & 0x02) && !cursor.take(sensor, 35, 23)) return 0;
  if (!cursor.checksumHolds()) return 0;
  sensor.putU16(58, cursor.checksum());
  if (conversionPass_ && sink_) sink_->OnReadExternalSensorDataRecord(sensor);
  return 1;
}

int CQrdRead::readEventDescr(const unsigned char* r, std::uint16_t length) {
  if (length < 6) return 0;
  NavraC::_EVENT_DESCR descr;
  descr.head.put(0, r, 6);
  BlockCursor cursor(r, length, 6);
  // The count in byte 5 is tested against the record entry by entry through take; with a count of
  // 0 the checksum follows at byte 6.
  for (std::uint8_t i = 0; i < r[5]; ++i) {
    QrdImage one(91);
    if (!cursor.take(one, 0, 91)) return 0;
    descr.descriptions.push_back(std::move(one));
  }
  if (!cursor.checksumHolds()) return 0;
  descr.checksum = cursor.checksum();
  if (conversionPass_ && sink_) sink_->OnReadEventDescrRecord(descr);
  return 1;
}

int CQrdRead::readEvent(const unsigned char* r, std::uint16_t length) {
  if (length < 19) return 0;
  NavraC::_EVENT event;
  event.put(0, r, 19);
  BlockCursor cursor(r, length, 19);
  const std::uint16_t flags = event.u16(15);
  if (!takePointBlocks(cursor, event, flags)) return 0;
  // An event can carry nine bytes beyond the point blocks. They go to 132, where a point has its
  // checksum, which moves the event's checksum to 141.
  if ((flags & 0x8000) && !cursor.take(event, 132, 9)) return 0;
  if (!cursor.checksumHolds()) return 0;
  event.putU16(141, cursor.checksum());
  if (conversionPass_ && sink_) sink_->OnReadEventRecord(event);
  return 1;
}

int CQrdRead::readHiddenPoint(const unsigned char* r, std::uint16_t length) {
  // versionAccepted enters an undeclared type with version 0, so undeclared records and those
  // declared with main version 0 both end here undecoded.
  const auto declared = declaredVersions_.find(18);
  if (declared == declaredVersions_.end() || (declared->second & 0x0F) == 0) {
    // The double count is kept: bad here, and good from the dispatcher for the success.
    if (conversionPass_) count(18, false);
    return 1;
  }
  if (length < 61) return 0;
  BlockCursor cursor(r, length, 61);
  const std::uint8_t kind = r[11];
  std::size_t first = 0, second = 0;
  // Two bit groups of the kind byte give the sizes of two parts behind the 61 fixed bytes. Kind
  // 0x24 gives 85 + 38 = 123, so the checksum is expected at 61 + 123 = 184. A value without a
  // case adds nothing.
  switch (kind & 0x1C) {
    case 0x04: case 0x0C: case 0x10: first = 85; break;
    case 0x08: first = 162; break;
    default: break;
  }
  switch (kind & 0xE0) {
    case 0x20: second = 38; break;
    case 0x40: case 0x60: case 0x80: second = 42; break;
    case 0xA0: second = 76; break;
    default: break;
  }
  if (!cursor.fits(first + second)) return 0;
  cursor.skip(first + second);
  if (!cursor.checksumHolds()) return 0;
  // The image is cut at the checksum found through the cursor, not at the record's stated length.
  const QrdImage record = imageOf(r, static_cast<std::uint16_t>(cursor.at()));
  if (conversionPass_ && sink_) sink_->OnReadHiddenPointRecord(record);
  return 1;
}

int CQrdRead::readLoggingRate(const unsigned char* r, std::uint16_t length) {
  if (length != 17 || !checksumAt(r, 17)) return 0;
  const QrdImage record = imageOf(r, length);
  const std::uint32_t ordinal = ordinals_[LoggingRateCounter];
  if (!conversionPass_) {
    scanLoggingRate(28, ordinal, static_cast<long>(record.u32(5)));
  } else {
    RouteTrack(28, ordinal);
    if (sink_) sink_->OnReadLoggingRate(record);
  }
  ++ordinals_[LoggingRateCounter];
  return 1;
}
