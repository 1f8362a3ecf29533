// The editing commands of CNvxEdit: their states, undo and redo, the clipboard, paste
// within the length limit, the last values entered and the context menu.

#include "Nvx/Dll/NvxMenuPopUp.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/NvxEdit.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

namespace {

// One command answers to several ids, the ID_EDIT_* value first. OnCommand and IsCommandEnabled
// test the same tables, so an id added here is both carried out and given its enabled state.
constexpr UINT kUndoCommands[] = {0xE12B /* ID_EDIT_UNDO */, 772, 199};
constexpr UINT kRedoCommands[] = {0xE12C /* ID_EDIT_REDO */, 1108};
constexpr UINT kCutCommands[] = {0xE123 /* ID_EDIT_CUT */, 768};
constexpr UINT kCopyCommands[] = {0xE122 /* ID_EDIT_COPY */, 769};
constexpr UINT kPasteCommands[] = {0xE125 /* ID_EDIT_PASTE */, 770};
constexpr UINT kDeleteCommand = 0xE120;     // ID_EDIT_CLEAR
constexpr UINT kSelectAllCommand = 0xE12A;  // ID_EDIT_SELECT_ALL
constexpr UINT kDummyCommand = 32767;

// N is deduced from the array argument, so tables of different lengths share this search and no
// length has to be kept in step.
template <std::size_t N>
bool isOneOf(UINT id, const UINT (&ids)[N]) {
  for (UINT candidate : ids)
    if (candidate == id) return true;
  return false;
}

// The message number counts as a command id by its low 16 bits. While it is 0 the second test is
// skipped, otherwise command id 0 would be taken for delete.
bool isDeleteCommand(UINT id) { return id == kDeleteCommand || (WM_NVX_EDIT_DELETE && id == (WM_NVX_EDIT_DELETE & 0xFFFF)); }
bool isSelectAllCommand(UINT id) {
  return id == kSelectAllCommand || (WM_NVX_EDIT_SELECT_ALL && id == (WM_NVX_EDIT_SELECT_ALL & 0xFFFF));
}

// The library's menu "PopUpEditMenu": placeholders the edit popup replaces when shown.
void registerEditMenu() {
  // The static's initializer runs on the first call only, so opening the menu again does not
  // register it twice.
  static const bool registered = [] {
    namespace ui = platform::ui;
    ui::registerMenu(CNvxEdit::kEditMenuId,
                     {ui::menuPopup("PopUpEditMenu",
                                    {ui::menuCommand(kDummyCommand, "%INSERT"), ui::menuSeparator(),
                                     ui::menuCommand(kDummyCommand, "%UNDO"), ui::menuCommand(kDummyCommand, "%REDO"),
                                     ui::menuSeparator(), ui::menuCommand(kDummyCommand, "%CUT"),
                                     ui::menuCommand(kDummyCommand, "%COPY"), ui::menuCommand(kDummyCommand, "%PASTE"),
                                     ui::menuCommand(kDummyCommand, "%DELETE"), ui::menuSeparator(),
                                     ui::menuCommand(kDummyCommand, "%SELECTALL")})});
    return true;
  }();
  (void)registered;
}

}  // namespace

// ---- States

UINT CNvxEdit::CanInsert() const {
  // The result is a count, not a flag: IsCommandEnabled compares an item's number with it, and 0
  // disables every insert command.
  if (!ControlOrChildHasFocus() || GetReadOnlyMode()) return 0;
  return static_cast<UINT>(const_cast<CNvxEdit*>(this)->GetAllLastItems()->size());
}

BOOL CNvxEdit::CanUndo() const { return ControlOrChildHasFocus() && !GetReadOnlyMode() && m_undoRedo.CanUndo(); }

BOOL CNvxEdit::CanRedo() const { return ControlOrChildHasFocus() && !GetReadOnlyMode() && m_undoRedo.CanRedo(); }

// The focus test comes first, and LineEdit() is dereferenced only once it has passed. A password
// edit refuses, which keeps its text off the clipboard.
BOOL CNvxEdit::CanCut() const {
  return ControlOrChildHasFocus() && !GetReadOnlyMode() && !m_bPassword && LineEdit()->hasSelectedText();
}

