// The newer reader's record readers: validity tests, decoding into the structures the sink
// slots receive, the scan-pass work of the settings records and delivery in the conversion
// pass. Each reader sees only the record's own L + 2 bytes.

#include "Components/Basics/GPSLeapSeconds.h"
#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/QrdRecordBytes.h"
#include "Components/Brevin/raw/QrdLibraryText.h"
#include "Components/Brevin/rinex/ObservationTypes.h"

#include <algorithm>
#include <cmath>

namespace {

using qrd::BlockCursor;
using qrd::checksumAt;
using qrd::imageOf;

// The lengths leave out the two checksum bytes, which the readers fetch at r + length. A result of
// 0 means the type has no set length; readFixed then skips its length test and relies on the
// checksum alone.
std::uint16_t fixedLength(std::uint8_t type) {
  switch (type) {
    case 102: return 340;
    case 104: return 119;
    case 105: return 27;
    case 109: return 11;
    case 110: return 36;
    case 115: return 133;
    case 117: return 7;
    case 121: return 37;
    case 122: case 123: case 124: return 36;
    case 125: return 10;
    case 127: return 18;
    case 128: return 14;
    case 130: return 12;
    case 140: return 92;
    default: return 0;
  }
}

// Records whose validity test fails are ignored: not decoded, not delivered, handled.
bool valid(std::uint8_t type, const unsigned char* r, std::uint16_t length) {
  // A byte past the record's end reads as 0, so a record too short for its flag byte fails the
  // test instead of being read out of bounds. A type 111 record of 40 bytes, for example, gives 0
  // for byte 56 and is ignored.
  const auto byte = [&](std::size_t at) -> std::uint8_t { return at < length ? r[at] : 0; };
  switch (type) {
    case 111: return (byte(56) & 0x03) != 0;
    case 121: return (byte(11) & 0x01) && byte(12) >= 1 && byte(12) <= 31;
    case 122: case 123: case 124: case 142: return (byte(11) & 0x01) != 0;
    case 140: return (byte(5) & 0x01) && byte(12) >= 1 && byte(12) <= 24;
    case 141: return (byte(5) & 0x01) && byte(6) >= 1 && byte(6) <= 23;
    default: return true;
  }
}

// The record packs only the blocks whose flag is set, one after another, while the point image
// keeps a constant place for each. A row gives the flag that announces a block, its size in the
// record and its offset in the image.
struct PointBlock {
  std::uint16_t flag;
  std::size_t size;
  std::size_t place;
};
// Row order is the order of the blocks in the record and must be kept. With flags 0x005, the
// 12-byte block is taken from record offset 17, and the 5-byte block follows at record offset 29
// but lands at image offset 67.
constexpr PointBlock kBlocksBefore008[] = {{0x001, 12, 17}, {0x002, 38, 29}, {0x004, 5, 67}};
// These blocks follow the counted entry list of flag 0x008, which has no constant size and
// therefore splits the table in two. The places are contiguous: 88 + 28 = 116, 116 + 29 = 145, and
// so on up to 172 + 5 = 177, where the part for flag 0x1000 begins.
constexpr PointBlock kBlocksAfter008[] = {{0x010, 28, 88}, {0x020, 29, 116}, {0x040, 5, 145}, {0x080, 7, 150},
                                          {0x100, 2, 157}, {0x200, 13, 159}, {0x800, 5, 172}};

}  // namespace

// Returns 1 for a record that was handled and 0 for one that was refused. A record that fails
// valid() counts as handled, before its length or checksum is looked at: a type 121 record with 32
// in byte 12 yields 1 and goes no further.
int CQrd4Read::readRecord(std::uint8_t type, const unsigned char* r, std::uint16_t length) {
  if (!valid(type, r, length)) return 1;
  switch (type) {
    case 101: return readHeader(r, length);
    case 104: return readSystem(r, length);
    case 108: return readAntennaType(r, length);
    case 109: return readAntennaHeight(r, length);
    case 110: return readDateTime(r, length);
    case 111: return readReference(r, length);
    case 112: return readInitialization(r, length);
    case 113: return readPoint(r, length);
    case 114: return readExtSensor(r, length);
    case 116: return readEventDescr(r, length);
    case 120: return readObservation(r, length);
    case 128: return readLoggingRate(r, length);
    case 131: return readInterval(r, length);
    case 141: return readGlonassEphemeris(r, length);
    case 142: return readGlonassClock(r, length);
    default: return readFixed(r, length);
  }
}

