#pragma once
// Stand-in for the maker's code-list database manager: each code list is an SQLite file
// (".crf"); control files (".ref") hold several. The records are the fixed layouts the
// code-list library exchanges with it; every call returns a 16-bit status, 0 for success.
// Schema, releases and statuses: README.md. Process-wide state (the work folder, the
// open databases): one thread at a time.

#include "maker/ivra015/Ivra015.h"

#include <cstdint>

#pragma pack(push, 1)
struct _TRN_CODELIST {
  char reserved[4];
  char name[31];
  char author[31];
  double date;  // MJD of local time
  char fileName[514];
  std::uint16_t templateId;
};
struct _TRN_LAYER {
  std::uint16_t id;
  char name[31];
};
struct _TRN_THEMCODE {
  std::uint16_t id;
  std::uint16_t layerId;
  char code[9];
  char name[31];
  std::uint8_t objectType;  // 1 point, 2 line, 3 polygon, 4 free
};
struct TRN_CODE_SHORTCUT {
  std::uint16_t codeId;
  std::uint16_t shortCut;
};
struct _TRN_ATTRIB {
  std::uint16_t id;
  std::uint16_t codeId;
  char name[31];
  std::uint8_t valueType;  // 1 character, 2 real, 3 integer
  char text[255];          // choice list or range (items separated by 0x01), or a text default
  std::uint8_t flags;      // 0x01 list, 0x02 range, 0x04 mandatory, 0x08 default, 0x10 fixed, 0x20
  double defaultValue;
};
struct _TRN_RELEASE {
  std::uint8_t major;
  std::uint8_t minor;
  char reserved[25];
};
#pragma pack(pop)
static_assert(sizeof(_TRN_CODELIST) == 590 && sizeof(_TRN_LAYER) == 33 && sizeof(_TRN_THEMCODE) == 45);
static_assert(sizeof(TRN_CODE_SHORTCUT) == 4 && sizeof(_TRN_ATTRIB) == 300 && sizeof(_TRN_RELEASE) == 27);

enum : short {
  TRN_OK = 0,
  TRN_OLDER_RELEASE = 3330,  // opened; the file was written by an older release
  TRN_NOT_A_DATABASE = 3331, // not a code-list database, or a damaged one
  TRN_CANNOT_WRITE = 3332,   // the file cannot be created or written
  TRN_BAD_HANDLE = 3333,
  TRN_READ_ONLY = 3334,      // a write on a database opened for reading
  TRN_NO_WORK_FOLDER = 3335,
  TRN_IDS_USED_UP = 3336,    // no 16-bit record id left
  TRN_BAD_RECORD = 3337,     // a text without its end, an unknown key or database type
  TRN_IVRA_FAILED = 3338,    // the interchange file cannot be written
  TRN_EXISTS = 3340,
  TRN_BAD_DATE = 3341,
  TRN_NOT_FOUND = 3346,
  TRN_NO_MORE = 3347,
  TRN_MISSING_ARGUMENT = 3351
};

// Key types, sequences, open modes, database type.
enum : short {
  TRN_KEY_NAME = 2, TRN_KEY_FILE_NAME = 56, TRN_KEY_LAYER_CODES = 21, TRN_KEY_LAYER_NAME = 22,
  TRN_KEY_OF_CODE = 23, TRN_KEY_CODE_TEXT = 24,
  TRN_READ_NEXT = 1, TRN_READ_FIRST = 3,
  TRN_MODE_EDIT = 69, TRN_MODE_SHOW = 83,
  TRN_DB_CODELIST = 7
};

short TRN_SetWorkDB(const char* folder);
short TRN_Create(_TRN_CODELIST* record);
short TRN_Open(_TRN_CODELIST* record, short* handle, short mode);
short TRN_Close(short handle);
short TRN_SetSecurityLevel(short handle, short level);
short TRN_Find(_TRN_CODELIST* record, short key, short comparison);
short TRN_Find(short handle, _TRN_LAYER* record, short key, short comparison);
short TRN_Find(short handle, _TRN_THEMCODE* record, short key, short comparison);
short TRN_Find(short handle, TRN_CODE_SHORTCUT* record, short key, short comparison);
short TRN_Find(short handle, _TRN_ATTRIB* record, short key, short comparison);
short TRN_Read(short handle, _TRN_LAYER* record, short sequence);
short TRN_Read(short handle, _TRN_THEMCODE* record, short sequence);
short TRN_Read(short handle, _TRN_ATTRIB* record, short sequence);
short TRN_Add(short handle, _TRN_LAYER* record);
short TRN_Add(short handle, _TRN_THEMCODE* record);
short TRN_Add(short handle, TRN_CODE_SHORTCUT* record);
short TRN_Add(short handle, _TRN_ATTRIB* record);
short TRN_Update(_TRN_CODELIST* record);
short TRN_Remove(_TRN_CODELIST* record);
short TRN_GetVersion(short handle, short databaseType, _TRN_RELEASE* release);
short TRN_GetTRNVersion(short databaseType, _TRN_RELEASE* release);
short TRN_ExtractCLstFromCtrlDB(_TRN_CODELIST* record);
short TRN_DTtoMJD(const _IVR_DATIME* dateTime, double* mjd);
// The system's error number behind the last status that failed on a file (ENOSPC for a full
// disk), 0 when the file system gave none; taking it clears it.
int TRN_TakeSystemError();
short TRI_WriteDBCodelistToIvra(short handle, const char* ivrPath, const char* dataFile);
