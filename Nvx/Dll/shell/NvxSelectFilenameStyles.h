#pragma once
// The option record of the file-name selection dialog and its file types: the record
// every dialog copies at construction, and the parsing of filter strings
// ("Text (*.txt)|*.txt|All files (*.*)|*.*||") into file types.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"

#include <cstdint>
#include <vector>

// A (description, pattern list) or (name part, extension part) pair of a filter string.
struct NVX_PAIR_STRING {
  CString strFirst;
  CString strSecond;
};

// One file type of the dialog's type list.
struct NVX_SELECT_FILENAME_FILTER {
  CString strDescription;
  std::vector<NvxShellHelper::FILTER> aPatterns;  // empty: all files
  BOOL bShowPatterns = 1;
  CString strDefaultExt;
  int nUserData = 0;
};

struct NVX_API NVX_SELECT_FILENAME_STYLES {
  NVX_SELECT_FILENAME_STYLES();

  // Appends "All Files": no patterns, patterns shown, no default extension.
  void AddAllFilesFilter();

  int bOpen = 1;
  CString strSection;
  CString strFolder;
  CString strFolderDefault;
  CString strCaption;
  CString strOkText;
  CString strFilename;
  // The folder tree's root as a name-space path ("" keeps the tree's own root, the
  // Desktop). The name space addresses folders by path, so the shell folder and item list
  // of the record are this one path.
  CString pidlRoot;
  BOOL bShowHidden;
  BOOL bShowMyNetworkPlaces = 1;
  BOOL bShowDrivesRemovable = 1;
  BOOL bShowDrivesFixed = 1;
  BOOL bShowDrivesRemote = 1;
  BOOL bShowDrivesCdrom = 1;
  BOOL bShowDrivesRamdisk = 0;
  BOOL bShowContextMenu = 1;
  std::uint16_t wMaxFiles = 1;
  BOOL bCreatePrompt = 0;
  BOOL bFileMustExist = 0;
  BOOL bDereferenceLinks = 0;
  BOOL bNoReadOnlyReturn = 1;
  BOOL bOverwritePrompt = 1;
  CString strDefaultExt;
  std::vector<NVX_SELECT_FILENAME_FILTER> aFilters;
};

// Splits a filter string into (description, pattern list) pairs: each pair needs both of
// its "|"; nothing is trimmed. Answers the number of pairs.
NVX_API UINT NvxExtractFileTypes(const CString& text, std::vector<NVX_PAIR_STRING>& pairs);
// Splits a ";"-separated pattern list into (name part, extension part) pairs at each
// pattern's first dot; nothing is trimmed. Answers the number of pairs.
NVX_API UINT NvxExtractFilters(const CString& text, std::vector<NVX_PAIR_STRING>& pairs);
// The file type of one (description, pattern list) pair: patterns not shown, the single
// pattern's extension as default extension unless it is "*".
NVX_API NVX_SELECT_FILENAME_FILTER NvxFileTypeOfPair(const NVX_PAIR_STRING& pair,
                                                    const std::vector<NVX_PAIR_STRING>& patterns);
// "*" or "*.txt": the name part, then "." and the extension part when there is one.
NVX_API CString NvxFilterText(const NvxShellHelper::FILTER& filter);
// The text of a file type in the dialog's list: the description, then " (patterns)" when
// the patterns are shown ("*.*" for none, else joined by ";").
NVX_API CString NvxFileTypeText(const NVX_SELECT_FILENAME_FILTER& type);
