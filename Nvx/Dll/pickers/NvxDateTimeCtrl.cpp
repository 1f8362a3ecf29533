/*
 * Wraps a QDateTimeEdit as an MFC-style date and time control that can also hold no value, and
 * converts its values to and from CTime, SYSTEMTIME and modified Julian dates. Setters turn their
 * input into a CNvxTime, write its calendar fields to the picker through PickerSet, then read the
 * picker back with UpdateInternalValueFromCtrl. That call fills m_value, m_bEmpty and m_strText,
 * from which the value getters and OnValidate work, so it has to follow every programmatic change.
 * Code that touches the picker raises m_bUpdating meanwhile, which keeps the signal handler for
 * user edits quiet. The type has to be chosen before the window exists, while range, range type
 * and forwarding may also change later.
 */
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"

#include "Nvx/Dll/NvxCompare.h"
#include "Nvx/Dll/pickers/NvxPickerParts.h"
#include "platform/text/qt/QtText.h"

#include <QDateTimeEdit>
#include <QFontMetrics>

#include <cmath>

IMPLEMENT_DYNCREATE(CNvxDateTimeCtrl, CWnd)

namespace {

constexpr double kUnixEpochMjd = 40587.0;
constexpr DWORD kWsDisabled = 0x08000000;
// Must not be empty: Qt shows a special value at the minimum only while this text is non-empty,
// and PickerGet uses the same test.
const char* const kNone = " ";  // what the picker shows for "none"

// A point in time as naive calendar fields (UTC spec: Qt adds no zone rules of its own).
QDateTime FieldsOf(const CNvxTime& value) {
  std::tm f{};
  if (!value.GetLocalTm(f)) return QDateTime();
  return QDateTime(QDate(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday), QTime(f.tm_hour, f.tm_min, f.tm_sec), Qt::UTC);
}

// Inverse of FieldsOf for whole seconds; milliseconds in the fields are dropped.
CNvxTime TimeOfFields(const QDateTime& fields) {
  const QDate d = fields.date();
  const QTime t = fields.time();
  return CNvxTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

void PhysicalFields(CNvxTimeHelper::eRangeType range, QDateTime& min, QDateTime& max) {
  if (range == CNvxTimeHelper::eCTime) {
    min = QDateTime(QDate(1970, 1, 2), QTime(0, 0, 0), Qt::UTC);
    max = QDateTime(QDate(2030, 1, 18), QTime(23, 59, 59), Qt::UTC);
  } else {
    min = QDateTime(QDate(1601, 1, 1), QTime(0, 0, 0), Qt::UTC);
    // The upper limit is the start of the last day, so 9999-12-31 00:00:00 is accepted and
    // 00:00:01 on that day is not.
    max = QDateTime(QDate(9999, 12, 31), QTime(0, 0, 0), Qt::UTC);
  }
}

// Each text is loaded once and kept for the life of the program, so the returned reference stays
// valid. An id other than the valid-range and minimum ones shares the third slot, so a further
// text needs its own slot.
const CString& LibraryText(UINT id) {
  static CString texts[3];
  static bool loaded[3] = {false, false, false};
  const int slot = id == IDS_NVX_VALID_RANGE ? 0 : id == IDS_NVX_MINIMUM_VALUE ? 1 : 2;
  if (!loaded[slot]) {
    NvxLoadString(NvxGetNvxResourceHandle(), id, texts[slot]);
    loaded[slot] = true;
  }
  return texts[slot];
}

// text with its first key replaced by value (the value is not searched again).
CString ReplaceKey(CString text, const char* key, const CString& value) {
  const size_t at = text.find(key);
  if (at != CString::npos) text.replace(at, std::char_traits<char>::length(key), value);
  return text;
}

}  // namespace

// Rewrites the AM/PM marker for Qt: "tt" becomes "AP" and a single "t" becomes "A", so "hh:mm tt"
// gives "hh:mm AP". All other characters are copied unchanged.
QString NvxPickerFormatToQt(const CString& format) {
  QString out;
  const QString in = platform::text::fromGbk(format);
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == 't') {
      const bool two = i + 1 < in.size() && in[i + 1] == 't';
      out += two ? "AP" : "A";
      // Steps over the second "t" of the pair, which would otherwise add another "A".
      if (two) ++i;
    } else {
      out += in[i];
    }
  }
  return out;
}

