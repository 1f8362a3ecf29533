#pragma once
// CNvxDateTimeCtrl: the library's validated date/time field, a date/time picker (a
// QDateTimeEdit) under the input-control validation. It shows date and time, date only or
// time only, by default in the library time format; "none" (no value) is a state of ours,
// shown as an empty field, allowed with DTS_SHOWNONE or when empty values are allowed. The
// control keeps its own copy of the value (whole seconds) and of optional bounds and checks
// them with the library's range texts.
//
// In place (CreateInline) the picker draws a flat look over its own buttons: a time picker
// gets a spin window (CNvxDateTimeSpin) over its up and down buttons, the others a drop-down
// window (CNvxDateTimeDown, id 0xFFFF) over the drop-down arrow; neither paints anything.
//
// Numbers are UTC Modified Julian Dates in every direction (SetDouble, GetDouble, the
// double SetRange and GetRange), so what one gives out the other takes back.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/pickers/NvxPickerParts.h"

#include <memory>

class COleDateTime;
class QDateTimeEdit;

enum : DWORD { DTS_UPDOWN = 0x0001, DTS_SHOWNONE = 0x0002, DTS_LONGDATEFORMAT = 0x0004, DTS_TIMEFORMAT = 0x0009 };
enum : UINT { IDS_NVX_VALID_RANGE = 26079, IDS_NVX_MINIMUM_VALUE = 26089, IDS_NVX_MAXIMUM_VALUE = 26090 };

// A picker format ("dd-MMM-yyyy tt hh:mm:ss") as a Qt display format ("AP" for "tt").
NVX_API QString NvxPickerFormatToQt(const CString& format);
// UTC MJD of a point in time and back (whole seconds).
NVX_API double NvxUtcMjdOf(const CNvxTime& value);
NVX_API CNvxTime NvxTimeOfUtcMjd(double mjd);

class NVX_API CNvxDateTimeCtrl : public CWnd, public CNvxInputControl {
  DECLARE_DYNCREATE(CNvxDateTimeCtrl)

 public:
  using eType = CNvxTimeHelper::eType;
  using eRangeType = CNvxTimeHelper::eRangeType;

  class NVX_API CNvxDateTimeSpin : public CNvxPickerButtonWnd {
   public:
    CNvxDateTimeSpin() : CNvxPickerButtonWnd(eSpin) {}
  };
  class NVX_API CNvxDateTimeDown : public CNvxPickerButtonWnd {
   public:
    CNvxDateTimeDown() : CNvxPickerButtonWnd(eDropDown) {}
  };
  enum : UINT { kDropDownId = 0xFFFF };

  CNvxDateTimeCtrl() : CNvxDateTimeCtrl(CNvxTimeHelper::eDateTime, CNvxTimeHelper::eDateTimeCtrl) {}
  CNvxDateTimeCtrl(eType type, eRangeType rangeType);
  ~CNvxDateTimeCtrl() override;

  // The picker with the style (DTS_ bits, WS_VISIBLE) at rect in parent.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  virtual int GetTime(CTime& value);
  virtual int SetTime(const CTime* value);
  // An OLE date is local calendar fields: a null one means "none"; an invalid one, or one
  // outside the physical range of the range type, is refused.
  virtual int GetOleDateTime(COleDateTime& value);
  virtual int SetOleDateTime(const COleDateTime* value);
  virtual int GetSystemTime(SYSTEMTIME& value);
  virtual int SetSystemTime(const SYSTEMTIME* value);
  virtual int GetNvxTime(CNvxTime& value);
  virtual int SetNvxTime(const CNvxTime* value);
  virtual operator CNvxInputControl*() { return this; }
  virtual void SetType(eType type);
  virtual eType GetType() const { return m_eType; }
  virtual void SetRangeType(eRangeType rangeType);
  virtual eRangeType GetRangeType() const { return m_eRangeType; }
  virtual int SetForwardRangetoCtrl(int forward);
  virtual int GetForwardRangetoCtrl() const { return m_bForwardRange; }
  virtual int SetUseNvxTimeFormat(int use);
  virtual int GetUseNvxTimeFormat() const { return m_bUseNvxTimeFormat; }
  // Refused when both are given and min > max; with forwarding off a value outside the new
  // bounds moves to the violated bound.
  virtual int SetRange(const CNvxTime* min, const CNvxTime* max);
  // UTC MJDs, 0 for no bound.
  virtual int SetRange(double minMjd, double maxMjd);
  virtual int SetRange(const SYSTEMTIME* min, const SYSTEMTIME* max);
  // A null or invalid OLE date means no bound.
  virtual int SetRange(const COleDateTime* min, const COleDateTime* max);
  virtual int SetRange(const CTime* min, const CTime* max);
  virtual void GetRange(CNvxTime& min, CNvxTime& max) const;
  virtual void GetRange(SYSTEMTIME& min, SYSTEMTIME& max) const;
  // A missing bound is the bound of the OLE date range (100-01-01, 9999-12-31).
  virtual void GetRange(COleDateTime& min, COleDateTime& max) const;
  // A stored bound outside the calendar-time range leaves that output and the next one.
  virtual void GetRange(CTime& min, CTime& max) const;
  virtual void GetRange(double& minMjd, double& maxMjd) const;
  virtual void OnDateTimeChanged(UINT id);
  virtual void UpdateInternalValueFromCtrl();

