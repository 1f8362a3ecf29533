/*
 * Keeps a duration in whole seconds and mirrors it in a QTimeEdit as the time elapsed since
 * midnight. The value setters convert to seconds, check the limits and end in ShowSeconds, which
 * sets the picker and then reads the result back through UpdateInternalValueFromCtrl. User edits
 * come in by the picker's timeChanged signal and use the same read-back, followed by
 * OnTimeSpanChanged. m_bUpdating marks the control's own changes to the picker so that they are
 * not taken for user edits. Types and formats have to be chosen before Create, since the setters
 * ignore them once a window exists.
 */
#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"

#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"
#include "Nvx/Dll/pickers/NvxPickerParts.h"
#include "platform/text/qt/QtText.h"

#include <QFontMetrics>
#include <QTimeEdit>

#include <cmath>
#include <cstdio>

IMPLEMENT_DYNCREATE(CNvxTimeSpanCtrl, CWnd)

namespace {

constexpr DWORD kWsDisabled = 0x08000000;

bool InRange(long seconds) { return seconds >= 0 && seconds <= CNvxTimeSpanCtrl::kMaxSeconds; }

// The text is loaded on the first call and kept for the life of the process, so a later change of
// resources does not show here.
const CString& ValidRangeText() {
  static const CString text = [] {
    CString loaded;
    NvxLoadString(NvxGetNvxResourceHandle(), IDS_NVX_VALID_RANGE, loaded);
    return loaded;
  }();
  return text;
}

// The framework's span format: "%D" days, "%H" hours of the day, "%M", "%S" two digits
// each, "%%"; any other code is kept as written.
CString SpanText(long seconds, const CString& format) {
  const CTimeSpan span(seconds);
  CString out;
  for (size_t i = 0; i < format.size(); ++i) {
    // A lone '%' at the end is copied as it stands, which also keeps the read of the next
    // character inside the string. With "%H:%M:%S", 3725 seconds become "01:02:05".
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    const char code = format[++i];
    char field[32];
    switch (code) {
      case 'D': std::snprintf(field, sizeof field, "%lld", static_cast<long long>(span.GetDays())); break;
      case 'H': std::snprintf(field, sizeof field, "%02d", span.GetHours()); break;
      case 'M': std::snprintf(field, sizeof field, "%02d", span.GetMinutes()); break;
      case 'S': std::snprintf(field, sizeof field, "%02d", span.GetSeconds()); break;
      case '%': std::snprintf(field, sizeof field, "%%"); break;
      default: std::snprintf(field, sizeof field, "%%%c", code); break;
    }
    out += field;
  }
  return out;
}

CString HmsOf(long seconds) { return SpanText(seconds, "%H:%M:%S"); }

}  // namespace

// A virtual call from a constructor reaches this class's SetupFormats, not an override in a
// derived class. InitializeTimeSpanCtrl calls it again when the window is made, and there an
// override does take effect.
CNvxTimeSpanCtrl::CNvxTimeSpanCtrl(eType type) : m_eType(type) { SetupFormats(); }

CNvxTimeSpanCtrl::~CNvxTimeSpanCtrl() = default;

QTimeEdit* CNvxTimeSpanCtrl::Picker() const { return qobject_cast<QTimeEdit*>(widget()); }

BOOL CNvxTimeSpanCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!parent || !parent->widget() || m_hWnd) return FALSE;
  auto* picker = new QTimeEdit(parent->widget());
  // UTC has no daylight-saving gaps, so each time of day from 00:00:00 to 23:59:59 exists in the
  // picker.
  picker->setTimeSpec(Qt::UTC);
  picker->setEnabled((style & kWsDisabled) == 0);
  if (!attachNew(picker, style, rect, id)) return FALSE;
  // The picker is also the context object, so the connection ends with it. The value and text are
  // refreshed before OnTimeSpanChanged, so an override of that hook reads the new state.
  QObject::connect(picker, &QTimeEdit::timeChanged, picker, [this](const QTime&) {
    if (m_bUpdating) return;
    CNvxNotifyEmptyChanged notify(this);
    UpdateInternalValueFromCtrl();
    OnTimeSpanChanged(static_cast<UINT>(GetDlgCtrlID()));
  });
  InitializeTimeSpanCtrl();
  return TRUE;
}

