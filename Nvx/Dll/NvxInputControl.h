#pragma once
// CNvxInputControl: the mix-in of every validated control of the library (a control class
// derives from a window class and from it). One typed value interface, validation with a
// three-way result, may-be-empty and read-only attributes, the changed-by-user flag,
// in-place creation, and the window hook through which the validating container asks the
// control to validate itself (WM_NVX_INPUT_CONTROL_VALIDATE, _VALIDATE_EMPTY). Changes of
// the empty state reach the container once per outermost change (CNvxNotifyEmptyChanged).

#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxSubclassWnd.h"
#include "platform/ui/Font.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <map>

class NVX_API CNvxInputControl {
 public:
  enum eState { eStateValid = 0, eStateEmpty = 1, eStateInvalid = 2 };

  class NVX_API CNvxSubclassControl : public CNvxSubclassWnd {
   public:
    explicit CNvxSubclassControl(CNvxInputControl* control) : m_pInputControl(control) {}
    ~CNvxSubclassControl() override { m_pInputControl = nullptr; }
    CNvxSubclassControl(const CNvxSubclassControl&) = delete;
    CNvxSubclassControl& operator=(const CNvxSubclassControl&) = delete;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    CNvxInputControl* m_pInputControl;
  };

  // Scope of a change that may alter whether the control counts as empty; nested scopes
  // on one window report once, when the outermost ends, and only a real change.
  class NVX_API CNvxNotifyEmptyChanged {
   public:
    explicit CNvxNotifyEmptyChanged(CNvxInputControl* control);
    virtual ~CNvxNotifyEmptyChanged();
    CNvxNotifyEmptyChanged(const CNvxNotifyEmptyChanged&) = delete;
    CNvxNotifyEmptyChanged& operator=(const CNvxNotifyEmptyChanged&) = delete;

   private:
    CNvxInputControl* m_pInputControl;
    HWND m_hWnd;
    int m_bValidateEmpty;
  };

  class NVX_API CNvxKeepChangedByUserStatus {
   public:
    explicit CNvxKeepChangedByUserStatus(CNvxInputControl* control);
    ~CNvxKeepChangedByUserStatus();
    CNvxKeepChangedByUserStatus(const CNvxKeepChangedByUserStatus&) = delete;
    CNvxKeepChangedByUserStatus& operator=(const CNvxKeepChangedByUserStatus&) = delete;

   private:
    CNvxInputControl* m_pInputControl;
    int m_bChangedByUser;
  };

  CNvxInputControl();
  virtual ~CNvxInputControl();
  CNvxInputControl(const CNvxInputControl&) = delete;
  CNvxInputControl& operator=(const CNvxInputControl&) = delete;

  // 0 while the window is hooked; else both attributes cleared, 1.
  virtual int ResetAttributes();
  virtual int SetupInlineRect(CRect& container, CRect& control, HFONT font, unsigned long flags);
  virtual int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font);
  // Hooks the window; the container becomes its parent window.
  virtual void HookControl();
  virtual void UnhookControl();
  virtual CString GetRawString();
  virtual CString GetString();
  virtual CString GetStringTrimmed();
  virtual int SetString(const char* text);
  virtual int SetString(const CString& text);
  virtual short GetShort();
  virtual int SetShort(short value);
  virtual unsigned short GetUshort();
  virtual int SetUshort(unsigned short value);
  virtual long GetLong();
  virtual int SetLong(long value);
  virtual unsigned long GetUlong();
  virtual int SetUlong(unsigned long value);
  virtual int GetInt();
  virtual int SetInt(int value);
  virtual unsigned int GetUint();
  virtual int SetUint(unsigned int value);
  virtual float GetFloat();
  virtual int SetFloat(float value);
  virtual double GetDouble();
  virtual int SetDouble(double value);
  virtual int IsEmpty() = 0;
  virtual int GetEmptyAllowed() const { return m_bEmptyAllowed; }
  virtual int SetEmptyAllowed(int allowed);
  virtual int GetReadOnlyMode() const { return m_bReadOnlyMode; }
  // Derived controls set their window's read-only state and call this base.
  virtual int SetReadOnlyMode(int readOnly) = 0;
  virtual int GetChangedByUser() const { return m_bChangedByUser; }
  virtual void SetChangedByUser(int changed) { m_bChangedByUser = changed; }
  virtual CWnd* GetContainer() const { return m_pContainer; }
  virtual void SetContainer(CWnd* container);
  virtual eState OnValidate(CString* message) = 0;
  // 1 when empty and not allowed.
  virtual int OnValidateEmpty();
  // 1 in read-only mode, for no window or a hidden one.
  virtual int ValidateIgnore();
  virtual CWnd* GetWnd() = 0;
  virtual void OnEmptyChanged();
  virtual void OnDlgCtrlChildAdded(HWND child);
  virtual void OnHookDlgCtrl(HWND window);
  virtual void OnUnhookDlgCtrl(HWND window);
  // Height and item height = text height + 4, width = text width, in the font.
  virtual void GetInlineDimensions(long& height, long& width, long& itemHeight, HFONT font, const CString& text);
  // (needed - available + 1) / 2 when available < needed, else 0.
  virtual long GetInlineMoveUp(long available, long needed);
  virtual void SetInlineControlContainerDialogBoxPending(int pending);

  eState Validate(CString* message);
  int ValidateEmpty();
  int IsInline() const { return m_bIsInline; }
  void IsInline(int isInline) { m_bIsInline = isInline; }
  // The window the control reports to: the container's, or the parent window at hook
  // time when that has no CWnd object.
  HWND GetContainerHwnd() const;

  CNvxInputControl& operator=(const CString& value) { SetString(value); return *this; }
  CNvxInputControl& operator=(const char* value) { SetString(value); return *this; }
  CNvxInputControl& operator=(short value) { SetShort(value); return *this; }
  CNvxInputControl& operator=(unsigned short value) { SetUshort(value); return *this; }
  CNvxInputControl& operator=(int value) { SetInt(value); return *this; }
  CNvxInputControl& operator=(unsigned int value) { SetUint(value); return *this; }
  CNvxInputControl& operator=(long value) { SetLong(value); return *this; }
  CNvxInputControl& operator=(unsigned long value) { SetUlong(value); return *this; }
  CNvxInputControl& operator=(float value) { SetFloat(value); return *this; }
  CNvxInputControl& operator=(double value) { SetDouble(value); return *this; }
  operator int() { return GetInt(); }
  operator unsigned int() { return GetUint(); }
  operator float() { return GetFloat(); }
  operator double() { return GetDouble(); }

 private:
  CWnd* GetSafeWnd() { return GetWnd(); }
  static std::map<HWND, unsigned>& MapHwnd2RefCount();
  LRESULT sendToContainer(UINT message, WPARAM wParam, LPARAM lParam);

  int m_bIsInline = 0;
  int m_bEmptyAllowed = 0;
  int m_bReadOnlyMode = 0;
  int m_bChangedByUser = 0;
  CWnd* m_pContainer = nullptr;
  HWND m_hWndContainer = nullptr;
  CNvxSubclassControl m_SubclassControl;
};