  int ResetAttributes() override;
  int SetupInlineRect(CRect& rect, CRect& result, HFONT font, unsigned long flags) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  CString GetRawString() override { return m_strText; }
  double GetDouble() override;
  int SetDouble(double mjd) override;
  int SetShort(short) override { return FALSE; }
  int SetUshort(unsigned short) override { return FALSE; }
  int SetLong(long) override { return FALSE; }
  int SetUlong(unsigned long) override { return FALSE; }
  int SetInt(int) override { return FALSE; }
  int SetUint(unsigned int) override { return FALSE; }
  int IsEmpty() override { return m_bEmpty; }
  int SetEmptyAllowed(int allowed) override;
  int SetReadOnlyMode(int readOnly) override;
  eState OnValidate(CString* message) override;
  CWnd* GetWnd() override { return this; }

  CNvxDateTimeCtrl& operator=(const CTime& value) { SetTime(&value); return *this; }
  CNvxDateTimeCtrl& operator=(const COleDateTime& value) { SetOleDateTime(&value); return *this; }
  CNvxDateTimeCtrl& operator=(const SYSTEMTIME& value) { SetSystemTime(&value); return *this; }
  CNvxDateTimeCtrl& operator=(const CNvxTime& value) { SetNvxTime(&value); return *this; }
  CNvxDateTimeCtrl& operator=(double mjd) { SetDouble(mjd); return *this; }

  // The picker's display format now (Qt syntax), for tests and galleries.
  QString DisplayFormat() const;
  // The in-place child windows (no window unless the control is inline).
  const CNvxDateTimeSpin& SpinWindow() const { return m_wndSpin; }
  const CNvxDateTimeDown& DropDownWindow() const { return m_wndDown; }
  int HasSpin() const { return m_bHasSpin; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void InitializeDateTimeCtrl();

 private:
  QDateTimeEdit* Picker() const;
  bool ShowsNone() const;
  bool InPhysicalRange(const CNvxTime& value) const;
  // Gives the picker a value or "none"; false when "none" is not allowed.
  bool PickerSet(const CNvxTime* value);
  bool PickerGet(CNvxTime& value) const;
  int InternalSetRange(const CNvxTime* min, const CNvxTime* max);
  void ApplyFormat();
  void ApplyRange();
  CString FormatByType(const CNvxTime& value) const;
  int Less(const CNvxTime& a, const CNvxTime& b) const;
  // The spin window over the right edge; the drop-down window there when there is no spin.
  void PlaceButtonWindows();

  eType m_eType;
  eRangeType m_eRangeType;
  CNvxTime m_value;
  int m_bEmpty = TRUE;
  CString m_strText;
  std::unique_ptr<CNvxTime> m_pMin;
  std::unique_ptr<CNvxTime> m_pMax;
  int m_bForwardRange = FALSE;
  int m_bUseNvxTimeFormat = TRUE;
  DWORD m_dwStyle = 0;
  bool m_bUpdating = false;
  int m_bHasSpin = FALSE;
  CNvxDateTimeSpin m_wndSpin;
  CNvxDateTimeDown m_wndDown;
};