void CNvxTimeSpanCtrl::InitializeTimeSpanCtrl() {
  SetupFormats();
  if (QTimeEdit* picker = Picker()) {
    m_bUpdating = true;
    picker->setDisplayFormat(platform::text::fromGbk(m_strDisplayFormat));
    m_bUpdating = false;
  }
  ApplyRange();
  ShowSeconds(m_lValue);
  // The spin window starts with an empty rectangle and gets its real place from PlaceSpinWindow.
  // This relies on the inline flag being set before Create runs.
  if (IsInline() && !m_wndSpin.m_hWnd && m_wndSpin.Create(CRect(), this, 0)) PlaceSpinWindow();
  HookControl();
  // A control created with the disabled style starts in read-only mode, so flag and window agree
  // from the beginning.
  if (QWidget* w = widget(); w && !w->isEnabled()) SetReadOnlyMode(TRUE);
}

void CNvxTimeSpanCtrl::ApplyRange() {
  QTimeEdit* picker = Picker();
  if (!picker) return;
  // Without forwarding the picker accepts the whole day and a value outside the bounds is only
  // reported by OnValidate. With forwarding the picker itself enforces them.
  const long min = m_bForwardRange ? m_lMin : 0;
  const long max = m_bForwardRange ? m_lMax : kMaxSeconds;
  m_bUpdating = true;
  picker->setTimeRange(QTime(0, 0).addSecs(min), QTime(0, 0).addSecs(max));
  m_bUpdating = false;
  // Narrowing the range can move the picker's time to a bound. The signal was muted during the
  // change, so the new value has to be fetched here; OnTimeSpanChanged is not called for it.
  UpdateInternalValueFromCtrl();
}

int CNvxTimeSpanCtrl::ShowSeconds(long seconds) {
  if (!InRange(seconds)) return FALSE;
  CNvxNotifyEmptyChanged notify(this);
  if (QTimeEdit* picker = Picker()) {
    m_bUpdating = true;
    picker->setTime(QTime(0, 0).addSecs(seconds));
    m_bUpdating = false;
    // The value is read back, not copied from the argument, because the picker limits it to its
    // range. With forwarding on and bounds 3600 to 7200, asking for 100 stores 3600 and still
    // returns TRUE.
    UpdateInternalValueFromCtrl();
  } else {
    m_lValue = seconds;
  }
  return TRUE;
}

void CNvxTimeSpanCtrl::UpdateInternalValueFromCtrl() {
  QTimeEdit* picker = Picker();
  // Without a picker the stored value and text stay as they are.
  if (!picker || !picker->time().isValid()) return;
  m_lValue = QTime(0, 0).secsTo(picker->time());
  m_strText = SpanText(m_lValue, m_strOutputFormat);
}

int CNvxTimeSpanCtrl::SetLong(long seconds) { return ShowSeconds(seconds); }

int CNvxTimeSpanCtrl::SetDouble(double days) {
  // NaN and infinity are turned away before the conversion to long, which would be undefined for
  // them.
  if (!std::isfinite(days)) return FALSE;
  // Rounds to the nearest second: 0.5 gives 43200, while 1.0 gives 86400 and is refused. A tiny
  // negative such as -0.000001 rounds to zero and is accepted.
  const double seconds = std::round(days * 86400.0);
  if (seconds < 0.0 || seconds > kMaxSeconds) return FALSE;
  return ShowSeconds(static_cast<long>(seconds));
}