int CQrd4Read::readHeader(const unsigned char* r, std::uint16_t length) {
  // Once a header has been accepted, further header records are skipped unread, so the first one
  // stays in force.
  if (header_.sync() == kQrdSync) return 1;
  if (length < 14) return 0;
  NavraG::_HEADER header;
  std::size_t end = 14u + 2u * r[13];
  // Checked before the entries are read, because their count comes from the record itself. With
  // r[13] = 3 the entries end at 14 + 6 = 20, and a shorter record is refused.
  if (end > length) return 0;
  header.head.put(0, r, 14);
  for (std::uint8_t i = 0; i < r[13]; ++i) header.entries.push_back(qrd::loadU16(r + 14 + 2 * i));
  // The text runs from the end of the entries to a zero byte, the end of the record or 63
  // characters, whichever comes first.
  for (; end < length && r[end] != 0 && header.text.size() < 63; ++end) header.text.push_back(static_cast<char>(r[end]));
  if (!checksumAt(r, length)) return 0;
  header.checksum = qrd::loadU16(r + length);
  declaredVersions_.clear();
  // A refused version leaves header_ as it was and the declared versions empty; the flag and the
  // error text are what remains of this header.
  if (header.mainVersion() != 1 && header.mainVersion() != 2) {
    errorText_ = qrd::invalidMainVersionText(qrd::loadU16(r + 11));
    mainVersionRefused_ = true;
    return 0;
  }
  // The low byte of an entry is the record type and the high byte its version: 0x0278 declares
  // version 2 for type 120.
  for (std::uint16_t entry : header.entries)
    declaredVersions_.emplace(static_cast<std::uint8_t>(entry & 0xFF), static_cast<std::uint8_t>(entry >> 8));
  header_ = header;
  if (conversionPass_ && sink_) sink_->OnReadHeaderRecord(header_);
  return 1;
}

int CQrd4Read::readSystem(const unsigned char* r, std::uint16_t length) {
  if (length != 119 || !checksumAt(r, 119)) return 0;
  const QrdImage record = imageOf(r, length);
  // Kept in both passes, since readInterval needs it to know the layout of its record. The system
  // record therefore has to be read before the interval records that depend on it.
  firmwareVersion_ = record.u32(17);
  if (!conversionPass_) {
    // The first system record that supplies a site code decides it; later ones do not overwrite
    // it.
    if (siteCode_.empty()) siteCode_ = record.wideText(29, 29);
  } else if (sink_) {
    sink_->OnReadSystemRecord(record);
  }
  return 1;
}

