/*
 * Keeps a newest-first list of document texts in numbered INI entries and answers menu lookups
 * from a copy in memory. Adding, removing and checking work on the entries themselves, then leave
 * the result in m_documents, where index 0 stands for entry 1. The first empty entry ends the list
 * for readers, so removals must close the gaps they make. Command and prompt lookups read only the
 * copy, which the constructor leaves empty, so a call such as GetAllDocuments has to come first.
 * Composed prompts are held separately, keyed by command.
 */
#include "Nvx/Dll/NvxLastDocuments.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "platform/text/Gbk.h"

IMPLEMENT_DYNCREATE(CNvxLastDocuments, CObject)

namespace {
// Also a possible GBK lead byte, so decoding has to look at the byte after it. With another value,
// line feeds in lists already stored would no longer be recognised.
constexpr unsigned char kStoredLineFeed = 0xB0;
}

CString NvxLastDocumentStoredForm(const CString& document, char breakChar) {
  CString stored = document;
  for (char& c : stored) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative, pass the
    // test below 32 and turn GBK text into blanks.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n')
      c = static_cast<char>(kStoredLineFeed);
    else if (byte < 32)
      c = ' ';
  }
  // Always a break character of our own: a document may hold one itself.
  stored += breakChar;
  return stored;
}

CString NvxLastDocumentOfStoredValue(const CString& value, char breakChar) {
  // Searching from the end keeps break characters inside the document: "a;b" is stored as "a;b;",
  // and the cut at index 3 gives back "a;b".
  const auto cut = value.rfind(breakChar);
  if (cut == CString::npos) return {};
  CString document = value.substr(0, cut);
  for (std::size_t i = 0; i < document.size(); ++i) {
    if (static_cast<unsigned char>(document[i]) != kStoredLineFeed) continue;
    const bool leadByte = i + 1 < document.size() && static_cast<unsigned char>(document[i + 1]) >= 0xA1 &&
                          static_cast<unsigned char>(document[i + 1]) <= 0xFE;
    if (leadByte) {
      ++i;  // 0xB0 begins a GBK character here (啊 is B0 A1)
      continue;
    }
    document[i] = '\n';
  }
  return document;
}

// Slot 0 with tab 2 and "a.txt" gives "&1  a.txt". The length limit counts the number and blanks
// too, while the " ..." comes on top of it.
CString NvxLastDocumentMenuText(UINT slot, UINT tab, const CString& document, UINT length) {
  CString text = "&" + std::to_string(slot + 1) + CString(tab, ' ') + document;
  if (text.size() > length) {
    text.resize(platform::text::gbkCutLength(text, length));
    text += " ...";
  }
  return text;
}

// One character shared by all lists in the process. Writing through the reference also changes how
// values already stored are split.
char& CNvxLastDocuments::BreakChar() {
  static char breakChar = ';';
  return breakChar;
}

CNvxLastDocuments::CNvxLastDocuments(const CString& iniFile, UINT maximumCount)
    : m_nMaximumCount(maximumCount == 0 ? 4 : maximumCount),
      m_strIniFile(iniFile.empty() ? CString(NvxGetProfilePath()) : iniFile),
      m_strEntry(CNvxProfileEntries::LastDocumentsEntry()) {}

CString CNvxLastDocuments::GetProfileString(int n) {
  // Filled on first access, not in the constructor, where the virtual GetRuntimeClass would not
  // yet reach a derived class's override.
  if (m_strSection.empty()) m_strSection = GetRuntimeClass()->m_lpszClassName;
  return CNvxProfileEntries::ReadProfileString(m_strIniFile, m_strSection, m_strEntry + std::to_string(n), "");
}

BOOL CNvxLastDocuments::WriteProfileString(int n, const CString& value) {
  if (m_strSection.empty()) m_strSection = GetRuntimeClass()->m_lpszClassName;
  return CNvxProfileEntries::WriteProfileString(m_strIniFile, m_strSection, m_strEntry + std::to_string(n), value);
}

void CNvxLastDocuments::AddDocument(const CString& document) {
  if (m_nMaximumCount == 0 || document.empty()) return;
  const char breakChar = BreakChar();
  // The key goes through storing and decoding as the entries did, so a document holding a tab
  // matches its stored form, where the tab is a blank.
  const CString stored = NvxLastDocumentStoredForm(document, breakChar);
  const CString key = NvxLastDocumentOfStoredValue(stored, breakChar);
  const int maximum = static_cast<int>(m_nMaximumCount);
  // The slot that will be overwritten: the first empty one, the one already holding this document,
  // or else the last. The last needs no comparison, since its value is dropped or replaced either
  // way.
  int stop = maximum < 2 ? 1 : maximum;
  for (int n = 1; n <= maximum - 1; ++n) {
    CString entry = GetProfileString(n);
    if (entry.empty()) {
      stop = n;
      break;
    }
    // Without a break character the value would decode to an empty text and could not match.
    if (entry.find(breakChar) == CString::npos) entry += breakChar;
    if (NvxLastDocumentOfStoredValue(entry, breakChar) == key) {
      stop = n;
      break;
    }
  }
  // Runs downwards so each value is copied before it is overwritten. With A, B, C stored, adding B
  // stops at 2: A moves to 2, B goes to 1, C stays at 3.
  for (int n = stop - 1; n >= 1; --n) WriteProfileString(n + 1, GetProfileString(n));
  WriteProfileString(1, stored);
  GetAllDocuments();
}