int CNvxTimeSpanCtrl::SetTimeSpan(const CTimeSpan& span) {
  // The limits are tested on the span's own count before the cast, since a long may be only 32
  // bits wide and could cut a large span down to one that looks valid.
  if (span.GetTimeSpan() < 0 || span.GetTimeSpan() > kMaxSeconds) return FALSE;
  return ShowSeconds(static_cast<long>(span.GetTimeSpan()));
}

int CNvxTimeSpanCtrl::SetOleDateTimeSpan(const COleDateTimeSpan& span) {
  if (span.GetStatus() != COleDateTimeSpan::valid) return FALSE;
  const int64_t seconds = span.GetRoundedSeconds();
  if (seconds < 0 || seconds > kMaxSeconds) return FALSE;
  return ShowSeconds(static_cast<long>(seconds));
}

int CNvxTimeSpanCtrl::SetNvxTimeSpan(const CNvxTimeSpan& span) {
  return SetDouble(static_cast<double>(span));
}

void CNvxTimeSpanCtrl::SetType(eType type) {
  // The type is used as an index into the tables of SetupFormats, so a value outside the
  // enumeration must not get through.
  if (m_hWnd || type < eHMS || type > eMS) return;
  m_eType = type;
  SetupFormats();
}

void CNvxTimeSpanCtrl::SetupFormats() {
  static const char* const display[] = {"HH:mm:ss", "HH:mm", "mm:ss"};
  static const char* const output[] = {"%H:%M:%S", "%H:%M", "%M:%S"};
  // A format set by the user of the class wins over the one for the type. The type's formats leave
  // parts out: for eMS, 3725 seconds read "02:05", though the stored value is still 3725.
  m_strDisplayFormat = m_strUserDisplayFormat.empty() ? display[m_eType] : m_strUserDisplayFormat;
  m_strOutputFormat = m_strUserOutputFormat.empty() ? output[m_eType] : m_strUserOutputFormat;
}

void CNvxTimeSpanCtrl::SetFormatInput(const CString& format) {
  // Only stored here; SetupFormats carries it into the format in use when the window is created.
  if (!m_hWnd) m_strUserDisplayFormat = format;
}

void CNvxTimeSpanCtrl::SetFormatOutput(const CString& format) {
  if (!m_hWnd) m_strUserOutputFormat = format;
}

CString CNvxTimeSpanCtrl::GetFormatInput() const {
  return m_strUserDisplayFormat.empty() ? m_strDisplayFormat : m_strUserDisplayFormat;
}

CString CNvxTimeSpanCtrl::GetFormatOutput() const {
  return m_strUserOutputFormat.empty() ? m_strOutputFormat : m_strUserOutputFormat;
}

QString CNvxTimeSpanCtrl::DisplayFormat() const {
  QTimeEdit* picker = Picker();
  return picker ? picker->displayFormat() : QString();
}

int CNvxTimeSpanCtrl::SetForwardRangetoCtrl(int forward) {
  if ((forward != 0) == (m_bForwardRange != 0)) return TRUE;
  m_bForwardRange = forward ? TRUE : FALSE;
  ApplyRange();
  return TRUE;
}

int CNvxTimeSpanCtrl::SetRange(long minSeconds, long maxSeconds) {
  const long min = minSeconds == 0 ? 0 : minSeconds;
  // A maximum of 0 stands for the end of the day, so SetRange(0, 0) as longs restores the full
  // range.
  const long max = maxSeconds == 0 ? kMaxSeconds : maxSeconds;
  if (!InRange(min) || !InRange(max) || min > max) return FALSE;
  m_lMin = min;
  m_lMax = max;
  ApplyRange();
  return TRUE;
}

