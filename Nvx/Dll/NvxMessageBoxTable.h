#pragma once
// The settings of the extended message boxes: PERSISTENT_MSG, the record of one box, and
// CNvxMessageBoxSettingsLookupTable, the ordered table of them by normalised key, with the
// two profile values of each box ("DoNotPromptInFuture", "defaultvalue") in the library
// profile under the key as section. One table per process (CNvxMessageBox owns it); used
// from the user-interface thread only.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <map>
#include <vector>

struct NVX_API NVX_PERSISTENT_MSG {
  BOOL bDoNotPrompt = FALSE;
  BOOL bOfferCheckBox = TRUE;
  int nDefaultAnswer = 1;  // IDOK
  UINT nType = 0;
  CString strMessage;
  BOOL bHeldDoNotPrompt = FALSE;
  int nExcludedAnswer = -1;  // none
};

class NVX_API CNvxMessageBoxSettingsLookupTable {
 public:
  using PERSISTENT_MSG = NVX_PERSISTENT_MSG;

  CNvxMessageBoxSettingsLookupTable() = default;
  CNvxMessageBoxSettingsLookupTable(const CNvxMessageBoxSettingsLookupTable&) = default;
  CNvxMessageBoxSettingsLookupTable& operator=(const CNvxMessageBoxSettingsLookupTable&) = default;
  virtual ~CNvxMessageBoxSettingsLookupTable();

  BOOL LookUpMessage(const char* key, PERSISTENT_MSG& msg) const;
  // Refused when the default answer is not above 0. The profile's values above 0 replace
  // the record's: a remembered answer only when it is one the box can give.
  BOOL AddMessage(const char* key, PERSISTENT_MSG msg);
  BOOL UpdateMessage(const char* key, const PERSISTENT_MSG& msg, BOOL bWriteProfile);
  int GetMessages(std::vector<PERSISTENT_MSG>& msgs, const char* prefix) const;
  int GetMessageKeys(std::vector<CString>& keys, const char* prefix) const;
  int GetMessageSubKeys(std::vector<CString>& subKeys, const char* prefix, BOOL bOnlyHeld) const;
  // TRUE also makes OK the answer of every box that has an OK button; the others keep theirs.
  void DoNotPromptInFutureAllMessages(BOOL b);
  void HoldOrgValues();
  int WriteIniFile() const;
  int GetSize() const { return static_cast<int>(m_map.size()); }

 private:
  static CString CheckKey(const char* key);
  static void WriteProfile(const CString& key, const PERSISTENT_MSG& msg);

  std::map<CString, PERSISTENT_MSG> m_map;  // std::string orders by bytes, as strcmp
};