// Returns the member itself, so the next call that refills the list changes what the caller holds.
std::vector<CString>& CNvxLastDocuments::GetAllDocuments() {
  m_documents.clear();
  for (int n = 1; n <= static_cast<int>(m_nMaximumCount); ++n) {
    const CString entry = GetProfileString(n);
    if (entry.empty()) break;
    m_documents.push_back(NvxLastDocumentOfStoredValue(entry, BreakChar()));
  }
  return m_documents;
}

void CNvxLastDocuments::RemoveDocument(const CString& document, int compareDocumentsOnly) {
  m_documents.clear();
  const int maximum = static_cast<int>(m_nMaximumCount);
  for (int n = 1; n <= maximum; ++n) {
    const CString entry = GetProfileString(n);
    if (entry.empty()) break;
    // For a whole-value match the caller must pass the stored form, break character included.
    const CString compared = compareDocumentsOnly ? NvxLastDocumentOfStoredValue(entry, BreakChar()) : entry;
    if (compared == document) WriteProfileString(n, "");
  }
  // Closes the holes: each entry moves down by the number of empty ones before it. With maximum 4
  // and A, empty, C, D, C goes to 2 and D to 3.
  int gaps = 0;
  for (int n = 1; n <= maximum; ++n) {
    const CString entry = GetProfileString(n);
    if (entry.empty()) {
      ++gaps;
    } else if (gaps > 0) {
      WriteProfileString(n - gaps, entry);
    }
  }
  // Blanks the tail left by the move; in that example entry 4 would otherwise still hold a second
  // D.
  for (int n = maximum - gaps + 1; n <= maximum; ++n) WriteProfileString(n, "");
  GetAllDocuments();
}

void CNvxLastDocuments::RemoveAllDocuments() {
  m_documents.clear();
  for (int n = 1; n <= static_cast<int>(m_nMaximumCount); ++n) {
    if (GetProfileString(n).empty()) break;
    WriteProfileString(n, "");
  }
}

std::vector<CString>& CNvxLastDocuments::CheckAllDocuments() {
  m_documents.clear();
  bool changed = false;
  const int maximum = static_cast<int>(m_nMaximumCount);
  for (int n = 1; n <= maximum; ++n) {
    const CString entry = GetProfileString(n);
    if (entry.empty()) break;
    const CString document = NvxLastDocumentOfStoredValue(entry, BreakChar());
    if (!document.empty() && NvxFileFind(document))
      m_documents.push_back(document);
    else
      changed = true;
  }
  if (changed) {
    // Rewrites every slot, blanking those past the kept documents. The values are rebuilt from the
    // documents alone, so text stored after the break character is lost.
    for (int n = 1; n <= maximum; ++n) {
      const std::size_t index = static_cast<std::size_t>(n - 1);
      WriteProfileString(n, index < m_documents.size() ? NvxLastDocumentStoredForm(m_documents[index], BreakChar())
                                                       : CString());
    }
  }
  return m_documents;
}

CString& CNvxLastDocuments::GetDocument(UINT slot) {
  // Cleared on each use because callers get a modifiable reference and may have written to it.
  return slot < m_documents.size() ? m_documents[slot] : (m_strEmpty.clear(), m_strEmpty);
}

CNvxLastDocuments::CLastDocItem* CNvxLastDocuments::Item(UINT item) {
  return item < m_items.size() ? &m_items[item] : nullptr;
}

// Positions in m_ids and m_documents correspond. Only WPARAM is compared, so the caller must make
// sure the message is a command.
CString& CNvxLastDocuments::GetCurrentDocument(UINT item, const MSG* message) {
  m_strEmpty.clear();
  CLastDocItem* found = Item(item);
  if (!found || !message) return m_strEmpty;
  for (std::size_t slot = 0; slot < found->m_ids.size(); ++slot)
    if (found->m_ids[slot] == message->wParam) return GetDocument(static_cast<UINT>(slot));
  return m_strEmpty;
}