double NvxUtcMjdOf(const CNvxTime& value) {
  return kUnixEpochMjd + static_cast<double>(value.GetTime().GetTime()) / 86400.0;
}

CNvxTime NvxTimeOfUtcMjd(double mjd) {
  // Rounding is needed because most seconds have no exact double as a fraction of a day;
  // truncation could lose one. For example, 40587.5 gives 0.5 * 86400 = 43200 seconds. The
  // argument must be finite and within the int64_t range.
  return CNvxTime(static_cast<int64_t>(std::llround((mjd - kUnixEpochMjd) * 86400.0)));
}

CNvxDateTimeCtrl::CNvxDateTimeCtrl(eType type, eRangeType rangeType) : m_eType(type), m_eRangeType(rangeType) {}

CNvxDateTimeCtrl::~CNvxDateTimeCtrl() = default;

// Null while there is no widget or it is not a QDateTimeEdit, so callers test the result.
QDateTimeEdit* CNvxDateTimeCtrl::Picker() const { return qobject_cast<QDateTimeEdit*>(widget()); }

bool CNvxDateTimeCtrl::ShowsNone() const { return (m_dwStyle & DTS_SHOWNONE) != 0; }

// Both limits are inclusive, and a value whose fields cannot be read counts as out of range.
bool CNvxDateTimeCtrl::InPhysicalRange(const CNvxTime& value) const {
  QDateTime min;
  QDateTime max;
  PhysicalFields(m_eRangeType, min, max);
  const QDateTime fields = FieldsOf(value);
  return fields.isValid() && fields >= min && fields <= max;
}

BOOL CNvxDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!parent || !parent->widget() || m_hWnd) return FALSE;
  auto* picker = new QDateTimeEdit(parent->widget());
  // Matches the spec used by FieldsOf, so fields go in and out of the picker without a zone shift.
  picker->setTimeSpec(Qt::UTC);
  picker->setCalendarPopup(m_eType != CNvxTimeHelper::eTime && (style & DTS_UPDOWN) == 0);
  picker->setEnabled((style & kWsDisabled) == 0);
  // Stored before InitializeDateTimeCtrl runs, because ShowsNone reads it there.
  m_dwStyle = style;
  if (!attachNew(picker, style, rect, id)) return FALSE;
  // The picker is also the context object, so the connection ends when the picker is destroyed.
  QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, picker, [this](const QDateTime&) {
    if (m_bUpdating) return;
    // Built before the update and alive until the handler returns, so it spans the change of
    // m_bEmpty and the call to OnDateTimeChanged.
    CNvxNotifyEmptyChanged notify(this);
    UpdateInternalValueFromCtrl();
    OnDateTimeChanged(static_cast<UINT>(GetDlgCtrlID()));
  });
  InitializeDateTimeCtrl();
  return TRUE;
}

// The order matters: the empty setting decides whether ApplyRange reserves a slot for "none", and
// ApplyRange sets the minimum that PickerSet(nullptr) selects. The signal is muted during these
// calls, so the value is read back explicitly.
void CNvxDateTimeCtrl::InitializeDateTimeCtrl() {
  if (!ShowsNone()) SetEmptyAllowed(FALSE);
  ApplyRange();
  CNvxTime now;
  PickerSet(ShowsNone() ? nullptr : &now);
  UpdateInternalValueFromCtrl();
  ApplyFormat();
  // An inline control without a calendar popup gets a spin button instead; the handle test
  // prevents a second one.
  if (IsInline() && Picker() && !Picker()->calendarPopup() && !m_wndSpin.m_hWnd) {
    m_bHasSpin = m_wndSpin.Create(CRect(), this, 0);
    PlaceButtonWindows();
  }
  HookControl();
  // Carries a disabled creation style over into read-only mode.
  if (QWidget* w = widget(); w && !w->isEnabled()) SetReadOnlyMode(TRUE);
}

