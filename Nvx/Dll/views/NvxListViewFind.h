#pragma once
// CNvxListViewFind: the search of a list view. It walks the view's rows for the next or
// previous one whose text contains the search text (in one column or in any), focuses,
// selects and reveals it, or selects or checks every matching row at once. The criteria
// (CSearchCrit) are one record for the whole process: a search begun in one view goes on
// with the same text and flags in another; the last row found belongs to each view.
// A search does not wrap: past the last row it reports and stays there.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <functional>
#include <vector>

class CNvxListView;
class CNvxListViewFindDialog;
class CNvxListViewListCtrl;

class NVX_API CNvxListViewFind : public CObject {
  DECLARE_DYNCREATE(CNvxListViewFind)

 public:
  class CSearchCrit {
   public:
    CSearchCrit& operator=(const CSearchCrit& other) = default;

    BOOL m_bMatchWord = FALSE;
    BOOL m_bMatchCase = FALSE;
    BOOL m_bForward = TRUE;
    BOOL m_bFromBeginning = TRUE;
    BOOL m_bRestart = TRUE;
    BOOL m_bSearchAll = TRUE;
    CString m_strSearch;
    UINT m_nCol = 0;
  };

  // The library's strings of the two end-of-search messages.
  enum : UINT { IDS_NOTHING_FOUND = 26048, IDS_NO_MORE_FOUND = 26049 };

  CNvxListViewFind();
  ~CNvxListViewFind() override;
  CNvxListViewFind(const CNvxListViewFind&) = delete;
  CNvxListViewFind& operator=(const CNvxListViewFind&) = delete;

  static CSearchCrit& SearchCrit() { return StaticSearchCrit(); }
  static void SearchCrit(const CSearchCrit& crit) { StaticSearchCrit() = crit; }

  virtual void SetListView(CNvxListView* view) { m_pListView = view; }
  virtual void ShowFindDialog(BOOL modal, UINT column);
  virtual void HideFindDialog();
  virtual void RestoreFindDialog(BOOL activate);
  virtual void FindNext(BOOL next);
  virtual void MessageBoxNotFound(BOOL nothingFound);

  CNvxListView* ListView() const { return m_pListView; }
  CNvxListViewFindDialog* FindDialog() const { return m_pFindDialog; }
  UINT LastFound() const { return m_nLastFound; }

  // Public for the dialog's buttons.
  virtual UINT FindNextScreenItem(CSearchCrit& crit, BOOL showMessage);
  virtual UINT FindNextMatching(CSearchCrit& crit);
  virtual void SelectAllMatching(CSearchCrit& crit, BOOL add);
  virtual void CheckAllMatching(CSearchCrit& crit, BOOL add);
  virtual void LoadCustomProperties();
  virtual void StoreCustomProperties();

 protected:
  static CSearchCrit& StaticSearchCrit();
  CNvxListViewListCtrl& ListCtrl();

  CNvxListView* m_pListView = nullptr;
  CNvxListViewFindDialog* m_pFindDialog = nullptr;
  UINT m_nLastFound = static_cast<UINT>(-1);

 private:
  BOOL RowMatches(const CSearchCrit& crit, UINT row) const;
  void CollectMatching(CSearchCrit& crit, std::vector<UINT>& rows);
  // Every matching row, marked by mark (selected or checked) and revealed; a message when none.
  void MarkAllMatching(CSearchCrit& crit, const std::function<void(const std::vector<UINT>&)>& mark);
};