// There is no read-only test here, unlike CanCut: text that can't be changed can still be copied.
BOOL CNvxEdit::CanCopy() const { return ControlOrChildHasFocus() && !m_bPassword && LineEdit()->hasSelectedText(); }

BOOL CNvxEdit::CanPaste() const {
  if (!ControlOrChildHasFocus() || GetReadOnlyMode()) return FALSE;
  CString text;
  if (!GetClipboardText(text)) return FALSE;
  TrimString(text, FALSE);
  if (text.empty()) return FALSE;
  if (m_nMaxChars == 0xFFFFFFFF) return TRUE;
  int start = 0, end = 0;
  GetSel(start, end);
  // A selection gives its room back, since the paste replaces it: with a limit of 10, 10
  // characters held and 2 selected, the room is 2. The signed 64-bit sum lets a text already over
  // the limit come out negative instead of wrapping. One free character is enough, as Paste cuts
  // off the rest.
  const long long room = static_cast<long long>(m_nMaxChars) - CharCount(m_strRawString) + std::abs(end - start);
  return room > 0;
}

BOOL CNvxEdit::CanDelete() const {
  if (!ControlOrChildHasFocus() || GetReadOnlyMode()) return FALSE;
  int start = 0, end = 0;
  GetSel(start, end);
  // A bare caret needs a character after it: in a text of 5, caret 4 can delete and caret 5
  // cannot.
  return start != end || start < CharCount(m_strRawString);
}

BOOL CNvxEdit::CanBackspace() const {
  if (!ControlOrChildHasFocus() || GetReadOnlyMode()) return FALSE;
  int start = 0, end = 0;
  GetSel(start, end);
  return start != end || start > 0;
}

BOOL CNvxEdit::CanSelectAll() const { return ControlOrChildHasFocus() && !m_strRawString.empty(); }

// ---- Commands

BOOL CNvxEdit::Undo() { return StepUndoRedo(true); }

BOOL CNvxEdit::Redo() { return StepUndoRedo(false); }

// The present state is captured before the text changes and handed to the history, so the opposite
// command can return to it. The history gives back the item to show, which is this method's to
// delete. That item is used without a null test, so the CanUndo/CanRedo check must stay ahead of
// it.
BOOL CNvxEdit::StepUndoRedo(bool undo) {
  if (!ControlOrChildHasFocus()) return FALSE;
  if (!(undo ? CanUndo() : CanRedo())) {
    Beep();
    return FALSE;
  }
  auto* now = new CNvxEditUndoRedoItem;
  FillUndoRedoItemWithCurrent(now);
  auto* other = static_cast<CNvxEditUndoRedoItem*>(undo ? m_undoRedo.Undo(now) : m_undoRedo.Redo(now));
  CString text = other->m_strText;
  TrimString(text, TRUE);
  InternalSetWindowTextNoTrimNoUndoRedo(text);
  // The selection follows the text because its positions refer to the restored text.
  if (other->HasSelection()) SetSel(other->m_nSelStart, other->m_nSelEnd);
  delete other;
  return TRUE;
}

BOOL CNvxEdit::Cut() {
  if (!ControlOrChildHasFocus()) return FALSE;
  if (!CanCut()) {
    Beep();
    return FALSE;
  }
  // The clipboard is filled before anything is removed; when that fails, the text stays as it was.
  if (!SetClipboardText(platform::text::toGbk(LineEdit()->selectedText()))) return FALSE;
  return Delete();
}

BOOL CNvxEdit::Copy() {
  if (!ControlOrChildHasFocus()) return FALSE;
  if (!CanCopy()) {
    Beep();
    return FALSE;
  }
  return SetClipboardText(platform::text::toGbk(LineEdit()->selectedText()));
}

