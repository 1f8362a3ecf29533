// The recent documents in menus: a popup of their own, or the last items of a menu.
#include "Nvx/Dll/NvxLastDocuments.h"

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

CString CNvxLastDocuments::SlotText(UINT slot) const {
  // The slot must lie below the number of documents, since the list is indexed unchecked; the menu
  // methods test that before they call.
  return NvxLastDocumentMenuText(slot, m_nTab, m_documents[slot], m_nMenuItemLength);
}

// Walks down from the menu, one submenu position per step. An empty path, or one starting with -1,
// gives the menu itself; a position without a submenu makes the result null, and the loop stops
// before using it.
CMenu* CNvxLastDocuments::MenuAtPath(CMenu* menu, const std::vector<int>& path) const {
  for (int position : path) {
    if (position == -1 || !menu) break;
    menu = menu->GetSubMenu(position);
  }
  return menu;
}

// Registers the popup at the position without changing any menu text; ModifyLastDocItem writes the
// documents later. The answer is the index in m_items that the modify methods take, or -1.
int CNvxLastDocuments::CreateLastDocItem(int* position, CMenu* menu) {
  if (m_nMaximumCount == 0 || !position || !menu) return -1;
  CMenu* sub = menu->GetSubMenu(*position);
  if (!sub) return -1;
  const int count = std::max(0, sub->GetMenuItemCount());
  // The limit belongs to the whole object, so a short popup lowers it for later registrations too:
  // a limit of 8 with a popup of 4 items becomes 4.
  if (static_cast<UINT>(count) < m_nMaximumCount) m_nMaximumCount = static_cast<UINT>(count);
  CLastDocItem item;
  item.m_nAnchor = *position;
  item.m_bPopup = TRUE;
  // The command ids are kept because items without a document are removed from the menu, and must
  // return under the same id once the list grows.
  for (UINT slot = 0; slot < m_nMaximumCount; ++slot) item.m_ids.push_back(sub->GetMenuItemID(static_cast<int>(slot)));
  m_items.push_back(item);
  return static_cast<int>(m_items.size() - 1);
}

BOOL CNvxLastDocuments::ModifyLastDocItem(UINT item, CMenu* menu) {
  CLastDocItem* found = Item(item);
  if (!found || !menu) return FALSE;
  // The popup's own entry is greyed while there are no documents, so it cannot be opened empty.
  menu->EnableMenuItem(static_cast<UINT>(found->m_nAnchor),
                       MF_BYPOSITION | (m_documents.empty() ? MF_GRAYED : MF_ENABLED));
  CMenu* sub = menu->GetSubMenu(found->m_nAnchor);
  if (!sub) return TRUE;
  for (UINT slot = 0; slot < found->m_ids.size(); ++slot) {
    const UINT id = found->m_ids[slot];
    if (slot < m_documents.size()) {
      const CString text = SlotText(slot);
      // Slot and position agree in the popup, so a missing item is inserted at its slot. With 4
      // ids and 2 documents, two items remain; a third document finds a count of 2 below 3 and is
      // inserted at position 2.
      if (static_cast<UINT>(sub->GetMenuItemCount()) < slot + 1)
        sub->InsertMenu(slot, MF_BYPOSITION | MF_STRING, id, text.c_str());
      else
        sub->ModifyMenu(slot, MF_BYPOSITION | MF_STRING, id, text.c_str());
    } else {
      sub->RemoveMenu(id, MF_BYCOMMAND);
    }
  }
  return TRUE;
}

