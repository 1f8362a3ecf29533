/*
 * Declares a control whose whole state is a number of seconds, with bounds, a type and two formats
 * around it. The getters derive their result from that one number, and the setters for spans, days
 * and integers check their argument and pass it to one private function that updates picker and
 * value together. Integers mean seconds and doubles mean days in both directions. The window may
 * be created after the type and formats are set, and those are then fixed until it is destroyed.
 */
#pragma once
// CNvxTimeSpanCtrl: a duration of less than one day (0 to 23:59:59) edited in a time
// picker (QTimeEdit) under the input-control validation; never empty. The display format
// and the output text follow the span type (hours:minutes:seconds, hours:minutes,
// minutes:seconds) unless the user of the class set its own before the window exists.
// In place it gets a spin window (CNvxTimeSpanSpin) over its up and down buttons and draws
// the flat look of the date/time control over them.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/NvxTimeSpan.h"
#include "Nvx/Dll/NvxTimeSpanTypes.h"
#include "Nvx/Dll/pickers/NvxPickerParts.h"

class QTimeEdit;

class NVX_API CNvxTimeSpanCtrl : public CWnd, public CNvxInputControl {
  DECLARE_DYNCREATE(CNvxTimeSpanCtrl)

 public:
  // The values index the format tables in SetupFormats, so they must stay contiguous from 0 and in
  // the same order as the table entries.
  enum eType { eHMS = 0, eHM = 1, eMS = 2 };
  // 23 * 3600 + 59 * 60 + 59, the last whole second a QTime can hold; 24:00:00 is not a time of
  // day.
  static constexpr long kMaxSeconds = 86399;

  class NVX_API CNvxTimeSpanSpin : public CNvxPickerButtonWnd {
   public:
    // The eSpin kind makes the window pass clicks to the up or down button according to the half
    // that was hit.
    CNvxTimeSpanSpin() : CNvxPickerButtonWnd(eSpin) {}
  };

  explicit CNvxTimeSpanCtrl(eType type = eHMS);
  ~CNvxTimeSpanCtrl() override;

  // Fails without a parent window or when this control already has a window.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  virtual CTimeSpan GetTimeSpan() { return CTimeSpan(m_lValue); }
  virtual int SetTimeSpan(const CTimeSpan& span);
  // Seconds divided by 86400 give days, so 43200 becomes 0.5.
  virtual COleDateTimeSpan GetOleDateTimeSpan() { return COleDateTimeSpan(m_lValue / 86400.0); }
  virtual int SetOleDateTimeSpan(const COleDateTimeSpan& span);
  virtual CNvxTimeSpan GetNvxTimeSpan() { return CNvxTimeSpan(m_lValue); }
  virtual int SetNvxTimeSpan(const CNvxTimeSpan& span);
  virtual operator CNvxInputControl*() { return this; }
  // Ignored, without an error, once the window exists or when the type is out of range.
  virtual void SetType(eType type);
  virtual eType GetType() const { return m_eType; }
  // When on, the picker itself limits input to the bounds, and a value outside them moves to the
  // nearer one; when off, the bounds matter only to OnValidate.
  virtual int SetForwardRangetoCtrl(int forward);
  virtual int GetForwardRangetoCtrl() const { return m_bForwardRange; }
  // Takes both bounds literally, unlike the overloads for doubles and longs. A refused call leaves
  // the old bounds in place.
  virtual int SetRange(const CTimeSpan& min, const CTimeSpan& max);
  // Days, 0 for the physical bound.
  virtual int SetRange(double minDays, double maxDays);
  // Seconds, 0 for the physical bound.
  virtual int SetRange(long minSeconds, long maxSeconds);
  virtual int SetRange(const CNvxTimeSpan& min, const CNvxTimeSpan& max);
  virtual int SetRange(const COleDateTimeSpan& min, const COleDateTimeSpan& max);
  virtual void GetRange(CNvxTimeSpan& min, CNvxTimeSpan& max) const;
  virtual void GetRange(COleDateTimeSpan& min, COleDateTimeSpan& max) const;
  virtual void GetRange(CTimeSpan& min, CTimeSpan& max) const;
  virtual void GetRange(double& minDays, double& maxDays) const;
  virtual void GetRange(long& minSeconds, long& maxSeconds) const;
  // Only before the window exists.
  virtual void SetFormatInput(const CString& format);
  // Returns a format given to SetFormatInput at once, even before the window has put it to use.
  virtual CString GetFormatInput() const;
  virtual void SetFormatOutput(const CString& format);
  virtual CString GetFormatOutput() const;
  // Called after a change that did not come from the control's own code, with the value and text
  // already updated. The base version does nothing.
  virtual void OnTimeSpanChanged(UINT id);
  virtual void UpdateInternalValueFromCtrl();
  virtual void SetupFormats();

