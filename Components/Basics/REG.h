#pragma once
// Settings in the registry below HKEY_LOCAL_MACHINE. Callers pass whole key paths
// ("Software\Corvex\GPS Strivo\DebugService"); only GetSubDir adds the product root.
//
// Texts, doubles, longs and bools are stored as text values ("%lf", "%ld", "TRUE"/"FALSE");
// WriteLong/GetLong use double words and binary values hold raw bytes. The two number forms
// are not interchangeable: a double word is missing to the text read and a text is missing
// to GetLong. Reads never write, except that a missing text value is stored from the
// default given.

#include "Components/Basics/WinTypes.h"

#include <vector>

namespace REG {

// Trailing white space is cut; with timeStamp the value is stored as "value <dd.mm.yyyy
// hh:mm:ss.mmm>". True only when the value was stored.
bool Write(const char* key, const char* name, const char* value, bool timeStamp = false);
bool Write(const char* key, const char* name, double value);
bool Write(const char* key, const char* name, long value);
bool Write(const char* key, const char* name, bool value);
bool Write(const char* key, const char* name, const BYTE* data, unsigned long length);

// The stored text; when missing (or not a text value), the default, which is then stored,
// or "" for a null default.
CString Get(const char* key, const char* name, const char* defaultValue);
double Get(const char* key, const char* name, double defaultValue);
long Get(const char* key, const char* name, long defaultValue);
// True only for the stored text "TRUE".
bool Get(const char* key, const char* name, bool defaultValue);
// length: the buffer's size on entry, the value's size on return (also when the buffer is
// too small). 1 on success.
int Get(const char* key, const char* name, BYTE* buffer, unsigned long* length);

bool WriteLong(const char* key, const char* name, long value);
// The double word, or defaultValue when it is missing; the default is stored only when the
// key itself is missing and writeDefault is set.
long GetLong(const char* key, const char* name, long defaultValue, bool writeDefault);

// Encrypted texts (at most 255 bytes), stored as binary values that only this machine's
// registry key file opens (AES-256-GCM, a fresh nonce per write). GetCrypt copies the text
// into a zero-filled buffer of at least 256 bytes without adding a terminating zero; 0 when
// the value is missing, damaged or was written under another name. 1 on success.
int WriteCrypt(const char* key, const char* name, const char* text);
int GetCrypt(const char* key, const char* name, char* text);

// Appends the names of the subkeys of "Software\Corvex\" + subKey; false when that key is
// missing (names unchanged).
bool GetSubDir(const char* subKey, std::vector<CString>& names);
bool CreateSubKey(const char* key);
bool DeleteEntry(const char* key, const char* name);
// The key with all its subkeys.
bool RecurseDeleteKey(const char* key);

}  // namespace REG