// Decodes a 143-byte head and, if bit 0x02 of byte 5 is set, an extension with an optional 24-byte
// block and one optional list. Every step asks the cursor for room first, so a record that ends
// too early is refused.
int CQrd4Read::readAntennaType(const unsigned char* r, std::uint16_t length) {
  if (length < 143) return 0;
  NavraG::_ANTENNA_TYPE antenna;
  antenna.head.put(0, r, 143);
  BlockCursor cursor(r, length, 143);
  const std::uint8_t flags = r[5];
  if (flags & 0x02) {
    if (!cursor.fits(1)) return 0;
    antenna.extensionFlags = cursor.u8();
    if ((antenna.extensionFlags & 0x01) && !cursor.take(antenna.block, 0, 24)) return 0;
    // List A takes precedence when both bits are set. Its three numbers take 2 bytes each, 6 in
    // all; list B has two single bytes and one 2-byte number, 4 in all.
    const bool listA = (antenna.extensionFlags & 0x02) != 0;
    const bool listB = !listA && (antenna.extensionFlags & 0x04) != 0;
    if (listA || listB) {
      if (!cursor.fits(listA ? 6 : 4)) return 0;
      antenna.list[0] = listA ? cursor.u16() : cursor.u8();
      antenna.list[1] = listA ? cursor.u16() : cursor.u8();
      antenna.list[2] = cursor.u16();
      // With a number of 10000 or more the entries are not read, and the flag of the list in
      // question is cleared so that the record does not announce entries it lacks.
      if (antenna.list[0] >= 10000 || antenna.list[1] >= 10000 || antenna.list[2] >= 10000) {
        antenna.extensionFlags &= static_cast<std::uint8_t>(listA ? ~0x02 : ~0x04);
      } else {
        // Entry width depends on bit 0x01 of byte 5 in the head, not on the kind of list: three
        // entries take 6 bytes with the bit set and 12 without it.
        const std::size_t width = (flags & 0x01) ? 2 : 4;
        if (!cursor.fits(width * antenna.list[2])) return 0;
        for (std::uint16_t i = 0; i < antenna.list[2]; ++i)
          antenna.entries.push_back(width == 2 ? cursor.u16() : cursor.u32());
      }
    }
  }
  if (!cursor.checksumHolds()) return 0;
  antenna.checksum = cursor.checksum();
  // The ordinal ties the passes together: the scan files its data under type and ordinal, and the
  // conversion pass looks up the track with the same pair. It advances only for accepted records,
  // so both passes must accept the same records in the same order.
  const std::uint32_t ordinal = ordinals_[AntennaTypeCounter];
  if (!conversionPass_) {
    CQrdTrack::AntennaData data;
    const std::uint8_t code = antenna.head.u8(100);
    // A code of 0, or one GetAntennaByType does not resolve, falls back to the name written in the
    // record.
    if (code == 0 || !GetAntennaByType(code, data.typeName)) data.typeName = antenna.head.wideText(6, 62);
    data.serialNumber = antenna.head.text(68, 32);
    data.verticalOffset = antenna.head.f32(135);
    data.horizontalOffset = antenna.head.f32(139);
    scanAntennaType(108, ordinal, data);
  } else {
    CQrdTrack* track = RouteTrack(108, ordinal);
    if (sink_) sink_->OnReadAntennaTypeRecord(antenna, track);
  }
  ++ordinals_[AntennaTypeCounter];
  return 1;
}

int CQrd4Read::readAntennaHeight(const unsigned char* r, std::uint16_t length) {
  if (length != 11 || !checksumAt(r, 11)) return 0;
  const QrdImage record = imageOf(r, length);
  // Numbered separately from antenna types; the scan and RouteTrack must see the same value for
  // the same record.
  const std::uint32_t ordinal = ordinals_[AntennaHeightCounter];
  if (!conversionPass_) {
    scanAntennaHeight(109, ordinal, record.f32(6), record.u8(10));
  } else {
    CQrdTrack* track = RouteTrack(109, ordinal);
    if (sink_) sink_->OnReadAntennaHeightRecord(record, track);
  }
  ++ordinals_[AntennaHeightCounter];
  return 1;
}

int CQrd4Read::readDateTime(const unsigned char* r, std::uint16_t length) {
  if (length != 36 || !checksumAt(r, 36)) return 0;
  const QrdImage record = imageOf(r, length);
  const std::uint32_t ordinal = ordinals_[DateTimeCounter];
  // The scan hands over the time fields and the initial position together; the conversion pass
  // only routes to the resulting track and delivers the record.
  if (!conversionPass_) {
    CQrdTrack::PointData position;
    position.latitude = record.f64(12);
    position.longitude = record.f64(20);
    position.height = record.f64(28);
    scanDateTime(110, ordinal, record.u16(5), record.u32(7), position);
  } else {
    CQrdTrack* track = RouteTrack(110, ordinal);
    if (sink_) sink_->OnReadDateTimeInitPosRecord(record, track);
  }
  ++ordinals_[DateTimeCounter];
  return 1;
}

