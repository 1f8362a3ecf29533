#pragma once
// A row: the packed point record the user-ASCII and Ivra imports convert every incoming
// point into before it becomes a PointRecord, with the row's link to the list holding it.

#include <cstdint>
#include <string_view>

namespace mirel {

class CPointRowList;

inline constexpr std::int32_t kRowRecordKindPoint = 34;
inline constexpr std::int32_t kRowClassNone = 127;
inline constexpr std::uint32_t kRowNotInList = 0x80000000u;
inline constexpr std::int32_t kNoOrderNumber = -1;

enum RowCoordinateFlags : std::int32_t { kRowHasX = 1, kRowHasY = 2, kRowHasH = 4 };

#pragma pack(push, 1)
struct PointRowRecord {
  char pointNumber[17];
  std::int32_t pointClass;
  std::uint8_t reserved1[16];
  double sortValue;
  std::int32_t recordKind;
  std::int32_t coordinateFlags;
  std::uint8_t reserved2[8];
  double x;
  double y;
  double h;
  std::uint8_t reserved3[128];
};
#pragma pack(pop)
static_assert(sizeof(PointRowRecord) == 213, "a row record is copied as one packed block");

// From a point of the user-ASCII template library: its type character gives the flags
// ('!' position, '#' position and height, '%' and '\'' height only, anything else none).
PointRowRecord rowRecordFromTemplatePoint(std::string_view pointNumber, double x, double y, double h, char type);
// From a point of the Ivra library: a clear no-position bit gives X and Y, a clear
// no-height bit H; a class of 0 becomes 127.
PointRowRecord rowRecordFromIvraPoint(std::string_view pointNumber, double x, double y, double h, bool noPosition,
                                      bool noHeight, std::int32_t pointClass);

// Carried for the rows' callers, never interpreted here.
struct RowContext {
  std::uint32_t handle = 0;
  std::uint32_t second = 0;
  std::uint32_t flags = 0;
};

class CPointRow {
 public:
  CPointRow();
  explicit CPointRow(const PointRowRecord& record);
  CPointRow(const CPointRow&) = default;
  CPointRow& operator=(const CPointRow&) = default;

  const PointRowRecord* recordAddress() const { return &record_; }
  PointRowRecord record() const { return record_; }
  void setRecord(const PointRowRecord& record) { record_ = record; }

  std::int32_t orderNumber() const { return orderNumber_; }
  void setOrderNumber(std::int32_t order) { orderNumber_ = order; }
  std::uint32_t status() const { return status_; }
  const RowContext& context() const { return context_; }

  const CPointRowList* owner() const { return owner_; }
  std::uint32_t index() const { return index_; }

 private:
  friend class CPointRowList;

  RowContext context_;
  const CPointRowList* owner_ = nullptr;
  std::uint32_t index_ = kRowNotInList;
  std::int32_t orderNumber_ = kNoOrderNumber;
  PointRowRecord record_;
  std::uint32_t status_ = 0;
};

}  // namespace mirel
