#pragma once
// The library's own INI file (Nvx220.INI in the Windows folder, named after the library
// resource module, with an optional prefix), typed reads and writes of any INI file, of
// the host program's profile and of the library file, and the section and entry names
// that several parts of the library share. Every call goes through platform/profile
// (locked, atomic writes); nothing but the path is kept. Texts are GBK.

#include "Nvx/Dll/NvxResource.h"

#include <string>
#include <vector>

namespace platform::ui {
class Application;
}

NVX_API const char* NvxGetProfilePath();
// An empty path makes the next NvxGetProfilePath compute the default again.
NVX_API void NvxSetProfilePath(const std::string& path);
// The default path with "prefix." put in front of the file name (ABC.Nvx220.INI); a prefix
// never accumulates.
NVX_API void NvxSetProfilePrefix(const std::string& prefix);

// The integer list as stored: "%d;" per element ("1;-2;"), "" for the empty list; and read
// back: items up to each ';' as atoi reads them, text after the last ';' ignored, an empty
// item skipped.
NVX_API std::string NvxFormatIntList(const std::vector<int>& list);
NVX_API std::vector<int> NvxParseIntList(const std::string& text);

class NVX_API CNvxProfileEntries {
 public:
  CNvxProfileEntries() = delete;

  static UINT ReadProfileInt(const std::string& file, const std::string& section, const std::string& entry,
                             int defaultValue);
  static BOOL WriteProfileInt(const std::string& file, const std::string& section, const std::string& entry,
                              int value);
  // At most 4095 bytes, cut on a character boundary.
  static std::string ReadProfileString(const std::string& file, const std::string& section,
                                       const std::string& entry, const std::string& defaultValue);
  static BOOL WriteProfileString(const std::string& file, const std::string& section, const std::string& entry,
                                 const std::string& value);
  static void ReadProfileIntVector(const std::string& file, const std::string& section, const std::string& entry,
                                   std::vector<int>& list);
  static BOOL WriteProfileIntVector(const std::string& file, const std::string& section, const std::string& entry,
                                    const std::vector<int>& list);
  // The host program's own profile (its registry key or INI file).
  static void ReadProfileIntVector(platform::ui::Application& app, const std::string& section,
                                   const std::string& entry, std::vector<int>& list);
  static BOOL WriteProfileIntVector(platform::ui::Application& app, const std::string& section,
                                    const std::string& entry, const std::vector<int>& list);

  // The same on the library profile file.
  static UINT ReadNvxProfileInt(const std::string& section, const std::string& entry, int defaultValue);
  static BOOL WriteNvxProfileInt(const std::string& section, const std::string& entry, int value);
  static std::string ReadNvxProfileString(const std::string& section, const std::string& entry,
                                          const std::string& defaultValue);
  static BOOL WriteNvxProfileString(const std::string& section, const std::string& entry, const std::string& value);
  static void ReadNvxProfileIntVector(const std::string& section, const std::string& entry, std::vector<int>& list);
  static BOOL WriteNvxProfileIntVector(const std::string& section, const std::string& entry,
                                       const std::vector<int>& list);

  static const char* TimeSection();
  static const char* TimeEntryFormatNumber();
  static const char* TimeEntryFormatString();
  static const char* LeapSecondsSection();
  static const char* LeapSecondsEntry();
  static const char* LastDocumentsEntry();
  static const char* ListViewFindDialogSearchFromBeginning();
  static const char* ListViewFindDialogMatchWord();
  static const char* ListViewFindDialogMatchCase();
  static const char* ListViewFindDialogSearchAll();
  static const char* ListViewFindDialogSearchString();
  static const char* ListViewSaveAsDlgIncludeHeader();
  static const char* ListViewSaveAsDlgSaveWhat();
  static const char* ReportViewColWidth();
  static const char* ReportViewColOrder();
  static const char* ReportViewSortState();
  static const char* SplitterViewColSize();
  static const char* SplitterViewRowSize();
  static const char* SplitterViewWidthOriginalCur();
  static const char* SplitterViewWidthOriginalMin();
  static const char* SplitterViewCollapsed();
  static const char* MessageBoxDialogSettings();
  static const char* MessageBoxDoNotPromptInFuture();
  static const char* MessageBoxDefaultValue();
  static const char* UnitSettingsDistanceSection();
  static const char* UnitSettingsDistanceEntryFormatNumber();
  static const char* UnitSettingsDistanceEntryFormatString();
  static const char* UnitSettingsAngleSection();
  static const char* UnitSettingsAngleLatLonSection();
  static const char* UnitSettingsAngleEntryFormatNumber();
  static const char* UnitSettingsAngleEntryFormatString();
  static const char* SelectFilenameEntryWindowWidth();
  static const char* SelectFilenameEntryWindowHeight();
  static const char* SelectFilenameEntryLastFolder();
  static const char* SelectFilenameEntryFileType();
  static const char* FolderContentViewColWidth();
  static const char* FolderContentViewSortState();
  static const char* FolderContentViewViewStyle();
};