// Unpacks a record of optional blocks into an image with constant offsets, so later code can read
// a field without knowing which other blocks were present. Nothing reaches the tracks or the sink
// until the checksum has held.
int CQrd4Read::readPoint(const unsigned char* r, std::uint16_t length) {
  if (length < 17) return 0;
  NavraG::_POINT point;
  point.put(0, r, 17);
  const std::uint16_t flags = point.blockFlags();
  // Block 0x001 is mandatory: the test of byte 23 below and the kind flags at offset 25 both lie
  // inside it.
  if (!(flags & 0x001)) return 0;
  BlockCursor cursor(r, length, 17);
  for (const PointBlock& block : kBlocksBefore008)
    if ((flags & block.flag) && !cursor.take(point, block.place, block.size)) return 0;
  if (!(point.u8(23) & 0x01)) return 0;
  if (flags & 0x008) {
    if (!cursor.fits(1)) return 0;
    const std::uint8_t n = cursor.u8();
    // Each entry has 6 bytes after a single count byte, so n = 2 consumes 13 bytes. As their
    // number varies they go into a list of their own rather than into the image.
    for (std::uint8_t i = 0; i < n; ++i) {
      QrdImage entry(6);
      if (!cursor.take(entry, 0, 6)) return 0;
      point.entries.push_back(std::move(entry));
    }
  }
  for (const PointBlock& block : kBlocksAfter008)
    if ((flags & block.flag) && !cursor.take(point, block.place, block.size)) return 0;
  // One byte selects up to two parts, each with its own flag byte and two more bytes if bit 0x01
  // of that flag is set. With everything present this takes 1 + 3 + 3 = 7 bytes, filling image
  // offsets 177 to 183, just ahead of the checksum at 184.
  if (flags & 0x1000) {
    if (!cursor.take(point, 177, 1)) return 0;
    const std::uint8_t b1 = point.u8(177);
    if (b1 & 0x01) {
      if (!cursor.take(point, 178, 1)) return 0;
      if ((point.u8(178) & 0x01) && !cursor.take(point, 179, 2)) return 0;
    }
    if (b1 & 0x02) {
      if (!cursor.take(point, 181, 1)) return 0;
      if ((point.u8(181) & 0x01) && !cursor.take(point, 182, 2)) return 0;
    }
  }
  if (!cursor.checksumHolds()) return 0;
  point.putU16(184, cursor.checksum());
  // A point with a position block but neither of the 0x0C00 bits gets 0x0800, so kind flags of
  // 0x0001 become 0x0801. This comes after the checksum test and before the passes part, so both
  // work with the same flags.
  if ((flags & 0x010) && !(point.kindFlags() & 0x0C00)) point.putU32(25, point.kindFlags() | 0x0800);
  const std::uint32_t ordinal = ordinals_[PointCounter];
  if (!conversionPass_) {
    const CQrdTrack::RecordSource source = point.temporary() ? CQrdTrack::SourceTemporaryPoint : CQrdTrack::SourcePoint;
    const CQrdTracks::Key key{113, ordinal};
    // One point record can supply an antenna height and a point, and both are filed under the same
    // key. The offsets 67 and 71 are meaningful only when block 0x004 was taken.
    if (flags & 0x004) {
      CQrdTrack::AntennaData antenna;
      antenna.source = source;
      antenna.heightReading = point.f32(67);
      antenna.heightKind = point.u8(71);
      if (tracks_.SetAntennaHeight(key, antenna)) startTimeSet_ = 0;
    }
    CQrdTrack::PointData data;
    data.source = source;
    bool any = false;
    if (flags & 0x002) {
      data.pointId = point.wideText(29, 38);
      // An empty identifier does not count as data: without a position block, such a record leaves
      // the track's point alone.
      if (!data.pointId.empty()) {
        any = true;
        SetDone(kScanPointName);
      }
    }
    if (flags & 0x010) {
      data.latitude = point.f64(92);
      data.longitude = point.f64(100);
      data.height = point.f64(108);
      any = true;
    }
    if (any && tracks_.SetPoint(key, data)) startTimeSet_ = 0;
  } else {
    CQrdTrack* track = RouteTrack(113, ordinal);
    if (sink_) sink_->OnReadPointRecord(point, track);
  }
  ++ordinals_[PointCounter];
  return 1;
}

int CQrd4Read::readLoggingRate(const unsigned char* r, std::uint16_t length) {
  if (length != 14 || !checksumAt(r, 14)) return 0;
  const QrdImage record = imageOf(r, length);
  const std::uint32_t ordinal = ordinals_[LoggingRateCounter];
  if (!conversionPass_) {
    // The scan passes on only the rate; the full record is delivered in the conversion pass.
    scanLoggingRate(128, ordinal, static_cast<long>(record.u32(6)));
  } else {
    CQrdTrack* track = RouteTrack(128, ordinal);
    if (sink_) sink_->OnReadLoggingRate(record, track);
  }
  ++ordinals_[LoggingRateCounter];
  return 1;
}

