#pragma once
// CNvxDialogMetrics: layout answers in pixels measured on a hidden view made from the
// library's reference dialog template 26249: the standard dialog margin, the size of each
// common control kind, list header and report-row heights, the dialog font. One hidden view
// exists at a time; a display change marks it, and the next measurement deletes it (window
// and object) and makes a new one. Every failure gives a zero answer.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/winapi/GdiTypes.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QFont>
#include <QSize>
#include <QWidget>

class NVX_API CNvxDialogMetrics : public CObject {
  DECLARE_DYNCREATE(CNvxDialogMetrics)

 public:
  // The hidden view: the reference template's controls in a window never shown.
  class NVX_API CViewHidden : public QWidget {
   public:
    CViewHidden();
    ~CViewHidden() override;
    BOOL Create();
    BOOL IsCreated() const { return m_bCreated; }
    // WM_DISPLAYCHANGE: the next measurement makes a new view.
    void OnDisplayChange() { m_bDisplayChanged = TRUE; }
    BOOL DisplayChanged() const { return m_bDisplayChanged; }
    QWidget* Control(UINT id) const { return m_controls.find(static_cast<int>(id)); }

   private:
    BOOL m_bDisplayChanged = FALSE;
    BOOL m_bCreated = FALSE;
    platform::ui::ControlMap m_controls;
  };

  CNvxDialogMetrics() = default;
  CNvxDialogMetrics(const CNvxDialogMetrics&) = delete;
  CNvxDialogMetrics& operator=(const CNvxDialogMetrics&) = delete;

  // The dialog font; null when the view cannot be made.
  static const QFont* Font();
  // The font's GDI character set (134 for GB2312 faces, 0 otherwise); 0 without font.
  static BYTE CharSet();
  static int Margin();
  static CSize Static();
  static CSize Edit();
  static CSize Checkbox();
  static CSize Radiobutton();
  static CSize Combobox();
  static CSize Spin();
  static CSize Slider();
  static CSize DateTime();
  static CSize IpAddress();
  static CSize ComboboxEx();
  static int ListCtrlHeaderHeight();
  static int ListCtrlRVItemHeight();
  static int ListCtrlRVItemHeightCheck();
  static int ListCtrlRVItemHeightIcon();
  static int ListCtrlRVItemHeightCheckAndIcon();

  // The current view object (made, without window, when none exists; a marked one is
  // deleted first).
  static CViewHidden* ViewHidden();
  static BOOL CreateHiddenView();
  static CSize GetSize(UINT id);
  static int ListCtrlRVItemHeight(UINT id);
};
