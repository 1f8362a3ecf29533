#pragma once
// CNvxEditFilename: the validated edit for a path (a file, an executable, a program, a
// library, a directory, or several quoted files) with a "..." button that opens the
// library's file-name dialog, or "Choose Location" for a directory, and writes the chosen
// path into the edit.
// - Typed "/" become "\"; cleaning drops one trailing separator but keeps a drive root's
//   ("C:\" stays "C:\", never the drive-relative "C:").
// - Checks: the path's form (or a bare name with OnlyNamePart), removable drives, an
//   existence rule, and with must-exist the kind: programs and libraries are judged by
//   their headers (NvxFileIsEXE, NvxFileIsDLL), never run.
// - Browsing never changes the process's current folder: the dialogs take absolute paths.

#include "Nvx/Dll/controls/NvxEditString.h"

class NVX_API CNvxEditFilename : public CNvxEditString {
  DECLARE_DYNCREATE(CNvxEditFilename)

 public:
  enum eType : long { eTypeFile = 0, eTypeExecutable = 1, eTypeProgram = 2, eTypeDll = 3, eTypeDirectory = 4 };
  enum eExistence { eExistenceAny = 0, eExistenceMust = 1, eExistenceMustNot = 2 };

  CNvxEditFilename() : CNvxEditFilename(eTypeFile, eExistenceAny, 1) {}
  CNvxEditFilename(eType type, eExistence existence, int nMaxFiles);
  ~CNvxEditFilename() override = default;
  CNvxEditFilename(const CNvxEditFilename&) = delete;
  CNvxEditFilename& operator=(const CNvxEditFilename&) = delete;

  CNvxEditFilename& operator=(const CString& text) { SetString(text); return *this; }
  CNvxEditFilename& operator=(const char* text) { SetString(CString(text ? text : "")); return *this; }

  virtual void SetType(long type);
  virtual long GetType() const { return m_eType; }
  virtual void SetExistence(eExistence existence) { m_eExistence = existence; }
  virtual eExistence GetExistence() const { return m_eExistence; }
  virtual void SetMaxFiles(int count);
  virtual int GetMaxFiles() const { return m_nMaxFiles; }
  virtual void SetOnlyNamePart(BOOL only) { m_bOnlyNamePart = only; }
  virtual BOOL GetOnlyNamePart() const { return m_bOnlyNamePart; }
  virtual void SetAllowRemovableDrives(BOOL allow) { m_bAllowRemovableDrives = allow; }
  virtual BOOL GetAllowRemovableDrives() const { return m_bAllowRemovableDrives; }
  virtual void SetShowBrowseButton(BOOL show);
  virtual BOOL GetShowBrowseButton() const { return m_bShowBrowseButton; }
  virtual void SetBrowseDlgCaption(HINSTANCE module, UINT id);
  virtual void SetBrowseDlgCaption(const CString& caption) { m_strBrowseDlgCaption = caption; }
  virtual CString GetBrowseDlgCaption() const { return m_strBrowseDlgCaption; }
  virtual void SetBrowseDlgFilter(HINSTANCE module, UINT id);
  virtual void SetBrowseDlgFilter(const CString& filter) { m_strBrowseDlgFilter = filter; }
  virtual CString GetBrowseDlgFilter() const { return m_strBrowseDlgFilter; }
  virtual void SetBrowseDlgReadOnly(BOOL readOnly) { m_bBrowseDlgReadOnly = readOnly; }
  virtual void SetBrowseDlgShowName(BOOL show) { m_bBrowseDlgShowName = show; }
  virtual void SetBrowseDlgShowLocation(BOOL show) { m_bBrowseDlgShowLocation = show; }
  virtual void SetBrowseDlgHelpId(UINT helpId) { m_nBrowseDlgHelpId = helpId; }
  virtual BOOL GetConvertSlashToBackslash() const { return m_bConvertSlashToBackslash; }
  virtual void SetConvertSlashToBackslash(BOOL convert) { m_bConvertSlashToBackslash = convert; }

  int ResetAttributes() override;

  // The filter string and caption the browse dialog gets by type and existence.
  CString BrowseFilter() const;
  CString BrowseCaption() const;

 protected:
  virtual BOOL CheckDirectoryExistence(const CString& path, BOOL mustExist, CString* message);
  virtual BOOL CheckFileExistence(const CString& path, BOOL mustExist, CString* message);
  virtual BOOL SelectDirectory();
  virtual BOOL SelectFile();

  void OnButtonClicked() override;
  void InitializeEdit() override;
  eState InternalValidate(const CString& text, CString* message) override;
  BOOL TrimString(CString& text, BOOL trim) const override;

 private:
  // The names the text holds: quoted names when several are allowed and it has a quote.
  BOOL NamesOf(const CString& text, std::vector<CString>& names) const;
  // Runs a browse dialog's modal loop with the in-place container told a box is pending.
  template <class Run> int RunBrowseDialog(Run run);

  eType m_eType;
  eExistence m_eExistence;
  int m_nMaxFiles;
  BOOL m_bOnlyNamePart = FALSE;
  BOOL m_bAllowRemovableDrives = TRUE;
  BOOL m_bShowBrowseButton = TRUE;
  CString m_strBrowseDlgCaption;
  CString m_strBrowseDlgFilter;
  BOOL m_bBrowseDlgReadOnly = FALSE;
  BOOL m_bBrowseDlgShowName = FALSE;
  BOOL m_bBrowseDlgShowLocation = FALSE;
  UINT m_nBrowseDlgHelpId = static_cast<UINT>(-1);
  BOOL m_bConvertSlashToBackslash = TRUE;
};