// Walks the channel entries of one epoch and copies each into a slot of constant layout: flags at
// 0, satellite number at 4, measurement at 5, Doppler at 19 and the extra 10 bytes at 23. Along
// the way it collects a mask of the signal kinds seen.
int CQrd4Read::readObservation(const unsigned char* r, std::uint16_t length) {
  if (length < 16) return 0;
  if (r[15] != 0x82 && r[15] != 0xB4) return 0;
  const std::uint32_t week = qrd::loadU16(r + 5);
  const std::uint32_t ms = qrd::loadU32(r + 7);
  // With the week in the upper half and the milliseconds in the lower, a plain comparison orders
  // epochs across a week change: week 1500 at 0 ms is greater than week 1499 at 604799000 ms.
  const std::uint64_t epoch = (static_cast<std::uint64_t>(week) << 32) | ms;
  // Refuses repeated and earlier epochs. A second pass over the same file needs lastEpochTime_ set
  // back first, or its epochs would be refused here.
  if (epoch <= lastEpochTime_) return 0;
  lastEpochTime_ = epoch;
  if (!conversionPass_) {
    noteObservationEpoch(week, ms, false);
    // 0xFE0 is the union of the seven bits given to recordObsType below, 0x020 to 0x800. Once all
    // are found the scan needs only the epoch times, and the channels are not decoded.
    if (allFound(0xFE0)) return 1;
  }
  NavraG::_OBSERVATION& obs = observation_;
  obs.resize(obs.size());
  obs.put(0, r, 16);
  const std::uint8_t sizeCode = r[12];
  // A size code of 40 gives 21 bytes, and 25 gives the minimum of 14. Below 19 the subtraction
  // wraps in eight bits, so 10 gives 247.
  const std::size_t measurement =
      sizeCode >= 19 ? std::max<std::size_t>(14, sizeCode - 19u) : static_cast<std::uint8_t>(sizeCode - 19);
  const bool doppler = (r[14] & 0x20) != 0;
  const bool extra = (r[14] & 0x80) != 0;
  // The start of the first channel comes from the record: r[11] = 14 puts it at offset 16.
  std::size_t at = 2u + r[11];
  std::size_t stored = 0;
  std::uint8_t mask = 0;
  while (at < length && stored < NavraG::_OBSERVATION::kChannels) {
    // A channel cut off by the record's end stops the loop without refusing the record; the
    // channels already stored are kept.
    if (at + 5 > length) break;
    const std::uint32_t flags = qrd::loadU32(r + at);
    const std::uint8_t prn = r[at + 4];
    at += 5;
    // An unused entry consists of its 5 leading bytes only, so the next one starts right after it.
    if (!(flags & 0x80) || prn == 0 || prn > 32) continue;
    const std::size_t needed = measurement + (doppler ? 4 : 0) + (extra ? 10 : 0);
    if (at + needed > length) break;
    const std::size_t place = obs.channel(stored);
    obs.putU32(place, flags);
    obs.putU8(place + 4, prn);
    // At most 14 bytes fit the slot, but the cursor moves on by the full measurement size, which
    // keeps the next channel aligned when the record holds more.
    obs.put(place + 5, r + at, std::min<std::size_t>(measurement, 14));
    at += measurement;
    if (doppler) {
      obs.put(place + 19, r + at, 4);
      at += 4;
    }
    if (extra) {
      obs.put(place + 23, r + at, 10);
      at += 10;
    }
    // The bytes of such a channel have to be consumed, but it is not kept. Its slot is blanked and
    // stored does not advance, so the next channel reuses the slot, or it stays blank if none
    // follows.
    if (flags & 0x10000) {
      const QrdImage blank(NavraG::_OBSERVATION::kChannelSize);
      obs.put(place, blank.data(), blank.size());
      continue;
    }
    // Two bits give four signal kinds, one mask bit each; the fourth counts only if none of the
    // 0x3800 bits is set.
    switch (flags & 0x60) {
      case 0x00: mask |= 0x01; break;
      case 0x20: mask |= 0x02; break;
      case 0x40: mask |= 0x04; break;
      default:
        if (!(flags & 0x3800)) mask |= 0x08;
        break;
    }
    ++stored;
  }
  obs.putU8(16, static_cast<std::uint8_t>(stored));
  obs.putU8(17, mask);
  // Tested after decoding but before any observation type is recorded or the epoch delivered, so
  // the contents of a damaged record go no further than the reused buffer.
  if (!checksumAt(r, length)) return 0;
  obs.putU16(NavraG::_OBSERVATION::kChecksum, qrd::loadU16(r + length));
  if (!conversionPass_) {
    // A mask of 0x05 with Doppler records L1, C1, D1, L2, P2 and D2. The second-frequency types
    // depend on the 0x0C bits.
    recordObsType(ObsL1, 0x020);
    if (mask & 0x01) recordObsType(ObsC1, 0x040);
    if (mask & 0x02) recordObsType(ObsP1, 0x040);
    if (doppler) recordObsType(ObsD1, 0x080);
    if (mask & 0x0C) {
      recordObsType(ObsL2, 0x100);
      if (mask & 0x04) recordObsType(ObsP2, 0x200);
      if (mask & 0x08) recordObsType(ObsUncoded, 0x800);
      if (doppler) recordObsType(ObsD2, 0x400);
    }
  } else if (sink_) {
    sink_->OnReadObservationRecord(obs);
  }
  // The result is 0 when no kept channel set a mask bit, for example in an epoch without channels.
  return mask != 0 ? 1 : 0;
}