CString& CNvxLastDocuments::GetCurrentDocument(const MSG* message) {
  for (UINT item = 0; item < m_items.size(); ++item) {
    // An empty answer means either an unknown command or a slot without a document; in both cases
    // the search goes on with the next item.
    CString& document = GetCurrentDocument(item, message);
    if (!document.empty()) return document;
  }
  m_strEmpty.clear();
  return m_strEmpty;
}

UINT CNvxLastDocuments::SetMenuItemLength(UINT length) {
  if (length == 0) return 0;
  const UINT previous = m_nMenuItemLength;
  m_nMenuItemLength = length;
  return previous;
}

// The member pointer selects prefix or suffix. For an unknown item the caller gets the shared
// empty text, and writing to that changes no item.
CString& CNvxLastDocuments::PromptText(UINT item, CString CLastDocItem::*which) {
  if (CLastDocItem* found = Item(item)) return found->*which;
  m_strEmpty.clear();
  return m_strEmpty;
}

void CNvxLastDocuments::SetPromptText(CString CLastDocItem::*which, HINSTANCE module, UINT stringId) {
  // Reaches only the items that exist at the time of the call.
  for (CLastDocItem& item : m_items) NvxLoadString(module, stringId, item.*which);
}

void CNvxLastDocuments::SetMenuPromptPrefix(HINSTANCE module, UINT stringId) {
  SetPromptText(&CLastDocItem::m_strPromptPrefix, module, stringId);
}
void CNvxLastDocuments::SetMenuPromptPrefix(UINT item, HINSTANCE module, UINT stringId) {
  if (CLastDocItem* found = Item(item)) NvxLoadString(module, stringId, found->m_strPromptPrefix);
}
void CNvxLastDocuments::SetMenuPromptPrefix(const CString& text) {
  for (CLastDocItem& item : m_items) item.m_strPromptPrefix = text;
}
void CNvxLastDocuments::SetMenuPromptPrefix(UINT item, const CString& text) {
  if (CLastDocItem* found = Item(item)) found->m_strPromptPrefix = text;
}
CString& CNvxLastDocuments::GetMenuPromptPrefix(UINT item) { return PromptText(item, &CLastDocItem::m_strPromptPrefix); }
void CNvxLastDocuments::SetMenuPromptSuffix(HINSTANCE module, UINT stringId) {
  SetPromptText(&CLastDocItem::m_strPromptSuffix, module, stringId);
}
void CNvxLastDocuments::SetMenuPromptSuffix(UINT item, HINSTANCE module, UINT stringId) {
  if (CLastDocItem* found = Item(item)) NvxLoadString(module, stringId, found->m_strPromptSuffix);
}
void CNvxLastDocuments::SetMenuPromptSuffix(const CString& text) {
  for (CLastDocItem& item : m_items) item.m_strPromptSuffix = text;
}
void CNvxLastDocuments::SetMenuPromptSuffix(UINT item, const CString& text) {
  if (CLastDocItem* found = Item(item)) found->m_strPromptSuffix = text;
}
CString& CNvxLastDocuments::GetMenuPromptSuffix(UINT item) { return PromptText(item, &CLastDocItem::m_strPromptSuffix); }

BOOL CNvxLastDocuments::SetMenuPrompt(HINSTANCE module) {
  if (m_items.empty()) return FALSE;
  for (UINT item = 0; item < m_items.size(); ++item)
    if (!SetMenuPrompt(module, item)) return FALSE;
  return TRUE;
}

// Uses the documents in memory without reading the INI file. With none loaded, an existing item
// still yields TRUE.
BOOL CNvxLastDocuments::SetMenuPrompt(HINSTANCE module, UINT item) { return SetMenuPrompt(module, item, m_documents); }

BOOL CNvxLastDocuments::SetMenuPrompt(HINSTANCE module, UINT item, const std::vector<CString>& texts) {
  CLastDocItem* found = Item(item);
  if (!found) return FALSE;
  for (std::size_t slot = 0; slot < found->m_ids.size() && slot < texts.size(); ++slot) {
    CString original;
    NvxLoadString(module, found->m_ids[slot], original);
    // Prompts already composed for earlier slots stay in place when this fails.
    if (original.empty()) return FALSE;
    CString prompt = found->m_strPromptPrefix + texts[slot] + found->m_strPromptSuffix;
    // The limit is in bytes: if the module's own prompt has 20, a composed text of 30 is cut to at
    // most 20, without splitting a GBK character.
    prompt.resize(platform::text::gbkCutLength(prompt, original.size()));
    m_prompts[found->m_ids[slot]] = prompt;
  }
  return TRUE;
}

BOOL CNvxLastDocuments::GetMenuPrompt(UINT commandId, CString& prompt) const {
  const auto found = m_prompts.find(commandId);
  // The caller's text is left untouched, so a default put there beforehand survives.
  if (found == m_prompts.end()) return FALSE;
  prompt = found->second;
  return TRUE;
}