int CNvxTimeSpanCtrl::SetRange(const CTimeSpan& min, const CTimeSpan& max) {
  const int64_t low = min.GetTimeSpan();
  const int64_t high = max.GetTimeSpan();
  // Zero is taken literally in this overload: a maximum of zero leaves zero as the only valid
  // value. The three tests together also put low below the maximum and high above zero.
  if (low < 0 || high > kMaxSeconds || low > high) return FALSE;
  m_lMin = static_cast<long>(low);
  m_lMax = static_cast<long>(high);
  ApplyRange();
  return TRUE;
}

int CNvxTimeSpanCtrl::SetRange(double minDays, double maxDays) {
  if (!std::isfinite(minDays) || !std::isfinite(maxDays)) return FALSE;
  const double low = minDays == 0.0 ? 0.0 : std::round(minDays * 86400.0);
  const double high = maxDays == 0.0 ? kMaxSeconds : std::round(maxDays * 86400.0);
  if (low < 0.0 || high > kMaxSeconds || low > high) return FALSE;
  // Goes on to the CTimeSpan overload, not the one for longs, so that a small maximum which rounds
  // to 0 is not read again as "no bound".
  return SetRange(CTimeSpan(static_cast<int64_t>(low)), CTimeSpan(static_cast<int64_t>(high)));
}

int CNvxTimeSpanCtrl::SetRange(const CNvxTimeSpan& min, const CNvxTimeSpan& max) {
  const double low = std::round(static_cast<double>(min) * 86400.0);
  const double high = std::round(static_cast<double>(max) * 86400.0);
  // The negated comparisons also refuse NaN, for which each comparison is false.
  if (!(low >= 0.0) || !(high <= kMaxSeconds) || low > high) return FALSE;
  return SetRange(CTimeSpan(static_cast<int64_t>(low)), CTimeSpan(static_cast<int64_t>(high)));
}

int CNvxTimeSpanCtrl::SetRange(const COleDateTimeSpan& min, const COleDateTimeSpan& max) {
  if (min.GetStatus() != COleDateTimeSpan::valid || max.GetStatus() != COleDateTimeSpan::valid) return FALSE;
  // Only the status is checked here; the limits and the order of the bounds are checked by the
  // CTimeSpan overload.
  return SetRange(CTimeSpan(min.GetRoundedSeconds()), CTimeSpan(max.GetRoundedSeconds()));
}

void CNvxTimeSpanCtrl::GetRange(CNvxTimeSpan& min, CNvxTimeSpan& max) const {
  min = CNvxTimeSpan(m_lMin);
  max = CNvxTimeSpan(m_lMax);
}

void CNvxTimeSpanCtrl::GetRange(COleDateTimeSpan& min, COleDateTimeSpan& max) const {
  min = COleDateTimeSpan(m_lMin / 86400.0);
  max = COleDateTimeSpan(m_lMax / 86400.0);
}

void CNvxTimeSpanCtrl::GetRange(CTimeSpan& min, CTimeSpan& max) const {
  min = CTimeSpan(m_lMin);
  max = CTimeSpan(m_lMax);
}

void CNvxTimeSpanCtrl::GetRange(double& minDays, double& maxDays) const {
  // The default maximum comes out as 86399 / 86400, just under one day. Handing it back to the
  // double SetRange rounds it to the same second.
  minDays = m_lMin / 86400.0;
  maxDays = m_lMax / 86400.0;
}

void CNvxTimeSpanCtrl::GetRange(long& minSeconds, long& maxSeconds) const {
  minSeconds = m_lMin;
  maxSeconds = m_lMax;
}

CNvxInputControl::eState CNvxTimeSpanCtrl::OnValidate(CString* message) {
  if (message) message->clear();
  // Both bounds are inclusive and are checked whether or not they are forwarded to the picker.
  if (m_lValue >= m_lMin && m_lValue <= m_lMax) return eStateValid;
  if (message) {
    CString text = ValidRangeText();
    const size_t minAt = text.find("MIN");
    if (minAt != CString::npos) text.replace(minAt, 3, HmsOf(m_lMin));
    // The search goes on behind the inserted minimum: with MIN at position 8 and "00:00:00" put
    // in, it starts at 16. A text without MIN is searched from its start.
    const size_t maxAt = text.find("MAX", minAt == CString::npos ? 0 : minAt + HmsOf(m_lMin).size());
    if (maxAt != CString::npos) text.replace(maxAt, 3, HmsOf(m_lMax));
    *message = text;
  }
  return eStateInvalid;
}