int CQrd4Read::readReference(const unsigned char* r, std::uint16_t length) {
  if (length < 77) return 0;
  // The record has 77 bytes, or 177 with the optional part. The checksum is looked for at this
  // computed end, not at the stated length.
  const std::size_t end = 77 + ((r[56] & 0x04) ? 100 : 0);
  if (end > length || !checksumAt(r, end)) return 0;
  if (conversionPass_ && sink_) sink_->OnReadReferenceRecord(imageOf(r, end));
  return 1;
}

int CQrd4Read::readInitialization(const unsigned char* r, std::uint16_t length) {
  if (length < 23) return 0;
  std::size_t end = 23;
  // A zero in byte 22 announces 68 more bytes, whose own flag at offset 61 announces another 29.
  // The end is thus 23, 91 or 120, and the room for the 68 bytes is checked before that flag is
  // read.
  if (r[22] == 0) {
    if (end + 68 > length) return 0;
    const bool further = (r[end + 38] & 0x01) != 0;
    end += 68 + (further ? 29 : 0);
  }
  if (end > length || !checksumAt(r, end)) return 0;
  if (conversionPass_ && sink_) sink_->OnReadInitializationRecord(imageOf(r, end));
  return 1;
}

int CQrd4Read::readExtSensor(const unsigned char* r, std::uint16_t length) {
  if (length < 12) return 0;
  NavraG::_EXT_SEN_DATA sensor;
  sensor.put(0, r, 12);
  const std::uint8_t flags = r[11];
  // The one 46-byte block goes to a place that tells its kind: 12 to 57 or 58 to 103, with the
  // checksum at 104. Bit 0x01 wins over 0x02, and 0 stands for no block.
  const std::size_t place = (flags & 0x01) ? 12 : (flags & 0x02) ? 58 : 0;
  BlockCursor cursor(r, length, 12);
  if (place != 0 && !cursor.take(sensor, place, 46)) return 0;
  if (!cursor.checksumHolds()) return 0;
  sensor.putU16(104, cursor.checksum());
  // A block whose first byte has a zero low half is accepted but not delivered.
  if (place != 0 && (sensor.u8(place) & 0x0F) && conversionPass_ && sink_)
    sink_->OnReadExternalSensorDataRecord(sensor);
  return 1;
}

int CQrd4Read::readEventDescr(const unsigned char* r, std::uint16_t length) {
  if (length < 7) return 0;
  NavraG::_EVENT_DESCR descr;
  descr.head.put(0, r, 7);
  BlockCursor cursor(r, length, 7);
  // Two descriptions make 7 + 2 * 172 = 351 bytes ahead of the checksum; a count larger than the
  // record can hold ends in a refusal.
  for (std::uint8_t i = 0; i < r[6]; ++i) {
    QrdImage one(172);
    if (!cursor.take(one, 0, 172)) return 0;
    descr.descriptions.push_back(std::move(one));
  }
  if (!cursor.checksumHolds()) return 0;
  descr.checksum = cursor.checksum();
  if (conversionPass_ && sink_) sink_->OnReadEventDescrRecord(descr);
  return 1;
}