// Aligns the active button to the right edge at full height. With a width of 200 and a scroll bar
// of 17, the spin button covers 183 to 200, and the drop-down button, 4 wider, covers 179 to 200.
// When there is a spin button, the drop-down is not moved.
void CNvxDateTimeCtrl::PlaceButtonWindows() {
  QWidget* w = widget();
  if (!w || !IsInline()) return;
  const int scrollBar = static_cast<int>(NvxPickerScrollBarWidth());
  if (m_bHasSpin && m_wndSpin.m_hWnd) {
    m_wndSpin.MoveWindow(w->width() - scrollBar, 0, scrollBar, w->height());
  } else if (!m_bHasSpin && m_wndDown.m_hWnd) {
    m_wndDown.MoveWindow(w->width() - (scrollBar + 4), 0, scrollBar + 4, w->height());
  }
}

// Qt has no empty state, so "none" is the picker's minimum, placed one second below the real lower
// limit. With a limit of 1601-01-01 00:00:00 the minimum becomes 1600-12-31 23:59:59, and the
// limit itself can still be chosen. Callers must read the value back afterwards, since Qt may have
// moved it into the new range.
void CNvxDateTimeCtrl::ApplyRange() {
  QDateTimeEdit* picker = Picker();
  if (!picker) return;
  QDateTime min;
  QDateTime max;
  PhysicalFields(m_eRangeType, min, max);
  // Without forwarding, the picker accepts the whole physical range and m_pMin and m_pMax matter
  // only to SetRange, GetRange and OnValidate.
  if (m_bForwardRange && m_pMin) min = FieldsOf(*m_pMin);
  if (m_bForwardRange && m_pMax) max = FieldsOf(*m_pMax);
  const bool none = ShowsNone() || GetEmptyAllowed();
  // Must be taken before the range changes, because the new minimum may differ from the one that
  // stood for "none".
  const bool wasNone = !picker->specialValueText().isEmpty() && picker->dateTime() == picker->minimumDateTime();
  m_bUpdating = true;
  picker->setSpecialValueText(none ? kNone : "");
  picker->setDateTimeRange(none ? min.addSecs(-1) : min, max);
  // Follows the moved minimum; if the range grew downwards, the old "none" would otherwise turn
  // into a real date.
  if (wasNone && none) picker->setDateTime(picker->minimumDateTime());
  m_bUpdating = false;
}

// Null selects "none" and fails if that is not allowed. A value outside the picker's current range
// is clamped by Qt and still reported as done, so callers read back what was really set.
bool CNvxDateTimeCtrl::PickerSet(const CNvxTime* value) {
  QDateTimeEdit* picker = Picker();
  if (!picker) return false;
  m_bUpdating = true;
  bool done = true;
  if (value) {
    picker->setDateTime(FieldsOf(*value));
  } else if (ShowsNone() || GetEmptyAllowed()) {
    picker->setDateTime(picker->minimumDateTime());
  } else {
    done = false;
  }
  m_bUpdating = false;
  return done;
}

// Returns false for "none" or a missing picker and then leaves value untouched.
bool CNvxDateTimeCtrl::PickerGet(CNvxTime& value) const {
  QDateTimeEdit* picker = Picker();
  if (!picker) return false;
  const QDateTime fields = picker->dateTime();
  if (!picker->specialValueText().isEmpty() && fields == picker->minimumDateTime()) return false;
  if (!fields.isValid()) return false;
  value = TimeOfFields(fields);
  return true;
}

