#pragma once
// The 32-bit value every explorer-tree node carries: which side it lies on, what it is,
// what it allows, and for numbered instrument items the item's number in the upper half.

#include <cstdint>

namespace drivers {

using TreeItemData = std::uint32_t;

inline constexpr TreeItemData TID_CAN_DELETE = 0x01;
inline constexpr TreeItemData TID_CAN_DRAG = 0x02;
inline constexpr TreeItemData TID_CAN_RENAME = 0x04;
inline constexpr TreeItemData TID_FOLDER = 0x08;
inline constexpr TreeItemData TID_ROOT = 0x10;
inline constexpr TreeItemData TID_CAN_NEW_FOLDER = 0x20;
inline constexpr TreeItemData TID_DROP_TARGET = 0x40;
inline constexpr TreeItemData TID_FILE = 0x80;
inline constexpr TreeItemData TID_NO_MEDIUM = 0x100;
inline constexpr TreeItemData TID_INTERNAL_MEMORY = 0x200;
inline constexpr TreeItemData TID_INSTRUMENT = 0x400;
inline constexpr TreeItemData TID_NAMED_FILE = 0x800;

inline constexpr std::uint32_t tidNumber(TreeItemData value) { return value >> 16; }
inline constexpr TreeItemData withNumber(std::uint32_t number, TreeItemData low) {
  return (number << 16) | (low & 0xFFFFu);
}

// What the views allow for a node (the commands and drag rules read from the value alone).
inline constexpr bool canRename(TreeItemData v) { return (v & TID_CAN_RENAME) != 0; }
inline constexpr bool canDelete(TreeItemData v) { return (v & TID_CAN_DELETE) != 0; }
inline constexpr bool canNewFolder(TreeItemData v) { return (v & TID_CAN_NEW_FOLDER) != 0; }
inline constexpr bool canDrag(TreeItemData v) { return (v & TID_CAN_DRAG) != 0; }
inline constexpr bool showsFileInfo(TreeItemData v) { return (v & TID_FILE) != 0; }
inline constexpr bool isInstrumentSide(TreeItemData v) { return (v & TID_INSTRUMENT) != 0; }

// Drop effect between the two panes: 0 none, 2 copy, 3 copy or move.
inline constexpr int dropEffect(TreeItemData source, TreeItemData target) {
  if ((target & TID_DROP_TARGET) == 0 || (source & TID_CAN_DRAG) == 0) return 0;
  return (source & TID_CAN_DELETE) != 0 ? 3 : 2;
}

// The named values of the catalogue.
namespace tid {
inline constexpr TreeItemData kPortInserted = 0x410;
inline constexpr TreeItemData kPortNoInstrument = 0x400;
inline constexpr TreeItemData kPortOpen = 0x441;
inline constexpr TreeItemData kJobsFolder = 0x441;
inline constexpr TreeItemData kCodelistsFolder = 0x44B;
inline constexpr TreeItemData kFormatsFolder = 0x449;
inline constexpr TreeItemData kOldFormatsFolder = 0x448;
inline constexpr TreeItemData kOldDataItem = 0x443;
inline constexpr TreeItemData kOldMeasurementItem = 0x403;
inline constexpr TreeItemData kMemoryCard = 0x46B;
inline constexpr TreeItemData kCardFolder = 0x46F;
inline constexpr TreeItemData kCardFile = 0x487;
inline constexpr TreeItemData kInternalMemory = 0x60A;
inline constexpr TreeItemData kCodeFolder = 0x64A;
inline constexpr TreeItemData kCdRom = 0x10;
inline constexpr TreeItemData kDriveRoot = 0x70;
inline constexpr TreeItemData kCardDriveNoMedium = 0x110;
inline constexpr TreeItemData kReadOnlyFolder = 0x0A;
inline constexpr TreeItemData kTeskFolder = 0x6A;
inline constexpr TreeItemData kFolder = 0x6F;
inline constexpr TreeItemData kReadOnlyFile = 0x82;
inline constexpr TreeItemData kFile = 0x87;
inline constexpr TreeItemData kNamedFile = 0x818;
inline constexpr TreeItemData kNamedFolder = 0x18;
}  // namespace tid

}  // namespace drivers