// Takes over the last items of the menu at the path, which ends with -1; a null path means the
// given menu. Fails with -1, cast to UINT, when there is no such menu or it has fewer items than
// the limit asks for.
UINT CNvxLastDocuments::CreateLastDocMenu(int* path, CMenu* menu, int fill) {
  std::vector<int> copied;
  for (int* at = path; at && *at != -1; ++at) copied.push_back(*at);
  CMenu* target = MenuAtPath(menu, copied);
  if (!target) return static_cast<UINT>(-1);
  const int count = std::max(0, target->GetMenuItemCount());
  // A limit of 0 means not set yet: the whole target menu then serves as the list.
  if (m_nMaximumCount == 0) m_nMaximumCount = static_cast<UINT>(count);
  if (m_nMaximumCount > static_cast<UINT>(count)) return static_cast<UINT>(-1);
  CLastDocItem item;
  item.m_path = copied;
  // Other items stand before the list, so it needs a separator once it is filled.
  item.m_bSeparator = m_nMaximumCount < static_cast<UINT>(count);
  // The list is the tail of the menu: with 10 items and a limit of 4, slots 0 to 3 take positions
  // 6 to 9.
  for (UINT slot = 0; slot < m_nMaximumCount; ++slot)
    item.m_ids.push_back(target->GetMenuItemID(count - static_cast<int>(m_nMaximumCount) + static_cast<int>(slot)));
  m_items.push_back(item);
  if (fill && !item.m_ids.empty()) {
    for (UINT slot = 0; slot < item.m_ids.size(); ++slot) {
      const UINT id = item.m_ids[slot];
      if (slot < m_documents.size()) {
        const CString text = "&" + std::to_string(slot + 1) + " " + m_documents[slot];
        // The separator goes in front of the first document's item, which is found by its command
        // id, so positions shifted by the insertion do not matter to the following slots.
        if (slot == 0 && item.m_bSeparator) target->InsertMenu(id, MF_BYCOMMAND | MF_SEPARATOR);
        target->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text.c_str());
      } else {
        target->RemoveMenu(id, MF_BYCOMMAND);
      }
    }
  }
  return static_cast<UINT>(m_items.size() - 1);
}

void CNvxLastDocuments::ModifyMenu(UINT item, CMenu* menu) {
  CLastDocItem* found = Item(item);
  if (!found || !menu) return;
  if (found->m_bPopup) {
    ModifyLastDocItem(item, menu);
    return;
  }
  for (UINT slot = 0; slot < found->m_ids.size(); ++slot) {
    const UINT id = found->m_ids[slot];
    if (slot < m_documents.size()) {
      const CString text = SlotText(slot);
      // This fails when the id was removed while the list was shorter. The item is then appended
      // to the menu at the stored path; documents fill the slots from the front, so the missing
      // ids are the last ones and appending keeps their order.
      if (!menu->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text.c_str())) {
        CMenu* target = MenuAtPath(menu, found->m_path);
        if (!target) continue;
        if (slot == 0 && found->m_bSeparator) target->AppendMenu(MF_SEPARATOR);
        target->AppendMenu(MF_STRING, id, text.c_str());
      }
    } else {
      menu->RemoveMenu(id, MF_BYCOMMAND);
    }
  }
}

void CNvxLastDocuments::ModifyMenu(CMenu* menu) {
  for (UINT item = 0; item < m_items.size(); ++item) ModifyMenu(item, menu);
}

// Without a window the application's main window is used. Null comes back when there is no frame
// or it has no menu, so callers may use GetMenu() unchecked.
platform::ui::MainFrame* CNvxLastDocuments::MenuFrame(CWnd* window) {
  platform::ui::MainFrame* frame = nullptr;
  if (!window) {
    if (platform::ui::Application* app = platform::ui::Application::Instance()) frame = app->GetMainWnd();
  } else if (QWidget* widget = window->widget()) {
    // The bar of a window is the bar of the frame it stands in (an MDI child's is the main frame's).
    frame = qobject_cast<platform::ui::MainFrame*>(widget->window());
  }
  return frame && frame->GetMenu() ? frame : nullptr;
}

UINT CNvxLastDocuments::CreateLastDocMenu(HINSTANCE module, int* path, CWnd* window, int fill) {
  platform::ui::MainFrame* frame = MenuFrame(window);
  if (!frame) return static_cast<UINT>(-1);
  const UINT item = CreateLastDocMenu(path, frame->GetMenu(), fill);
  // Nothing was registered, so there is neither a bar to redraw nor a prompt to set.
  if (item == static_cast<UINT>(-1)) return item;
  frame->DrawMenuBar();
  if (m_bPromptUpdate) SetMenuPrompt(module, item);
  return item;
}

void CNvxLastDocuments::ModifyMenu(HINSTANCE module, UINT item, CWnd* window) {
  platform::ui::MainFrame* frame = MenuFrame(window);
  // An unknown item index ends here, before the bar is redrawn or prompts are set for it.
  if (!frame || !Item(item)) return;
  ModifyMenu(item, frame->GetMenu());
  frame->DrawMenuBar();
  if (m_bPromptUpdate) SetMenuPrompt(module, item);
}

void CNvxLastDocuments::ModifyMenu(HINSTANCE module, CWnd* window) {
  platform::ui::MainFrame* frame = MenuFrame(window);
  if (!frame) return;
  ModifyMenu(frame->GetMenu());
  frame->DrawMenuBar();
  if (m_bPromptUpdate) SetMenuPrompt(module);
}
