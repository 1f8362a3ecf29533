#pragma once
// Stand-in for the maker's user-ASCII library: the file object the coordinate editor gets
// with GetIUserAsciiFile, reading a text file of points with a template, and the template
// record's starting values, stored block and restore. No Qt. The reading rules and the
// block are defined in README.md.

#include "maker/txq002/UserAsciiTemplate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace UserAsciiFile {

// Column mask bits of a row's point data.
enum ColumnMask : std::uint16_t { kMaskPointNumber = 1, kMaskX = 2, kMaskY = 4, kMaskH = 8 };

// Type characters: the coordinates a row holds.
inline constexpr char kTypePosition = '!';        // X and Y
inline constexpr char kTypePositionHeight = '#';  // X, Y and H
inline constexpr char kTypeHeight = '%';          // H without a full position
inline constexpr char kTypeNone = ' ';

struct _POINTDATA {
  char pointNumber[17] = {};  // at most 16 bytes, never splitting a GBK character
  double x = 0;
  double y = 0;
  double h = 0;
  char type = kTypeNone;
  std::uint16_t mask = 0;
};

// One row read; its pointers stay valid until the rows are ended or another file is read.
struct _ROW {
  std::int32_t line = 0;                 // 1-based data line (the keyword's lines when one is set)
  const _POINTDATA* point = nullptr;
  const char* code = nullptr;            // null when the template has no code column
};

// Results of ReadFile.
enum ReadResult : int {
  kReadOk = 0,
  kReadNoTemplate = 1,   // no template was set
  kReadCannotRead = 2,   // missing, not a regular file, too large, unreadable
};

class IUserAsciiFile {
 public:
  virtual ~IUserAsciiFile() = default;

  // The number of rows of the last read (the argument is the row kind; 0: points).
  virtual int GetRowCount(int kind) const = 0;
  // The row, from 0; null outside the rows.
  virtual const _ROW* GetRow(int index) const = 0;
  // The template of the next read (copied).
  virtual void SetTemplate(const _USERDEFTEMPLATE* record) = 0;
  // Reads the file with the template; kReadOk when it succeeded.
  virtual int ReadFile(const char* path) = 0;
  // Once after a successful read, before the rows are taken.
  virtual void BeginRows() = 0;
  // Once after the rows were taken: the rows are let go.
  virtual void EndRows() = 0;

  static void InitializeTemplate(_USERDEFTEMPLATE* record);
  // Fills record from a block made by StoreUserDefTemplate; false (record untouched) for a
  // block that is damaged, truncated or lengthened.
  static bool RestoreUserDefTemplate(const void* block, std::size_t length, _USERDEFTEMPLATE* record);
  // The block of record (its first 32-bit word its length); the length, 0 on failure.
  static std::size_t StoreUserDefTemplate(const _USERDEFTEMPLATE& record, std::string& block);
};

// A new file object, or none.
std::unique_ptr<IUserAsciiFile> GetIUserAsciiFile();

}  // namespace UserAsciiFile
