#pragma once
// CNvxDialogExtensions: the mix-in every dialog and property page of the library carries
// beside its framework base. It is not a window; it serves its host with:
// - embedded child dialogs: templates (possibly of other modules) made child windows in
//   the place of a placeholder control, shown one at a time; owned by the mix-in;
// - a dialog toolbar (CNvxDlgToolBar) made on demand;
// - a dialog document shared by reference and passed down to child dialogs;
// - a tooltip for hints and validation texts, hidden again by timer 1 of the host (a
//   clock timer, NvxClockTimer.h);
// - proportional moving and sizing of registered controls when the host is resized;
// - the chain of OK-button verdicts between nested dialogs;
// - free control ids of the host;
// - command-UI updates of the popup menus a dialog opens (InitMenuPopupFix);
// - switched edits (CNvxEditSwitched) attached to the host's edit controls by id, owned
//   (NvxDialogEdits.cpp).

#include "Nvx/Dll/NvxDocument.h"
#include "Nvx/Dll/NvxPtrSmart.h"
#include "Nvx/Dll/NvxWndToolTip.h"
#include "platform/ui/MfcNames.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CMenu;
class CNvxDlgToolBar;
class CNvxEditSwitched;
class QWidget;

class NVX_API CNvxDialogExtensions {
 public:
  // One control that follows the host's size: percentages of the width and height change
  // by which its left (top) edge moves and its width (height) grows.
  struct ARRANGE_ITEM {
    int nMoveX = 0;
    int nSizeX = 0;
    int nMoveY = 0;
    int nSizeY = 0;
    UINT nID = 0;
    CRect rcInitial;
  };
  // Anchor flags of AddItemToArrange.
  enum : int { ArrangeGrowX = 0x1, ArrangeMoveX = 0x2, ArrangeGrowY = 0x4, ArrangeMoveY = 0x8 };

  // One embedded child dialog.
  struct CHILD_DIALOG_ITEM {
    HINSTANCE hInstance = nullptr;
    UINT nIDTemplate = 0;
    CDialog* pDialog = nullptr;
    CRect rcInitial;
  };

  // The kinds of AddEdit: the values of CNvxEditSwitched::eType.
  enum eEditType : long { eEditNone = 0, eEditString = 1, eEditLong = 5, eEditDouble = 10 };

  explicit CNvxDialogExtensions(CDialog* host);
  explicit CNvxDialogExtensions(CPropertyPage* host);
  virtual ~CNvxDialogExtensions();
  CNvxDialogExtensions(const CNvxDialogExtensions&) = delete;
  CNvxDialogExtensions& operator=(const CNvxDialogExtensions&) = delete;

  virtual void ExchangeChildDialogId(UINT placeholderId, BOOL moveToPlaceholder);
  // Registers an object of the class (nothing when it is no dialog).
  virtual void AddChildDialog(const CRuntimeClass* runtimeClass, HINSTANCE module, UINT templateId,
                              BOOL firstVisible = FALSE);
  // Registers a new plain dialog.
  virtual void AddChildDialog(HINSTANCE module, UINT templateId, BOOL firstVisible = FALSE);
  virtual BOOL IsChildDialog() const { return m_bIsChildDialog; }
  // Shows one child dialog (by index, or the first of that template id) and hides the
  // visible one; FALSE for a child that is not registered.
  virtual BOOL SwitchChildDialog(UINT number, BOOL byId = FALSE);
  virtual BOOL CreateToolbar(HINSTANCE module, UINT bitmapId, UINT controlId, int alignment, DWORD style = 0);
  virtual CNvxPtrSmart<CNvxDocument> GetDialogDocument() const { return m_pDialogDocument; }
  virtual void SetDialogDocument(const CNvxPtrSmart<CNvxDocument>& document);
  virtual void UnsetDialogDocument();
  // Moves a child window of the host down by the first offset and right by the second.
  virtual void ShiftChildWnd(QWidget* window, long down, long right);
  virtual void ShiftDlgItem(UINT id, long down, long right);
  virtual void OnSetDialogDocument();
  virtual void OnUnsetDialogDocument();
  // Creates the child dialogs in the placeholder's place (the host calls it from its
  // OnInitDialog); FALSE only without host.
  virtual BOOL InitChildDialogs(BOOL moveToPlaceholder);
  // The visible child dialog's verdict on OK; TRUE without one.
  virtual BOOL OnChildDialogEnableOk(BOOL quiet);
  // Asks the dialog or page around the host to re-evaluate its OK button.
  virtual BOOL EnableParentDialogOkButton();
  // A control id no child of the host uses; 0 without host.
  virtual UINT GetNextFreeDlgItemID();

  // A switched edit of the kind on the host's control id (read-only on request); the
  // earlier edit when the id has one; null when the host has no such edit control.
  CNvxEditSwitched* AddEdit(UINT id, eEditType kind, BOOL readOnly = FALSE);
  // A long-integer (double) edit with that range.
  CNvxEditSwitched* AddEdit(UINT id, long minimum, long maximum, BOOL readOnly = FALSE);
  CNvxEditSwitched* AddEdit(UINT id, double minimum, double maximum, BOOL readOnly = FALSE);
  // The edit of an id; for an id without one, this host's spare edit without a field.
  CNvxEditSwitched& Edit(UINT id);