BOOL CNvxEdit::Paste() {
  if (!ControlOrChildHasFocus()) return FALSE;
  CString text;
  if (GetReadOnlyMode() || !GetClipboardText(text)) {
    Beep();
    return FALSE;
  }
  TrimString(text, FALSE);
  QString pasted = platform::text::fromGbk(text);
  if (pasted.isEmpty()) {
    Beep();
    return FALSE;
  }
  int start = 0, end = 0;
  GetSel(start, end);
  // Lengths and positions are worked out on Unicode text, because a GBK character may take two
  // bytes and the selection counts characters.
  const QString raw = platform::text::fromGbk(m_strRawString);
  const long long selected = std::abs(end - start);
  const long long after = pasted.size() - selected + raw.size();
  if (m_nMaxChars != 0xFFFFFFFF && after > static_cast<long long>(m_nMaxChars)) {
    // Only the part that fits is pasted, cut at its end. With a limit of 10, 8 characters held, 2
    // selected and 6 pasted, the result would be 12, so the excess is 2 and 4 characters go in. If
    // the excess swallows the whole paste, the text and selection are left alone.
    const long long excess = after - m_nMaxChars;
    if (pasted.size() <= excess) {
      Beep();
      return FALSE;
    }
    pasted.truncate(static_cast<qsizetype>(pasted.size() - excess));
  }
  const int from = std::min(start, end);
  const QString result = raw.left(from) + pasted + raw.mid(from + static_cast<qsizetype>(selected));
  SetWindowText(platform::text::toGbk(result));
  // The caret lands behind what was really inserted, so it is computed after the truncation.
  const int caret = from + static_cast<int>(pasted.size());
  SetSel(caret, caret);
  return TRUE;
}

BOOL CNvxEdit::Delete() { return RemoveSelectionOrCharacter(true); }

BOOL CNvxEdit::Backspace() { return RemoveSelectionOrCharacter(false); }

BOOL CNvxEdit::RemoveSelectionOrCharacter(bool forward) {
  if (!ControlOrChildHasFocus()) return FALSE;
  if (!(forward ? CanDelete() : CanBackspace())) {
    Beep();
    return FALSE;
  }
  int start = 0, end = 0;
  GetSel(start, end);
  if (start != end) {
    LineEdit()->del();
    return TRUE;
  }
  QString raw = platform::text::fromGbk(m_strRawString);
  // With the caret at 3, Delete removes the character at index 3 and Backspace the one at index 2;
  // the caret then stands at that index.
  const int at = forward ? start : start - 1;
  // CanBackspace does not compare the caret with the raw string's length, so the index is bounded
  // here before the removal.
  if (at < 0 || at >= raw.size()) return FALSE;
  raw.remove(at, 1);
  SetWindowText(platform::text::toGbk(raw));
  SetSel(at, at);
  return TRUE;
}

BOOL CNvxEdit::SelectAll() {
  if (!ControlOrChildHasFocus()) return FALSE;
  SetSel(0, -1);
  return TRUE;
}

// The stored value replaces the whole text instead of going in at the caret. A number past the end
// of the list yields an empty string from GetLastItem and so ends in the beep.
BOOL CNvxEdit::Insert(UINT item) {
  if (!ControlOrChildHasFocus()) return FALSE;
  CString text = GetLastItem(item);
  TrimString(text, TRUE);
  if (text.empty()) {
    Beep();
    return FALSE;
  }
  SetWindowText(text);
  SetSel(-1, -1);
  return TRUE;
}

// ---- Clipboard (text only; the edit's text is GBK, the clipboard's Unicode)

BOOL CNvxEdit::SetClipboardText(const CString& text) const {
  // Empty text is refused before the clipboard is touched, so its present content survives.
  if (text.empty()) return FALSE;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return FALSE;
  clipboard->setText(platform::text::fromGbk(text));
  return TRUE;
}

// On failure `text` is left unchanged. Content without a text form, such as a plain image, counts
// as failure.
BOOL CNvxEdit::GetClipboardText(CString& text) const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasText()) return FALSE;
  text = platform::text::toGbk(data->text());
  return TRUE;
}

// ---- Undo records

void CNvxEdit::FillUndoRedoItemWithCurrent(CNvxEditUndoRedoItem* item) {
  if (!item) return;
  item->m_strText = m_strRawString;
  GetSel(item->m_nSelStart, item->m_nSelEnd);
}