int CQrd4Read::readInterval(const unsigned char* r, std::uint16_t length) {
  if (length < 18) return 0;
  NavraG::_INTERVAL interval;
  interval.put(0, r, 18);
  BlockCursor cursor(r, length, 18);
  const std::uint8_t flags = r[17];
  if ((flags & 0x04) && !cursor.take(interval, 18, 6)) return 0;
  // The extra byte is expected only from firmware above 0x30000. Taking it from older files would
  // shift the cursor one byte past the true end of the data.
  if ((flags & 0x08) && firmwareVersion_ > 0x30000 && !cursor.take(interval, 24, 1)) return 0;
  if (!cursor.checksumHolds()) return 0;
  interval.putU16(25, cursor.checksum());
  if (conversionPass_ && sink_) sink_->OnReadIntervalRecord(interval);
  return 1;
}

int CQrd4Read::readGlonassEphemeris(const unsigned char* r, std::uint16_t length) {
  if (length < 141) return 0;
  const std::size_t end = 141 + ((r[14] & 0x01) ? 10 : 0);
  if (end > length || !checksumAt(r, end)) return 0;
  QrdImage record = imageOf(r, end);
  // The record's GPS time becomes the GLONASS time: minus the leap seconds in force at the
  // record's own epoch, rounded to 10 ms.
  mjd::time t(static_cast<int>(record.u16(15)), record.u32(17) / 1000.0);
  // The leap seconds are looked up before t is changed, hence for the record's own epoch.
  t.SubSeconds(static_cast<double>(GetGPSLeapSeconds(t)));
  t.RoundTo(10.0);
  int week = 0;
  double seconds = 0.0;
  // Week and seconds are split again because the subtraction can cross a week boundary: week 2000
  // at 5 s less 18 s becomes week 1999 at 604787 s.
  t.GetAsGpsTime(week, seconds);
  record.putU16(15, static_cast<std::uint16_t>(week));
  record.putU32(17, static_cast<std::uint32_t>(std::llround(seconds * 1000.0)));
  if (conversionPass_ && sink_) sink_->OnReadGlonassEphemerisRecord(record);
  return 1;
}

int CQrd4Read::readGlonassClock(const unsigned char* r, std::uint16_t length) {
  if (length < 24) return 0;
  // Bit 0x100 of the word at offset 12 adds 26 bytes, so the checksum follows at 24 or 50.
  const std::size_t end = 24 + ((qrd::loadU32(r + 12) & 0x100) ? 26 : 0);
  if (end > length || !checksumAt(r, end)) return 0;
  if (conversionPass_ && sink_) sink_->OnReadGlonassClockInfoRecord(imageOf(r, end));
  return 1;
}

// Serves the types that need no decoding of their own: length and checksum are verified in both
// passes, and the unchanged record goes to its sink slot in the conversion pass. A type without a
// slot here still counts as handled if its checksum holds.
int CQrd4Read::readFixed(const unsigned char* r, std::uint16_t length) {
  const std::uint8_t type = r[4];
  const std::uint16_t fixed = fixedLength(type);
  if (fixed != 0 && length != fixed) return 0;
  if (!checksumAt(r, length)) return 0;
  if (!conversionPass_ || !sink_) return 1;
  const QrdImage record = imageOf(r, length);
  switch (type) {
    case 102: sink_->OnReadJobRecord(record); break;
    case 105: sink_->OnReadDiagnosticRecord(record); break;
    case 115: sink_->OnReadEphemerisRecord(record); break;
    case 117: sink_->OnReadSatelliteSettingsRecord(record); break;
    case 121: sink_->OnReadAlmanacRecord(record); break;
    case 122: sink_->OnReadIonoUTCRecord(record); break;
    case 123: sink_->OnReadPage25_HealthRecord(record); break;
    case 124: sink_->OnReadPage25_AntiSpoofingRecord(record); break;
    case 125: sink_->OnReadTimeZone(record); break;
    case 127: sink_->OnReadCanceledPoint(record); break;
    case 130: sink_->OnReadSurveyRecord(record); break;
    case 140: sink_->OnReadGlonassAlmanacRecord(record); break;
    default: break;
  }
  return 1;
}
