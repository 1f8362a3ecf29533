#pragma once
// CNvxLastDocuments: the recently used documents in an INI file (the library profile by
// default), entries "Doc_1" (newest) to "Doc_<maximum>" of the section named after the
// class. A stored value is the document text with line feeds as the byte 0xB0 and other
// control bytes (0-31) as blanks, then the break character ";", then perhaps more text.
// The list puts its documents into menus as numbered items (a popup of its own, or the
// last items of an existing menu), tells which document a recent-file command stands for,
// and keeps the status-bar prompt of each such command for the host's prompt lookup.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/Menu.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <map>
#include <vector>

// The value stored for a document: control bytes replaced, the break character appended.
NVX_API CString NvxLastDocumentStoredForm(const CString& document, char breakChar);
// The document of a stored value: the part before the last break character ("" without
// one), every 0xB0 that is not the lead byte of a GBK character (next byte 0xA1-0xFE)
// turned back into a line feed.
NVX_API CString NvxLastDocumentOfStoredValue(const CString& value, char breakChar);
// A document as a menu item: "&" + slot number + spaces + document, cut to length bytes
// (whole characters) and " ..." appended when longer.
NVX_API CString NvxLastDocumentMenuText(UINT slot, UINT tab, const CString& document, UINT length);

class CWnd;
namespace platform::ui {
class MainFrame;
}

class NVX_API CNvxLastDocuments : public CObject {
  DECLARE_DYNCREATE(CNvxLastDocuments)

 public:
  class NVX_API CLastDocItem {
   public:
    CLastDocItem() = default;
    CLastDocItem(const CLastDocItem&) = default;
    CLastDocItem& operator=(const CLastDocItem&) = default;
    virtual ~CLastDocItem() = default;

    // Popup style: the position of the popup in its menu; inline style: unused.
    int m_nAnchor = -1;
    // Inline style: the caller's position path (submenu positions, ended by -1), copied.
    std::vector<int> m_path;
    // One command per slot.
    std::vector<UINT> m_ids;
    BOOL m_bSeparator = FALSE;
    BOOL m_bPopup = FALSE;
    CString m_strPromptPrefix;
    CString m_strPromptSuffix;
  };

  CNvxLastDocuments() : CNvxLastDocuments(CString(), 0) {}
  // An empty file means the library profile, a count 0 means 4.
  CNvxLastDocuments(const CString& iniFile, UINT maximumCount);
  ~CNvxLastDocuments() override = default;

  void IniFile(const CString& file) { m_strIniFile = file; }
  void Section(const CString& section) { m_strSection = section; }
  void Entry(const CString& entry) { m_strEntry = entry; }
  // 0 is taken as 1.
  void SetTab(UINT tab) { m_nTab = tab == 0 ? 1 : tab; }
  UINT GetMaximumCount() const { return m_nMaximumCount; }

  virtual void AddDocument(const CString& document);
  virtual std::vector<CString>& GetAllDocuments();
  // compareDocumentsOnly: an entry matches by its document, else by its whole value.
  virtual void RemoveDocument(const CString& document, int compareDocumentsOnly);
  virtual void RemoveAllDocuments();
  // Keeps only the documents whose files exist (rewriting the list when one was dropped).
  virtual std::vector<CString>& CheckAllDocuments();

  // Popup style: the submenu at *position shows the documents. -1 when the maximum count is
  // 0 or there is no submenu there; else the new item's index.
  virtual int CreateLastDocItem(int* position, CMenu* menu);
  virtual BOOL ModifyLastDocItem(UINT item, CMenu* menu);
  // Window-level forms work on the menu bar of window's frame (the main frame's when window
  // is null), redraw the bar, and with prompt update on compose the prompts from module.
  // Without a frame or a menu tree in its bar they change nothing ((UINT)-1 for creation).
  virtual UINT CreateLastDocMenu(HINSTANCE module, int* path, CWnd* window, int fill);
  // Inline style: the last maximum-count items of the menu at the path stand for the slots;
  // (UINT)-1 when the menu has fewer items.
  virtual UINT CreateLastDocMenu(int* path, CMenu* menu, int fill);
  virtual void ModifyMenu(HINSTANCE module, CWnd* window);
  virtual void ModifyMenu(CMenu* menu);
  virtual void ModifyMenu(HINSTANCE module, UINT item, CWnd* window);
  virtual void ModifyMenu(UINT item, CMenu* menu);

  // The document of a slot, or the empty text.
  virtual CString& GetDocument(UINT slot);
  // The document whose command is the message's WPARAM: in one item, or in all of them.
  virtual CString& GetCurrentDocument(UINT item, const MSG* message);
  virtual CString& GetCurrentDocument(const MSG* message);

  // Composes prefix + document (or text) + suffix as the prompt of each slot with a
  // document, cut to the length of the module's prompt of that command; FALSE when there
  // are no items or the module has no prompt for a slot's command.
  virtual BOOL SetMenuPrompt(HINSTANCE module);
  virtual BOOL SetMenuPrompt(HINSTANCE module, UINT item);
  virtual BOOL SetMenuPrompt(HINSTANCE module, UINT item, const std::vector<CString>& texts);
  // The prompt composed for a command, for the host's prompt lookup; FALSE when none is.
  BOOL GetMenuPrompt(UINT commandId, CString& prompt) const;

  virtual void SetMenuPromptPrefix(HINSTANCE module, UINT stringId);
  virtual void SetMenuPromptPrefix(UINT item, HINSTANCE module, UINT stringId);
  virtual void SetMenuPromptPrefix(const CString& text);
  virtual void SetMenuPromptPrefix(UINT item, const CString& text);
  virtual CString& GetMenuPromptPrefix(UINT item);
  virtual void SetMenuPromptSuffix(HINSTANCE module, UINT stringId);
  virtual void SetMenuPromptSuffix(UINT item, HINSTANCE module, UINT stringId);
  virtual void SetMenuPromptSuffix(const CString& text);
  virtual void SetMenuPromptSuffix(UINT item, const CString& text);
  virtual CString& GetMenuPromptSuffix(UINT item);

  // 0 changes nothing and answers 0; else the previous length.
  virtual UINT SetMenuItemLength(UINT length);
  virtual UINT GetMenuItemLength() { return m_nMenuItemLength; }

 protected:
  CString GetProfileString(int n);
  BOOL WriteProfileString(int n, const CString& value);
  static char& BreakChar();

 private:
  CMenu* MenuAtPath(CMenu* menu, const std::vector<int>& path) const;
  // The frame whose menu bar a window-level operation edits, null when it has no menu tree.
  static platform::ui::MainFrame* MenuFrame(CWnd* window);
  CString SlotText(UINT slot) const;
  CLastDocItem* Item(UINT item);
  // The prefix or suffix of an item (the empty text for no item), and loading one for all.
  CString& PromptText(UINT item, CString CLastDocItem::*which);
  void SetPromptText(CString CLastDocItem::*which, HINSTANCE module, UINT stringId);

  UINT m_nMaximumCount;
  CString m_strIniFile;
  CString m_strSection;
  CString m_strEntry;
  // The window-level menu operations also compose the prompts (no setter).
  BOOL m_bPromptUpdate = TRUE;
  UINT m_nMenuItemLength = 64;
  std::vector<CLastDocItem> m_items;
  std::map<UINT, CString> m_prompts;
  std::vector<CString> m_documents;
  UINT m_nTab = 2;
  CString m_strEmpty;
};