// A null item gives a fresh default one, so AddPreviousToUndoRedo can record even while there is
// no current item.
CNvxEditUndoRedoItem* CNvxEdit::CopyUndoRedoItem(CNvxEditUndoRedoItem* item) {
  return item ? new CNvxEditUndoRedoItem(*item) : new CNvxEditUndoRedoItem;
}

// The history receives a copy; the current item stays with the edit.
void CNvxEdit::AddPreviousToUndoRedo() { m_undoRedo.AddPrevious(CopyUndoRedoItem(m_pCurrentUndoRedoItem)); }

// ---- Last items

CString CNvxEdit::GetLastItem(UINT item) {
  const std::vector<CString>& items = m_lastItems.GetAllDocuments();
  return item < items.size() ? items[item] : CString();
}

std::vector<CString>* CNvxEdit::GetAllLastItems() { return &m_lastItems.GetAllDocuments(); }

// A password is never remembered, and other values only when they are non-empty and valid after
// trimming.
void CNvxEdit::AddCurrentToLastItems() {
  if (m_bPassword) return;
  CString value = m_strRawString;
  TrimString(value, TRUE);
  if (!value.empty() && InternalValidate(value, nullptr) == eStateValid) m_lastItems.AddDocument(value);
}

void CNvxEdit::RemoveAllLastItems() { m_lastItems.RemoveAllDocuments(); }

// ---- Context menu and commands

void CNvxEdit::ContextMenu(CWnd*, CPoint point) {
  if (!m_hMenuInstance || m_nMenuID == 0xFFFFFFFF) return;
  registerEditMenu();
  std::vector<CString> items;
  if (!m_bPassword) {
    std::vector<CString>* all = GetAllLastItems();
    // Blank entries are erased from the live list, not just from the copy given to the menu,
    // because Insert later looks its number up in that list. Going backwards keeps the indices
    // still to be visited right after an erase. A password edit skips this and offers no values.
    for (std::size_t i = all->size(); i-- > 0;) {
      TrimString((*all)[i], TRUE);
      if ((*all)[i].empty()) all->erase(all->begin() + static_cast<std::ptrdiff_t>(i));
    }
    items = *all;
  }
  CNvxMenuPopUpEdit menu(m_hMenuInstance, m_nMenuID, this, &items);
  menu.Activate(point, TPM_RIGHTBUTTON);
}

// TRUE means the id was recognized, even if the command itself refused and beeped. Ids 2024 to
// 2033 select last items 0 to 9.
BOOL CNvxEdit::OnCommand(UINT id) {
  if (id >= kInsertFirstCommand && id < kInsertFirstCommand + kLastItemsCount) return Insert(id - kInsertFirstCommand), TRUE;
  if (isOneOf(id, kUndoCommands)) return Undo(), TRUE;
  if (isOneOf(id, kRedoCommands)) return Redo(), TRUE;
  if (isOneOf(id, kCutCommands)) return Cut(), TRUE;
  if (isOneOf(id, kCopyCommands)) return Copy(), TRUE;
  if (isOneOf(id, kPasteCommands)) return Paste(), TRUE;
  if (isDeleteCommand(id)) return Delete(), TRUE;
  if (isSelectAllCommand(id)) return SelectAll(), TRUE;
  return FALSE;
}

BOOL CNvxEdit::IsCommandEnabled(UINT id) const {
  // With 3 stored values, ids 2024 to 2026 are enabled and 2027 is not.
  if (id >= kInsertFirstCommand && id < kInsertFirstCommand + kLastItemsCount) return id - kInsertFirstCommand < CanInsert();
  if (isOneOf(id, kUndoCommands)) return CanUndo();
  if (isOneOf(id, kRedoCommands)) return CanRedo();
  if (isOneOf(id, kCutCommands)) return CanCut();
  if (isOneOf(id, kCopyCommands)) return CanCopy();
  if (isOneOf(id, kPasteCommands)) return CanPaste();
  if (isDeleteCommand(id)) return CanDelete();
  if (isSelectAllCommand(id)) return CanSelectAll();
  return FALSE;
}