int CNvxTimeSpanCtrl::SetReadOnlyMode(int readOnly) {
  NvxPickerSetReadOnly(*this, *this, readOnly);
  return TRUE;
}

int CNvxTimeSpanCtrl::ResetAttributes() {
  // Refused while a window exists, because the picker would keep showing the old value and range.
  if (m_hWnd) return FALSE;
  CNvxInputControl::ResetAttributes();
  m_eType = eHMS;
  m_lValue = 0;
  m_strText.clear();
  m_lMin = 0;
  m_lMax = kMaxSeconds;
  m_strOutputFormat = "%H:%M:%S";
  m_strDisplayFormat = "HH:mm:ss";
  m_bForwardRange = FALSE;
  return TRUE;
}

void CNvxTimeSpanCtrl::OnTimeSpanChanged(UINT) {}

int CNvxTimeSpanCtrl::SetupInlineRect(CRect& rect, CRect& result, HFONT font, unsigned long) {
  const QFontMetrics metrics(font ? font->font : QFont());
  // The sample stands for the widest text expected: a user format is measured as written plus two
  // spaces. eHM and eMS share one sample since both show two pairs of digits.
  const CString sample = !m_strUserDisplayFormat.empty() ? m_strUserDisplayFormat + "  "
                         : m_eType == eHMS             ? CString(" 00:00:00 ")
                                                       : CString(" 00:00 ");
  const long width = metrics.horizontalAdvance(platform::text::fromGbk(sample)) +
                     NvxPickerScrollBarWidth() + 4;
  NvxPickerInlineRect(*this, rect, result, width, metrics.height());
  return TRUE;
}

int CNvxTimeSpanCtrl::CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id,
                                   HFONT font) {
  // Create refuses a control that already has a window, so an old one has to go first.
  if (m_hWnd) DestroyWindow();
  // "None" and the long date make no sense for a duration. DTS_TIMEFORMAT is 0x0009 and so already
  // contains the up-down bit 0x0001.
  style = (style & ~DWORD{DTS_SHOWNONE | DTS_LONGDATEFORMAT}) | DTS_TIMEFORMAT;
  // Has to come before Create, which runs InitializeTimeSpanCtrl, where the flag decides whether a
  // spin window is made.
  IsInline(TRUE);
  if (!Create(style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id)) return FALSE;
  if (font) widget()->setFont(font->font);
  return TRUE;
}

void CNvxTimeSpanCtrl::PlaceSpinWindow() {
  QWidget* w = widget();
  if (!w || !m_wndSpin.m_hWnd) return;
  const int scrollBar = static_cast<int>(NvxPickerScrollBarWidth());
  // At width 100 with a scroll bar of 16 the window covers x 84 to 99, over the full height.
  m_wndSpin.MoveWindow(w->width() - scrollBar, 0, scrollBar, w->height());
}

LRESULT CNvxTimeSpanCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The base class handles the new size first, and the spin window is then placed from the
    // widget's width and height.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    PlaceSpinWindow();
    return result;
  }
  if (message == WM_PAINT) {
    // The picker paints itself first; in the other order it would cover the flat look. The spin
    // window's width, above zero, selects the two arrow buttons.
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    const QWidget* spin = m_wndSpin.widget();
    if (QWidget* w = widget(); w && IsInline() && spin) NvxPaintPickerFlatLook(w, w->width(), w->height(), spin->width());
    return result;
  }
  if (message == WM_ENABLE) {
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    NvxPickerFollowEnable(*this, wParam);
    return result;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
