#pragma once
// CNvxComboBoxMulti: an owner-drawn combo box whose entries are rows of text columns,
// drawn side by side with optional grid lines. The master column is the text the combo
// itself holds (it sorts by it with CBS_SORT). Each entry carries a row record (the column
// texts and the caller's item data) that never leaves the control: CB_GETITEMDATA,
// CB_SETITEMDATA and the owner-draw requests carry the caller's item data. Every entry,
// however it was added, gets a row record; the records are owned by the combo. When the
// columns are wider than the drop-down list it scrolls horizontally (by the average
// character width, or two thirds of its width a page); its height is whole rows.

#include "Nvx/Dll/controls/NvxComboBoxOwnerDraw.h"

#include <map>
#include <memory>
#include <vector>

class NVX_API CNvxComboBoxMulti : public CNvxComboBoxOwnerDraw {
  DECLARE_DYNCREATE(CNvxComboBoxMulti)

 public:
  // The row record of one entry.
  class NVX_API CRowData {
   public:
    explicit CRowData(int columns = 0) : m_vColumns(static_cast<size_t>(columns > 0 ? columns : 0)) {}
    // Texts of columns past the row's end read empty and are not stored.
    CString GetColumnString(UINT column) const { return column < m_vColumns.size() ? m_vColumns[column] : CString(); }
    void SetColumnString(UINT column, const CString& text) {
      if (column < m_vColumns.size()) m_vColumns[column] = text;
    }
    void DeleteColumnString(UINT column) {
      if (column < m_vColumns.size()) m_vColumns.erase(m_vColumns.begin() + column);
    }
    void SetColumnCount(int columns) { m_vColumns.resize(static_cast<size_t>(columns > 0 ? columns : 0)); }
    DWORD GetItemData() const { return m_dwItemData; }
    void SetItemData(DWORD data) { m_dwItemData = data; }

    std::vector<CString> m_vColumns;
    DWORD m_dwItemData = 0;
  };

  // Hook on the combo's drop-down list: its height and its horizontal scrolling.
  class NVX_API CComboListBox : public CWnd {
   public:
    CComboListBox() = default;
    ~CComboListBox() override { m_pOwnerCombo = nullptr; }
    void Init(CNvxComboBoxMulti* owner) { m_pOwnerCombo = owner; }
    // Decides and shows the list's scroll bars; keeps the two needs.
    void AdjustHScroll();

    BOOL m_bVScroll = FALSE;
    BOOL m_bHScroll = FALSE;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    // The list's height: its rows and borders, or the whole rows the dropped rectangle holds.
    LRESULT OnWindowPosChanging(WINDOWPOS* pos);

    CNvxComboBoxMulti* m_pOwnerCombo = nullptr;
  };

  CNvxComboBoxMulti();
  ~CNvxComboBoxMulti() override;

  UINT GetColumnCount() const { return m_nColumns; }
  UINT GetMasterColumn() const { return m_nMasterColumn; }
  // FALSE when the master column would go; new columns are 60 wide.
  BOOL SetColumnCount(UINT columns);
  // column (UINT)-1: every column.
  BOOL SetColumnWidth(UINT column, int width);
  // -1 for a column not below the count.
  int GetColumnWidth(UINT column) const;
  // Rebuilds the entries on the new master column (sorted again with CBS_SORT), keeping the
  // selected row selected; a failed rebuild puts the old entries back and answers FALSE.
  BOOL SetMasterColumn(UINT column);
  void HorzGridlines(BOOL on) { m_bHorzGridlines = on; }
  void VertGridlines(BOOL on) { m_bVertGridlines = on; }

  // Entries from a column list: -1 when it is empty, longer than the columns or too short
  // to hold the master column. Missing texts are empty.
  int AddString(long value, const std::vector<CString>& columns);
  int InsertString(long value, int index, const std::vector<CString>& columns);
  int AddString(long value, const CString& text) override;
  int InsertString(long value, int index, const CString& text) override;
  using CNvxComboBox::AddString;
  using CNvxComboBox::InsertString;

  // The column's text of an entry (empty, CB_ERR for a bad entry or column).
  int GetLBText(int index, UINT column, CString& text) const;
  int GetLBText(int index, CString& text) const { return GetLBText(index, m_nMasterColumn, text); }
  // The rows are searched for the value whatever it is.
  virtual BOOL GetStringAt(long value, UINT column, CString& text) const;
  virtual BOOL SetStringAt(long value, UINT column, const CString& text);
  BOOL GetStringAt(long value, CString& text) const override { return GetStringAt(value, m_nMasterColumn, text); }
  BOOL SetStringAt(long value, const CString& text) override { return SetStringAt(value, m_nMasterColumn, text); }

  // Case-sensitive, from the entry after startAfter, no wrapping.
  int FindString(int startAfter, UINT column, const CString& text) const;
  int FindString(int startAfter, const CString& text) const { return FindString(startAfter, m_nMasterColumn, text); }
  int FindStringExact(int startAfter, UINT column, const CString& text) const;
  int FindStringExact(int startAfter, const CString& text) const {
    return FindStringExact(startAfter, m_nMasterColumn, text);
  }
  int SelectString(int startAfter, UINT column, const CString& text);
  int SelectString(int startAfter, const CString& text) { return SelectString(startAfter, m_nMasterColumn, text); }

  CString GetString() override;
  // -1 clears the selection (TRUE); an unknown value clears it too (FALSE).
  int SetLong(long value) override;
  int SetupInlineRect(CRect& cell, CRect& drop, HFONT font, unsigned long flags) override;

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

 protected:
  BOOL PreCreateWindow(DWORD& style) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void DrawColumnItem(HDC dc, int item, UINT column, const CRect& rect, int state);
  virtual void DrawColumnBorder(CDC* dc, const CRect& rect, int state);
  BOOL ChangeMasterColumn();
  int GetTotalWidth() const;
  int GetTotalHeight() const;
  // The entry's row record; null for a bad index or an entry without one.
  CRowData* GetRowData(int index) const;
  BOOL SetRowData(int index, CRowData* row);

  UINT m_nColumns = 1;
  UINT m_nMasterColumn = 0;
  std::vector<int> m_vColumnWidths{60};
  CComboListBox m_wndList;
  BOOL m_bHorzGridlines = TRUE;
  BOOL m_bVertGridlines = TRUE;
  BOOL m_bAdjustList = TRUE;
  BOOL m_bResetting = FALSE;
  int m_nListPage = 0;
  int m_nListLineStep = 0;

 private:
  std::vector<CRowData*> CurrentRows() const;
  // Empties the combo (the rows survive) and adds the rows on the master column; stops at
  // a failed addition (FALSE), leaving the combo empty.
  BOOL Rebuild(const std::vector<CRowData*>& rows);
  CRowData* NewRow();
  void DropRow(std::uintptr_t raw);
  int IndexOfValue(long value) const;
  int FillRow(int index, long value, const std::vector<CString>& columns);
  LRESULT OnInsertion(UINT message, WPARAM wParam, LPARAM lParam);
  void OnListColour(HWND list);
  LRESULT OnListHScroll(WPARAM wParam);

  // The row records, owned here; the entries' item data point at them.
  std::map<const CRowData*, std::unique_ptr<CRowData>> m_rows;
};
