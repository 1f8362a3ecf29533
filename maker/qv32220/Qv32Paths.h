#pragma once
// File-name and path checks on ANSI (GBK) text, drive comparison through the drive map,
// the folder of a module and a new temporary file (README.md defines the rules).

#include "platform/ui/winapi/ResourceModule.h"

// Non-zero when name is a valid Windows file name.
int Qv32FilenameIsValid(const char* name);

// Why a path is refused (Qv32PathIsValid's reason).
enum Qv32PathReason : int {
  kQv32PathOk = 0,
  kQv32PathEmpty = 1,
  kQv32PathBadCharacter = 2,
  kQv32PathBadName = 3,
  kQv32PathTooLong = 4,
  kQv32PathNotAbsolute = 5,
  kQv32PathOnRemovable = 6,
};
// Flags of Qv32PathIsValid: the path must start with a drive ("C:\") or a separator.
inline constexpr unsigned kQv32PathMustBeAbsolute = 0x1;
// ... and its drive letter must not be a removable drive of platform/fs's drive map.
inline constexpr unsigned kQv32PathRefuseRemovable = 0x2;
// Non-zero when path is valid; reason (when given) says why not.
int Qv32PathIsValid(const char* path, unsigned flags, int* reason);

// Replaces each character a file name may not hold by replacement; mode 1 also replaces
// the separators '\' and '/', mode 0 keeps them. Answers how many were replaced.
int Qv32ReplaceInvalidFilenameCharacters(char* buffer, char replacement, int mode);

// Non-zero when both paths lie on the same drive letter (drive-letter paths as written,
// native paths through the drive map).
int Qv32DriveIsEqual(const char* first, const char* second);

// The folder of the module's file with a trailing separator into buffer (size bytes), as
// text that leads back to it (platform/fs ansiFromNative: a folder named in GBK bytes keeps
// them); non-zero on success, 0 where the text would lead to another folder.
int Qv32GetModulePath(HINSTANCE module, char* buffer, int size);

// Creates a new empty file "<folder>/<prefix>XXXXXX" (mkstemp; the process's temporary
// folder when folder is null or empty; folder is found as platform/fs fileFromGbkText finds it) and puts its path into buffer. Answers the length
// of the path; a length not below size means the buffer was too small (the file is then
// removed again); 0 when no file could be made.
int Qv32TempFilename(char* buffer, int size, const char* folder, const char* prefix);