  // -1 when not found.
  UINT ChildDialogIndex(UINT number, BOOL byId) const;
  CDialog* ChildDialog(UINT number, BOOL byId) const;
  CRect ChildDialogRectOriginal(UINT number, BOOL byId) const;
  CDialog* CurrentChildDialog() const;
  BOOL IsCurrentChildDialogValid() const { return m_nCurrentChild < m_vecChildDialogs.size(); }
  UINT GetChildDialogCount() const { return static_cast<UINT>(m_vecChildDialogs.size()); }
  void FirstVisibleChildDialog(UINT index) { m_nFirstVisibleChild = index; }
  UINT ExchangeId() const { return m_nExchangeId; }
  BOOL MoveToExchangeRect() const { return m_bMoveToExchangeRect; }
  CRect ExchangeRect() const { return m_rcExchange; }

  // Makes dialog's window from the module's template id, as an embedded child window of
  // parent (style masked with 0x3B30FBFF, then 0x44000400 set) or as a popup; FALSE when
  // the module lacks the template, it is damaged, or dialog cannot be made from one.
  static BOOL CreateCheckedIndirect(HINSTANCE module, UINT templateId, CDialog* dialog, QWidget* parent,
                                    BOOL asChild);
  // The style of a template as it is embedded (asChild) or made a popup.
  static DWORD EmbeddedStyle(DWORD style, BOOL asChild);

  void EnableToolbar(BOOL enable);
  BOOL IsToolbarEnabled() const { return m_pToolbar != nullptr; }
  CNvxDlgToolBar* GetToolbar() const { return m_pToolbar; }

  // Percentages of anchor flags (1 width grows, 2 moves right unless 1, 4 height grows,
  // 8 moves down unless 4).
  static ARRANGE_ITEM ArrangeItemOfFlags(int flags, UINT id);
  // The rectangle of an arranged control for a size change (dx, dy).
  static CRect ArrangedRect(const ARRANGE_ITEM& item, int dx, int dy);
  // The size change ArrangeItems applies: the new size, but not below the minimum, less the
  // initial size.
  static CSize ArrangeDelta(CSize newSize, CSize initialSize, CSize minimumSize);

  // Before a popup opens: runs the update handlers of window (a CommandTarget) for each
  // item (a sub-menu under its first item's id; items without handler disabled below
  // 0xF000); nothing for the system menu.
  static void InitMenuPopupFix(QWidget* window, CMenu* popup, UINT index, BOOL systemMenu);

  CNvxWndToolTip& Tooltip() { return m_tooltip; }
  const std::vector<ARRANGE_ITEM>& ArrangedItems() const { return m_vecArrangeItems; }

  // Milliseconds a validation text stays (timer 1 of the host).
  static constexpr UINT kTooltipTimerId = 1;

 protected:
  void AddItemToArrange(int moveXPercent, int sizeXPercent, int moveYPercent, int sizeYPercent, UINT id);
  void AddItemToArrange(int anchorFlags, UINT id);
  void RemoveItemToArrange(UINT id);
  void ArrangeItems(CSize newClientSize, CSize initialClientSize, CSize minimumClientSize);
  void ArrangeItem(QWidget* window, const ARRANGE_ITEM& item, int dx, int dy);

 public:
  void HideTooltip();
  void ShowToolTipLeftTop(const std::string& text, int x, int y, UINT milliseconds);
  // A text that names a file as the user reads it (UTF-8), anchored as CNvxWndToolTip::ShowShown.
  void ShowShownToolTip(const std::string& utf8, int horizontal, int vertical, int x, int y, UINT milliseconds);
  void ShowToolTipLeftCentered(const std::string& text, int x, int y, UINT milliseconds);
  void ShowToolTipLeftBottom(const std::string& text, int x, int y, UINT milliseconds);
  void ShowToolTipCenteredTop(const std::string& text, int x, int y, UINT milliseconds);
  void ShowToolTipCenteredCentered(const std::string& text, int x, int y, UINT milliseconds);
  void ShowToolTipCenteredBottom(const std::string& text, int x, int y, UINT milliseconds);
  void ShowToolTipRightTop(const std::string& text, int x, int y, UINT milliseconds);
  void ShowToolTipRightCentered(const std::string& text, int x, int y, UINT milliseconds);
  void ShowToolTipRightBottom(const std::string& text, int x, int y, UINT milliseconds);

 protected:
  // The host's window and its control of an id (null for none).
  QWidget* HostWindow() const { return m_pHostWnd; }
  QWidget* HostControl(UINT id) const;
  // The host's window handle, for timers and messages.
  HWND HostHandle() const;
  // Makes the tooltip window, owned by the host, when there is none yet.
  void CreateTooltip();

  CNvxPtrSmart<CNvxDocument> m_pDialogDocument;
  BOOL m_bIsChildDialog = FALSE;
  UINT m_nFirstVisibleChild = 0;
  UINT m_nCurrentChild = static_cast<UINT>(-1);
  UINT m_nExchangeId = static_cast<UINT>(-1);
  BOOL m_bMoveToExchangeRect = TRUE;
  std::vector<CHILD_DIALOG_ITEM> m_vecChildDialogs;
  CRect m_rcExchange;
  CNvxWndToolTip m_tooltip;
  CNvxDlgToolBar* m_pToolbar = nullptr;
  std::map<UINT, std::unique_ptr<CNvxEditSwitched>> m_mapEdits;
  std::vector<ARRANGE_ITEM> m_vecArrangeItems;
  CDialog* m_pDialog = nullptr;

 private:
  void StartTooltipTimer(UINT milliseconds);
  // The child dialogs' windows (null for one without).
  QWidget* ChildWindow(const CHILD_DIALOG_ITEM& item) const;

  CPropertyPage* m_pPage = nullptr;
  QWidget* m_pHostWnd = nullptr;
  // What Edit hands out for an id without edit.
  std::unique_ptr<CNvxEditSwitched> m_pEditNone;
};
