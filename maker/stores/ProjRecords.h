#pragma once
// The stored records of the project database: named data blocks of a kind (kind 4 holds
// the coordinate editor's user-ASCII templates), reached through the project database's
// interface object. Every use is bracketed by OpenAccess and CloseAccess; ReleaseInterface
// ends a caller's use of the interface object, which the caller never deletes.

#include <cstddef>
#include <cstdint>

namespace stores {

// A record's header: its name (NUL-terminated, at most 47 bytes) at 0, its kind at 48 and
// the length of its data block, 32-bit little-endian, at 49.
inline constexpr std::size_t kRecordHeaderSize = 64;
inline constexpr std::size_t kRecordNameLimit = 47;
inline constexpr std::size_t kRecordKindOffset = 48;
inline constexpr std::size_t kRecordLengthOffset = 49;

inline constexpr int kRecordKindUserAsciiTemplate = 4;

class IProjRecord {
 public:
  // The header bytes (kRecordHeaderSize); null when the record is gone or access is closed.
  virtual const unsigned char* Header() = 0;
  // Non-zero when the whole data block was read: *block is then allocated with malloc (the
  // caller frees it; null for an empty block) and *length its length. A stored block
  // shorter than its header says is refused, never read past.
  virtual int ReadBlock(void** block, std::int32_t* length) = 0;
  // Replaces the data block and the header's length in one step; zero on failure.
  virtual int WriteBlock(const void* block, std::int32_t length) = 0;
  virtual const char* Name() = 0;
  // Removes the record from the database; non-zero when it was there.
  virtual int Remove() = 0;
  // Ends the caller's use of a record that a look-up or a creation gave; entries of a
  // table belong to the table and ignore it.
  virtual void Release() = 0;

 protected:
  virtual ~IProjRecord() = default;
};

// The records of one kind, in name order as they stood when the table was asked for.
class IProjRecordTable {
 public:
  virtual void SetPosition(int position) = 0;
  virtual int Count() = 0;
  // The entry at an index counted from the position; null beyond the last.
  virtual IProjRecord* EntryAt(int index) = 0;
  // Deletes every record of the kind; non-zero on success.
  virtual int DeleteAll() = 0;

 protected:
  virtual ~IProjRecordTable() = default;
};

class IProjRecordStore {
 public:
  virtual ~IProjRecordStore() = default;
  // Non-zero when the project database is open. The arguments are 0 and 0.
  virtual int OpenAccess(int mode, int options) = 0;
  virtual void CloseAccess() = 0;
  virtual void ReleaseInterface() = 0;
  // The table of a kind as it stands now (valid until the next call for the same kind; its
  // names can be walked after the close); null when access is closed.
  virtual IProjRecordTable* RecordTable(int kind) = 0;
  // The record of that name and kind, or null.
  virtual IProjRecord* FindRecord(const char* name, int kind) = 0;
  // A new empty record of that name and kind; null when access is closed, the name is
  // empty or too long, or such a record exists.
  virtual IProjRecord* CreateRecord(const char* name, int kind) = 0;
};

}  // namespace stores