  int ResetAttributes() override;
  int SetupInlineRect(CRect& rect, CRect& result, HFONT font, unsigned long flags) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  CString GetRawString() override { return m_strText; }
  long GetLong() override { return m_lValue; }
  int SetLong(long seconds) override;
  // The value never exceeds 86399, so the cast to int loses nothing.
  int GetInt() override { return static_cast<int>(GetLong()); }
  int SetInt(int seconds) override { return SetLong(seconds); }
  unsigned int GetUint() override { return static_cast<unsigned int>(GetLong()); }
  // The limit is tested while the number is still unsigned; 3000000000 would turn negative in a
  // 32-bit long.
  int SetUint(unsigned int seconds) override { return seconds > kMaxSeconds ? FALSE : SetLong(static_cast<long>(seconds)); }
  unsigned long GetUlong() override { return static_cast<unsigned long>(GetLong()); }
  int SetUlong(unsigned long seconds) override {
    return seconds > kMaxSeconds ? FALSE : SetLong(static_cast<long>(seconds));
  }
  // Short values are refused outright. The largest short, 32767, is 09:06:07 and could not reach
  // the end of the day.
  int SetShort(short) override { return FALSE; }
  int SetUshort(unsigned short) override { return FALSE; }
  double GetDouble() override { return m_lValue / 86400.0; }
  int SetDouble(double days) override;
  int IsEmpty() override { return FALSE; }
  // Forbidding empty values succeeds because it is already the case; allowing them fails.
  int SetEmptyAllowed(int allowed) override { return allowed ? FALSE : TRUE; }
  int SetReadOnlyMode(int readOnly) override;
  eState OnValidate(CString* message) override;
  CWnd* GetWnd() override { return this; }

  operator double() { return GetDouble(); }
  operator long() { return GetLong(); }
  operator unsigned long() { return GetUlong(); }
  operator int() { return GetInt(); }
  operator unsigned int() { return GetUint(); }
  operator CTimeSpan() { return GetTimeSpan(); }
  operator COleDateTimeSpan() { return GetOleDateTimeSpan(); }
  operator CNvxTimeSpan() { return GetNvxTimeSpan(); }
  // The assignments drop the setter's result, so a refused value leaves the old one without any
  // sign. The operand's type decides the unit: 1 is one second, while 1.0 is a whole day and is
  // refused.
  CNvxTimeSpanCtrl& operator=(long seconds) { SetLong(seconds); return *this; }
  CNvxTimeSpanCtrl& operator=(unsigned long seconds) { SetUlong(seconds); return *this; }
  CNvxTimeSpanCtrl& operator=(int seconds) { SetInt(seconds); return *this; }
  CNvxTimeSpanCtrl& operator=(unsigned int seconds) { SetUint(seconds); return *this; }
  CNvxTimeSpanCtrl& operator=(double days) { SetDouble(days); return *this; }
  CNvxTimeSpanCtrl& operator=(const CTimeSpan& span) { SetTimeSpan(span); return *this; }
  CNvxTimeSpanCtrl& operator=(const COleDateTimeSpan& span) { SetOleDateTimeSpan(span); return *this; }
  CNvxTimeSpanCtrl& operator=(const CNvxTimeSpan& span) { SetNvxTimeSpan(span); return *this; }

  QString DisplayFormat() const;
  // The in-place spin window (no window unless the control is inline).
  const CNvxTimeSpanSpin& SpinWindow() const { return m_wndSpin; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Runs inside Create, once the picker is attached and its signal connected.
  virtual void InitializeTimeSpanCtrl();

 private:
  // Null as long as there is no window, so callers test it.
  QTimeEdit* Picker() const;
  int ShowSeconds(long seconds);
  void ApplyRange();
  void PlaceSpinWindow();

  eType m_eType;
  // Stays within 0 to kMaxSeconds, since ShowSeconds refuses anything else.
  long m_lValue = 0;
  // Written only when the value is read from the picker, so it stays empty until a window has
  // existed.
  CString m_strText;
  // SetRange keeps 0 <= m_lMin <= m_lMax <= kMaxSeconds, and refuses bounds that would break this.
  long m_lMin = 0;
  long m_lMax = kMaxSeconds;
  // The formats in use, worked out by SetupFormats; the two User strings below hold the caller's
  // own choice and take precedence when not empty.
  CString m_strOutputFormat = "%H:%M:%S";
  CString m_strDisplayFormat = "HH:mm:ss";
  CString m_strUserOutputFormat;
  CString m_strUserDisplayFormat;
  int m_bForwardRange = FALSE;
  // True only while the control itself changes the picker; the signal handler returns at once
  // then. Code that sets the picker must reset it afterwards, or user edits would be ignored.
  bool m_bUpdating = false;
  CNvxTimeSpanSpin m_wndSpin;
};
