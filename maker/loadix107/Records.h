#pragma once
// The records the upload library exchanges with its callers, field by field as the engine
// reads them, at the sizes the engine relies on. No I/O.

#include <cstdint>

namespace loadix107 {

// Port number minus 1 (0 is COM1).
using COM_PORT = int;
enum COM_BAUD_RATE : int { COM_BAUD_38400 = 0, COM_BAUD_19200 = 1, COM_BAUD_9600 = 2, COM_BAUD_4800 = 3, COM_BAUD_2400 = 4 };
using FIL_HANDLE = unsigned short;

inline constexpr int FIL_BUFFER_SIZE = 450;
inline constexpr short FIL_MODE_READ = 0;
inline constexpr short FIL_MODE_WRITE = 769;

// One block of a file.
struct FIL_BUFFER {
  char data[FIL_BUFFER_SIZE] = {};
  unsigned short count = 0;  // valid bytes in data
};
static_assert(sizeof(FIL_BUFFER) == 452);

// One directory entry: base name and extension blank-padded and NUL-ended.
struct FIL_DSTAT {
  char name[9] = {};
  char ext[11] = {};
  std::uint32_t size = 0;
};

// One device ("A:" the memory card, "C:" the internal memory).
struct FIL_DEVINFO {
  char device[16] = {};
  std::uint32_t freeBytes = 0;
};

// The common record of a system-kind object, and a program on the instrument (family 0):
// header length, type at byte 4, version at 8 and 10, name at 12, identifier (article
// number) at 40, payload size at 44.
struct LDR_GEN_OBJ_TY {
  std::uint16_t headerLength = 0;
  std::uint16_t reserved = 0;
  std::uint32_t objectType = 0;
  std::uint16_t versionMajor = 0;
  std::uint16_t versionMinor = 0;
  char name[28] = {};
  std::uint32_t identifier = 0;
  std::uint32_t payloadSize = 0;
};
static_assert(sizeof(LDR_GEN_OBJ_TY) == 48);

// The common record of an application-kind object, and a program on the instrument
// (families 1 and 4): type at byte 2, version at 4, 6 and 8, name at 10, payload size at 44.
struct LDR_OBJ_GEN_Fx_TYPE {
  std::uint16_t headerLength = 0;
  std::uint16_t objectType = 0;
  std::uint16_t versionMajor = 0;
  std::uint16_t versionMinor = 0;
  std::uint16_t versionBuild = 0;
  char name[32] = {};
  std::uint16_t reserved = 0;
  std::uint32_t payloadSize = 0;
};
static_assert(sizeof(LDR_OBJ_GEN_Fx_TYPE) == 48);

// A text module (system kind): the program it belongs to (name, handle), its language slot,
// and the handle the file presets (0 = none).
struct LDR_OBJ_TEXT_TY {
  char name[20] = {};
  std::int16_t programHandle = 0;
  std::uint32_t identifier = 0;
  std::uint8_t languageSlot = 0;
  std::int16_t value = 0;
  std::uint16_t presetHandle = 0;
  std::uint8_t attribute = 0;
};
static_assert(sizeof(LDR_OBJ_TEXT_TY) == 36);

// A text module (application kind): as above, with a second text and a description.
struct LDR_OBJ_TEXT_Fx_TYPE : LDR_OBJ_TEXT_TY {
  char secondText[20] = {};
  char description[16] = {};
};
static_assert(sizeof(LDR_OBJ_TEXT_Fx_TYPE) == 72);

// A character set; the low byte of the attribute word is the set's number.
struct LDR_OBJ_CHRSET_TY {
  std::uint16_t attribute = 0;
  std::uint8_t table[312] = {};
};
static_assert(sizeof(LDR_OBJ_CHRSET_TY) == 314);

struct LDR_OBJ_CHRSET_Fx_TYPE {
  std::uint16_t attribute = 0;
  std::uint8_t value1 = 0;
  std::uint8_t value2 = 0;
  std::uint8_t table[312] = {};
};
static_assert(sizeof(LDR_OBJ_CHRSET_Fx_TYPE) == 316);

// A C program's record, passed as read from the file.
struct LDR_OBJ_C_TY {
  std::uint8_t bytes[804] = {};
};
using LDR_OBJ_C_Fx_TYPE = LDR_OBJ_C_TY;

// A Palbasic program's record: code offset (low 16 bits of the first value), first section
// size (second value), second section size (fourth value).
struct LDR_OBJ_BASIC_TY {
  std::uint32_t values[4] = {};
  std::uint8_t table[508] = {};
};
static_assert(sizeof(LDR_OBJ_BASIC_TY) == 524);
using LDR_OBJ_BASIC_Fx_TYPE = LDR_OBJ_BASIC_TY;

// One transfer block.
struct LDR_BUFFER {
  char data[450] = {};
  unsigned short count = 0;  // valid bytes in data
};
static_assert(sizeof(LDR_BUFFER) == 452);
using LDR_BUFFER_Fx = LDR_BUFFER;

// The memory a block goes to: 1 the code memory of a Palbasic program's first section.
enum LDR_MEMORY_TY : int { LDR_MEMORY_DATA = 0, LDR_MEMORY_CODE = 1 };

// The languages of a program's loaded text modules.
struct LDR_LANGUAGES {
  short count = 0;
  char names[3][20] = {};
};

// The instrument's memory: free bytes, (unused), largest free block, used bytes.
struct MEM_INFO {
  std::uint32_t words[4] = {};
};

// The flash memory: free bytes, used bytes, largest free block.
struct MEM_FLASH_STATUS {
  std::uint32_t words[3] = {};
};

// The instrument's device: its class (6, 7 and 8 the special classes) and its equipment
// bits (0x8 target recognition, 0x800 target search).
struct CSV_DEVICE {
  short deviceClass = 0;
  std::uint32_t deviceType = 0;
};

// The distance meter: its class (0 none) and what it carries.
struct EDM_DEVICE {
  short edmClass = 0;
  bool guideLight = false;
  bool distanceLaser = false;
  bool laserPointer = false;
};

// The character-set management table: free places and entries.
struct BMM_CHARSET_STAT {
  std::uint16_t freePlaces = 0;
  std::uint16_t entries = 0;
};

}  // namespace loadix107