CString CNvxDateTimeCtrl::FormatByType(const CNvxTime& value) const {
  switch (m_eType) {
    case CNvxTimeHelper::eDate: return value.FormatDate(0);
    case CNvxTimeHelper::eTime: return value.FormatTime(0);
    default: return value.Format(0);
  }
}

void CNvxDateTimeCtrl::UpdateInternalValueFromCtrl() {
  if (!m_hWnd) return;
  CNvxTime value(int64_t{0});
  // m_value keeps its previous content when the picker shows "none", so m_bEmpty must be tested
  // before using it.
  if (!PickerGet(value)) {
    m_bEmpty = TRUE;
    m_strText.clear();
    return;
  }
  m_value = value;
  m_bEmpty = FALSE;
  m_strText = FormatByType(m_value);
}

// An out-of-range value returns FALSE and leaves the picker as it was. The signal is muted, so a
// change made here does not reach OnDateTimeChanged.
int CNvxDateTimeCtrl::SetNvxTime(const CNvxTime* value) {
  if (!m_hWnd) return FALSE;
  CNvxNotifyEmptyChanged notify(this);
  int done = FALSE;
  if (value && InPhysicalRange(*value)) {
    CNvxTime whole(value->GetTime());  // whole seconds: the fraction is not shown
    done = PickerSet(&whole);
  } else if (!value) {
    done = PickerSet(nullptr);
  }
  UpdateInternalValueFromCtrl();
  return done;
}

int CNvxDateTimeCtrl::SetTime(const CTime* value) {
  if (!value) return SetNvxTime(nullptr);
  CNvxTime time(*value);
  return SetNvxTime(&time);
}

int CNvxDateTimeCtrl::SetSystemTime(const SYSTEMTIME* value) {
  if (!value) return SetNvxTime(nullptr);
  // Checked before the fields reach the CNvxTime constructor. wDayOfWeek and wMilliseconds are
  // ignored.
  if (value->wYear < 1601 || value->wMonth < 1 || value->wMonth > 12 || value->wDay < 1 || value->wDay > 31 ||
      value->wHour > 23 || value->wMinute > 59 || value->wSecond > 59)
    return FALSE;
  CNvxTime time(value->wYear, value->wMonth, value->wDay, value->wHour, value->wMinute, value->wSecond);
  return SetNvxTime(&time);
}

// Limited to the CTime range whatever m_eRangeType is, since GetTime builds on it. A value in 2050
// therefore returns FALSE here, while GetSystemTime and GetDouble still deliver it.
int CNvxDateTimeCtrl::GetNvxTime(CNvxTime& value) {
  if (m_bEmpty) return FALSE;
  QDateTime min;
  QDateTime max;
  PhysicalFields(CNvxTimeHelper::eCTime, min, max);
  const QDateTime fields = FieldsOf(m_value);
  if (fields < min || fields > max) return FALSE;
  value = m_value;
  return TRUE;
}

int CNvxDateTimeCtrl::GetTime(CTime& value) {
  CNvxTime time(int64_t{0});
  if (!GetNvxTime(time)) return FALSE;
  value = time.GetTime();
  return TRUE;
}


// 0.0 stands for "none", as in GetDouble.
int CNvxDateTimeCtrl::SetDouble(double mjd) {
  if (NvxIsEqual(mjd, 0.0)) return SetNvxTime(nullptr);
  // Needed before the range test: NaN makes both comparisons false and would pass through to the
  // rounding.
  if (!std::isfinite(mjd)) return FALSE;
  double minMjd = 0.0;
  double maxMjd = 0.0;
  CNvxTimeHelper::GetPhysicalRange(m_eRangeType, minMjd, maxMjd);
  if (mjd < minMjd - 1.0 || mjd > maxMjd + 1.0) return FALSE;  // the zones lie within a day
  const CNvxTime value = NvxTimeOfUtcMjd(mjd);
  // The test above is deliberately coarse; this one decides exactly, on the local calendar fields.
  if (!InPhysicalRange(value)) return FALSE;
  return SetNvxTime(&value);
}

