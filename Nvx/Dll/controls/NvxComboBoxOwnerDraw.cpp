/*
 * Creates or subclasses owner-drawn combo windows, fixes their row height and sizes them as
 * in-place editors. Create and SubclassWindow both go through the virtual PreCreateWindow, so a
 * derived class can add style bits or refuse the window. MeasureItem and SetupInlineRect share
 * m_nItemHeight: zero means not yet measured, and whichever runs first fills it through
 * SetupItemHeight.
 */
#include "Nvx/Dll/controls/NvxComboBoxOwnerDraw.h"

#include "Nvx/Dll/controls/NvxListGeometry.h"
#include "platform/ui/Font.h"
#include "platform/ui/Gdi.h"

#include <QComboBox>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxComboBoxOwnerDraw, CNvxComboBox)

namespace {

const char kInlineSample[] = "AaBbCc_GgJjXZQ";
constexpr DWORD kWsVScroll = 0x00200000;
constexpr DWORD kWsHScroll = 0x00100000;

}  // namespace

BOOL CNvxComboBoxOwnerDraw::PreCreateWindow(DWORD& style) {
  style |= CBS_OWNERDRAWFIXED;
  return TRUE;
}

BOOL CNvxComboBoxOwnerDraw::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!PreCreateWindow(style)) return FALSE;
  return CComboBox::Create(style, rect, parent, id);
}

BOOL CNvxComboBoxOwnerDraw::SubclassWindow(HWND hwnd) {
  DWORD style = 0;
  // The window already exists here, so the style starts at 0 and InstallComboBoxMessages receives
  // just the bits PreCreateWindow adds. This happens before the window is hooked.
  if (!PreCreateWindow(style) || !CComboBox::InstallComboBoxMessages(hwnd, style)) return FALSE;
  return CNvxComboBox::SubclassWindow(hwnd);
}

BOOL CNvxComboBoxOwnerDraw::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(platform::ui::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

void CNvxComboBoxOwnerDraw::SetupItemHeight() {
  QWidget* own = widget();
  QWidget* parent = own ? own->parentWidget() : nullptr;
  m_nItemHeight = NvxComboItemHeight(platform::ui::logFontOf(parent ? parent->font() : QFont()).lfHeight,
                                     m_dItemHeightFactor);
}

void CNvxComboBoxOwnerDraw::MeasureItem(MEASUREITEMSTRUCT* measureItem) {
  if (m_nItemHeight == 0) {
    SetupItemHeight();
    // Index -1 addresses the selection field instead of a list row.
    if (m_bSetSelectionFieldHeight) SetItemHeight(-1, static_cast<UINT>(m_nItemHeight));
  }
  measureItem->itemHeight = static_cast<UINT>(m_nItemHeight);
}

int CNvxComboBoxOwnerDraw::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id,
                                        HFONT font) {
  // An earlier in-place window is destroyed first, so one object can serve cell after cell.
  if (m_hWnd) DestroyWindow();
  if (!Create(style | WS_CHILD | WS_VISIBLE | kWsVScroll | kWsHScroll | WS_TABSTOP | CBS_DROPDOWNLIST |
                  CBS_OWNERDRAWFIXED,
              rect, parent, id))
    return FALSE;
  if (font)
    if (QWidget* w = widget()) w->setFont(font->font);
  IsInline(TRUE);
  return TRUE;
}

int CNvxComboBoxOwnerDraw::SetupInlineRect(CRect& cell, CRect& drop, HFONT font, unsigned long) {
  long height = 0;
  long width = 0;
  long lineHeight = 0;
  GetInlineDimensions(height, width, lineHeight, font, kInlineSample);
  const long moveUp = GetInlineMoveUp(cell.Height(), height);
  long box = height;
  if (m_nItemHeight == 0) {
    SetupItemHeight();
    box = m_nItemHeight;
  }
  drop = NvxInlineComboRect(cell, height, moveUp, box, GetCount());
  return TRUE;
}
