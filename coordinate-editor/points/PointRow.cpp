/*
 * Packs incoming points from two import sources into one row layout. A shared helper fills the
 * number, coordinates and record kind, then each public conversion adds the class and the flags
 * that say which coordinates count.
 */
#include "coordinate-editor/points/PointRow.h"

#include "platform/text/Gbk.h"

#include <cstring>

namespace mirel {
namespace {

PointRowRecord pointRecord(std::string_view pointNumber, double x, double y, double h) {
  PointRowRecord record{};
  // One byte less than the field is filled, so the zeroed record always keeps a NUL after the
  // number.
  const std::size_t length = platform::text::gbkCutLength(pointNumber, sizeof record.pointNumber - 1);
  if (length > 0) std::memcpy(record.pointNumber, pointNumber.data(), length);
  record.x = x;
  record.y = y;
  record.h = h;
  record.recordKind = kRowRecordKindPoint;
  return record;
}

std::int32_t flagsOfTemplateType(char type) {
  switch (type) {
    case '!': return kRowHasX | kRowHasY;
    case '#': return kRowHasX | kRowHasY | kRowHasH;
    case '%':
    case '\'': return kRowHasH;
    default: return 0;
  }
}

}  // namespace

PointRowRecord rowRecordFromTemplatePoint(std::string_view pointNumber, double x, double y, double h, char type) {
  PointRowRecord record = pointRecord(pointNumber, x, y, h);
  record.pointClass = kRowClassNone;
  record.coordinateFlags = flagsOfTemplateType(type);
  return record;
}

PointRowRecord rowRecordFromIvraPoint(std::string_view pointNumber, double x, double y, double h, bool noPosition,
                                      bool noHeight, std::int32_t pointClass) {
  PointRowRecord record = pointRecord(pointNumber, x, y, h);
  record.pointClass = pointClass == 0 ? kRowClassNone : pointClass;
  // With a position but no height this gives 1 | 2 = 3. The coordinate values are stored either
  // way, so readers must go by the flags.
  record.coordinateFlags = (noPosition ? 0 : kRowHasX | kRowHasY) | (noHeight ? 0 : kRowHasH);
  return record;
}

CPointRow::CPointRow() : record_{} {}

CPointRow::CPointRow(const PointRowRecord& record) : record_(record) {}

}  // namespace mirel