double CNvxDateTimeCtrl::GetDouble() { return m_bEmpty ? 0.0 : NvxUtcMjdOf(m_value); }

void CNvxDateTimeCtrl::SetType(eType type) {
  if (m_hWnd || type < CNvxTimeHelper::eDateTime || type > CNvxTimeHelper::eTime) return;
  m_eType = type;
  // The combined type works only with the Nvx format, which SetUseNvxTimeFormat refuses to switch
  // off for it.
  if (type == CNvxTimeHelper::eDateTime) SetUseNvxTimeFormat(TRUE);
}

void CNvxDateTimeCtrl::SetRangeType(eRangeType rangeType) {
  if (rangeType != CNvxTimeHelper::eDateTimeCtrl && rangeType != CNvxTimeHelper::eCTime) return;
  m_eRangeType = rangeType;
  ApplyRange();
  UpdateInternalValueFromCtrl();
}

int CNvxDateTimeCtrl::SetForwardRangetoCtrl(int forward) {
  // Compared as truth values, so 1 and 2 count as the same setting.
  if ((forward != 0) == (m_bForwardRange != 0)) return TRUE;
  m_bForwardRange = forward ? TRUE : FALSE;
  if (m_hWnd) {
    ApplyRange();
    UpdateInternalValueFromCtrl();
  }
  return TRUE;
}

QString CNvxDateTimeCtrl::DisplayFormat() const {
  QDateTimeEdit* picker = Picker();
  return picker ? picker->displayFormat() : QString();
}

void CNvxDateTimeCtrl::ApplyFormat() {
  QDateTimeEdit* picker = Picker();
  if (!picker) return;
  QString format;
  if (m_bUseNvxTimeFormat) {
    format = NvxPickerFormatToQt(CNvxTimeHelper::GetNvxTimeFormat(m_eType));
  } else {
    // The picker's own short forms.
    format = m_eType == CNvxTimeHelper::eDate   ? "dd.MM.yyyy"
             : m_eType == CNvxTimeHelper::eTime ? "HH:mm:ss"
                                                : "dd.MM.yyyy HH:mm:ss";
  }
  m_bUpdating = true;
  picker->setDisplayFormat(format);
  m_bUpdating = false;
}

// Without a picker only the flag changes; InitializeDateTimeCtrl applies the format later.
int CNvxDateTimeCtrl::SetUseNvxTimeFormat(int use) {
  if (!use && m_eType == CNvxTimeHelper::eDateTime) return FALSE;
  if ((use != 0) != (m_bUseNvxTimeFormat != 0)) {
    m_bUseNvxTimeFormat = use ? TRUE : FALSE;
    ApplyFormat();
  }
  return TRUE;
}

int CNvxDateTimeCtrl::SetEmptyAllowed(int allowed) {
  if ((allowed != 0) == (GetEmptyAllowed() != 0)) return TRUE;
  // "None" cannot be enabled on an existing window that was created without DTS_SHOWNONE.
  if (allowed && m_hWnd && !ShowsNone()) return FALSE;
  return CNvxInputControl::SetEmptyAllowed(allowed);
}

int CNvxDateTimeCtrl::SetReadOnlyMode(int readOnly) {
  NvxPickerSetReadOnly(*this, *this, readOnly);
  return TRUE;
}

// Refused while the window exists. m_value is not reset, but m_bEmpty keeps the getters from using
// it.
int CNvxDateTimeCtrl::ResetAttributes() {
  if (m_hWnd) return FALSE;
  CNvxInputControl::ResetAttributes();
  m_eType = CNvxTimeHelper::eDateTime;
  m_eRangeType = CNvxTimeHelper::eDateTimeCtrl;
  m_bEmpty = TRUE;
  m_strText.clear();
  m_pMin.reset();
  m_pMax.reset();
  m_bUseNvxTimeFormat = TRUE;
  m_bForwardRange = FALSE;
  m_bHasSpin = FALSE;
  return TRUE;
}

// Only checks the limits and stores nothing; SetRange does the storing. Null means no limit on
// that side, and equal limits are accepted.
int CNvxDateTimeCtrl::InternalSetRange(const CNvxTime* min, const CNvxTime* max) {
  if ((min && !InPhysicalRange(*min)) || (max && !InPhysicalRange(*max))) return FALSE;
  if (min && max && *min > *max) return FALSE;
  return TRUE;
}

// The other SetRange overloads end here. Null removes a limit, and the limits are copied, so the
// caller's objects need not outlive the call.
int CNvxDateTimeCtrl::SetRange(const CNvxTime* min, const CNvxTime* max) {
  if (min && max && *min > *max) return FALSE;
  if (m_bForwardRange && !InternalSetRange(min, max)) return FALSE;
  CNvxNotifyEmptyChanged notify(this);
  // Without forwarding the picker does not know the limits, so a value outside them is moved to
  // the nearer one by hand. With forwarding, ApplyRange lets Qt clamp it.
  if (!m_bForwardRange && !m_bEmpty && m_hWnd) {
    if (min && m_value < *min) PickerSet(min);
    else if (max && m_value > *max) PickerSet(max);
  }
  // Stored in whole seconds like the shown value, so a fraction in the limit cannot make an
  // equal-looking value invalid.
  m_pMin = min ? std::make_unique<CNvxTime>(CNvxTime(min->GetTime())) : nullptr;
  m_pMax = max ? std::make_unique<CNvxTime>(CNvxTime(max->GetTime())) : nullptr;
  ApplyRange();
  UpdateInternalValueFromCtrl();
  return TRUE;
}

// 0.0 means no limit on that side. The 40587.0 used in its place only gives the local a valid
// value; null is passed on instead.
int CNvxDateTimeCtrl::SetRange(double minMjd, double maxMjd) {
  const bool hasMin = !NvxIsEqual(minMjd, 0.0);
  const bool hasMax = !NvxIsEqual(maxMjd, 0.0);
  if (hasMin && hasMax && maxMjd < minMjd) return FALSE;
  const CNvxTime min = NvxTimeOfUtcMjd(hasMin ? minMjd : 40587.0);
  const CNvxTime max = NvxTimeOfUtcMjd(hasMax ? maxMjd : 40587.0);
  return SetRange(hasMin ? &min : nullptr, hasMax ? &max : nullptr);
}

// A limit that is not set is reported as the physical one, so both results are filled.
void CNvxDateTimeCtrl::GetRange(CNvxTime& min, CNvxTime& max) const {
  CNvxTime physicalMin(int64_t{0});
  CNvxTime physicalMax(int64_t{0});
  CNvxTimeHelper::GetPhysicalRange(physicalMin, physicalMax);
  min = m_pMin ? *m_pMin : physicalMin;
  max = m_pMax ? *m_pMax : physicalMax;
}

namespace {

CNvxTime TimeOfSystemTime(const SYSTEMTIME& value) {
  return CNvxTime(value.wYear, value.wMonth, value.wDay, value.wHour, value.wMinute, value.wSecond);
}

// Returns all zeros if the local fields cannot be read; GetSystemTime tests for that first.
SYSTEMTIME SystemTimeOf(const CNvxTime& value) {
  SYSTEMTIME fields{};
  std::tm f{};
  if (!value.GetLocalTm(f)) return fields;
  fields.wYear = static_cast<WORD>(f.tm_year + 1900);
  fields.wMonth = static_cast<WORD>(f.tm_mon + 1);
  fields.wDayOfWeek = static_cast<WORD>(f.tm_wday);
  fields.wDay = static_cast<WORD>(f.tm_mday);
  fields.wHour = static_cast<WORD>(f.tm_hour);
  fields.wMinute = static_cast<WORD>(f.tm_min);
  fields.wSecond = static_cast<WORD>(f.tm_sec);
  return fields;
}

}  // namespace

int CNvxDateTimeCtrl::SetRange(const SYSTEMTIME* min, const SYSTEMTIME* max) {
  const CNvxTime low = min ? TimeOfSystemTime(*min) : CNvxTime(int64_t{0});
  const CNvxTime high = max ? TimeOfSystemTime(*max) : CNvxTime(int64_t{0});
  return SetRange(min ? &low : nullptr, max ? &high : nullptr);
}

int CNvxDateTimeCtrl::SetRange(const CTime* min, const CTime* max) {
  const CNvxTime low = min ? CNvxTime(*min) : CNvxTime(int64_t{0});
  const CNvxTime high = max ? CNvxTime(*max) : CNvxTime(int64_t{0});
  return SetRange(min ? &low : nullptr, max ? &high : nullptr);
}

void CNvxDateTimeCtrl::GetRange(SYSTEMTIME& min, SYSTEMTIME& max) const {
  CNvxTime low(int64_t{0});
  CNvxTime high(int64_t{0});
  GetRange(low, high);
  min = SystemTimeOf(low);
  max = SystemTimeOf(high);
}

// Values are written only as far as the limits fit the physical range: a minimum outside it leaves
// both arguments untouched, a maximum outside it leaves only max untouched. Callers should
// initialise both.
void CNvxDateTimeCtrl::GetRange(CTime& min, CTime& max) const {
  CNvxTime physicalMin(int64_t{0});
  CNvxTime physicalMax(int64_t{0});
  CNvxTimeHelper::GetPhysicalRange(physicalMin, physicalMax);
  if (m_pMin && (*m_pMin < physicalMin || *m_pMin > physicalMax)) return;
  min = (m_pMin ? *m_pMin : physicalMin).GetTime();
  if (m_pMax && (*m_pMax < physicalMin || *m_pMax > physicalMax)) return;
  max = (m_pMax ? *m_pMax : physicalMax).GetTime();
}

void CNvxDateTimeCtrl::GetRange(double& minMjd, double& maxMjd) const {
  CNvxTime min(int64_t{0});
  CNvxTime max(int64_t{0});
  GetRange(min, max);
  minMjd = NvxUtcMjdOf(min);
  maxMjd = NvxUtcMjdOf(max);
}

// Compares according to m_eType, so validation of a date or time picker goes by that part, whereas
// SetRange compares complete points in time.
int CNvxDateTimeCtrl::Less(const CNvxTime& a, const CNvxTime& b) const {
  switch (m_eType) {
    case CNvxTimeHelper::eDate: return CNvxTimeHelper::DatePartLess(a, b);
    case CNvxTimeHelper::eTime: return CNvxTimeHelper::TimePartLess(a, b);
    default: return a < b;
  }
}

// The message is optional and stays empty unless the result is eStateInvalid. If both limits are
// set, the text names both, even though only one was broken.
CNvxInputControl::eState CNvxDateTimeCtrl::OnValidate(CString* message) {
  if (message) message->clear();
  if (m_bEmpty) return GetEmptyAllowed() ? eStateValid : eStateEmpty;
  const bool below = m_pMin && Less(m_value, *m_pMin);
  const bool above = m_pMax && Less(*m_pMax, m_value);
  if (!below && !above) return eStateValid;
  if (message) {
    if (m_pMin && m_pMax)
      *message = ReplaceKey(ReplaceKey(LibraryText(IDS_NVX_VALID_RANGE), "MIN", FormatByType(*m_pMin)), "MAX",
                            FormatByType(*m_pMax));
    else if (m_pMin)
      *message = ReplaceKey(LibraryText(IDS_NVX_MINIMUM_VALUE), "%MIN", FormatByType(*m_pMin));
    else
      *message = ReplaceKey(LibraryText(IDS_NVX_MAXIMUM_VALUE), "%MAX", FormatByType(*m_pMax));
  }
  return eStateInvalid;
}

// Does nothing by default; the picker's signal handler calls it once m_value, m_bEmpty and
// m_strText are up to date.
void CNvxDateTimeCtrl::OnDateTimeChanged(UINT) {}

int CNvxDateTimeCtrl::SetupInlineRect(CRect& rect, CRect& result, HFONT font, unsigned long) {
  const QFontMetrics metrics(font ? font->font : QFont());
  long width = 0;
  // Both samples have a two-digit hour in 12-hour and 24-hour formats, and they cover the AM and
  // PM markers; the wider text wins.
  for (int hour : {10, 22}) {
    const CNvxTime sample(2001, 10, 10, hour, 0, 0);
    const CString text = (m_eType == CNvxTimeHelper::eDateTime ? sample.FormatDate(0) + " " + sample.FormatTime(0)
                                                               : FormatByType(sample)) + "   ";
    width = std::max<long>(width, metrics.horizontalAdvance(platform::text::fromGbk(text)));
  }
  const long scrollBar = NvxPickerScrollBarWidth();
  // Leaves room for the drop-down button at the width PlaceButtonWindows gives it, plus one more
  // scroll bar width if empty is allowed. With a text of 120 and a scroll bar of 17 that is 120 +
  // 21 + 17 = 158.
  width += scrollBar + 4 + (GetEmptyAllowed() ? scrollBar : 0);
  NvxPickerInlineRect(*this, rect, result, width, metrics.height());
  return TRUE;
}

int CNvxDateTimeCtrl::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id,
                                   HFONT font) {
  // Create refuses to run while a window exists, so an earlier one has to go first.
  if (m_hWnd) DestroyWindow();
  // The style must agree with the empty setting, because InitializeDateTimeCtrl disallows empty
  // when DTS_SHOWNONE is missing.
  style = GetEmptyAllowed() ? (style | DTS_SHOWNONE) : (style & ~DWORD{DTS_SHOWNONE});
  if (m_eType == CNvxTimeHelper::eTime) style = (style | DTS_TIMEFORMAT) & ~DWORD{DTS_LONGDATEFORMAT};
  else style &= ~DWORD{DTS_TIMEFORMAT};
  // Set before Create, whose initialisation adds a spin button only to inline controls. m_bHasSpin
  // is cleared first for the same reason, as Create may set it again.
  IsInline(TRUE);
  m_bHasSpin = FALSE;
  if (!Create(style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id)) return FALSE;
  if (!m_wndDown.Create(CRect(), this, kDropDownId)) return FALSE;
  PlaceButtonWindows();
  if (font) widget()->setFont(font->font);
  return TRUE;
}

// For enabling, sizing and painting the base class runs first, so the adjustments work on the new
// state and the flat look is drawn over the finished picker. For WM_SHOWWINDOW the notifier is
// built beforehand and spans the base call.
LRESULT CNvxDateTimeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENABLE) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    NvxPickerFollowEnable(*this, wParam);
    return result;
  }
  if (message == WM_SIZE) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    PlaceButtonWindows();
    return result;
  }
  if (message == WM_PAINT) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (QWidget* w = widget(); w && IsInline()) {
      const QWidget* spin = m_bHasSpin ? m_wndSpin.widget() : nullptr;
      NvxPaintPickerFlatLook(w, w->width(), w->height(), spin ? spin->width() : 0);
    }
    return result;
  }
  if (message == WM_SHOWWINDOW) {
    CNvxNotifyEmptyChanged notify(this);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

int CNvxDateTimeCtrl::GetSystemTime(SYSTEMTIME& value) {
  std::tm f{};
  // Checked here because SystemTimeOf reports a failure only as zeros; value stays untouched when
  // this returns FALSE.
  if (m_bEmpty || !m_value.GetLocalTm(f)) return FALSE;
  value = SystemTimeOf(m_value);
  return TRUE;
}
