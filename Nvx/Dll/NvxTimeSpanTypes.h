#pragma once
// The framework's two span types as small values of ours: CTimeSpan, whole seconds in a
// signed 64-bit count, and COleDateTimeSpan, days in a double with a status (valid, invalid,
// null). Their day, hour, minute and second parts truncate toward zero; the OLE span first
// adds half a second away from zero.

#include <cstdint>

class CTimeSpan {
 public:
  CTimeSpan() = default;
  explicit CTimeSpan(int64_t seconds) : seconds_(seconds) {}
  CTimeSpan(long days, int hours, int minutes, int seconds)
      : seconds_(((int64_t{days} * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  int64_t GetTimeSpan() const { return seconds_; }
  int64_t GetDays() const { return seconds_ / 86400; }
  int64_t GetTotalHours() const { return seconds_ / 3600; }
  int64_t GetTotalMinutes() const { return seconds_ / 60; }
  int64_t GetTotalSeconds() const { return seconds_; }
  int GetHours() const { return static_cast<int>(GetTotalHours() - GetDays() * 24); }
  int GetMinutes() const { return static_cast<int>(GetTotalMinutes() - GetTotalHours() * 60); }
  int GetSeconds() const { return static_cast<int>(seconds_ - GetTotalMinutes() * 60); }

  CTimeSpan operator+(CTimeSpan other) const { return CTimeSpan(seconds_ + other.seconds_); }
  CTimeSpan operator-(CTimeSpan other) const { return CTimeSpan(seconds_ - other.seconds_); }
  CTimeSpan& operator+=(CTimeSpan other) { seconds_ += other.seconds_; return *this; }
  CTimeSpan& operator-=(CTimeSpan other) { seconds_ -= other.seconds_; return *this; }
  bool operator==(CTimeSpan other) const { return seconds_ == other.seconds_; }
  bool operator!=(CTimeSpan other) const { return seconds_ != other.seconds_; }
  bool operator<(CTimeSpan other) const { return seconds_ < other.seconds_; }
  bool operator>(CTimeSpan other) const { return seconds_ > other.seconds_; }
  bool operator<=(CTimeSpan other) const { return seconds_ <= other.seconds_; }
  bool operator>=(CTimeSpan other) const { return seconds_ >= other.seconds_; }

 private:
  int64_t seconds_ = 0;
};

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };
  // The platform's own range of a valid span, in days either way.
  static constexpr double kMaxDays = 3615897.0;

  COleDateTimeSpan() = default;
  explicit COleDateTimeSpan(double days) { SetDays(days); }
  COleDateTimeSpan(long days, int hours, int minutes, int seconds)
      : COleDateTimeSpan(days + (hours + (minutes + seconds / 60.0) / 60.0) / 24.0) {}

  void SetDays(double days) {
    span_ = days;
    status_ = (days >= -kMaxDays && days <= kMaxDays) ? valid : invalid;
  }
  void SetStatus(DateTimeSpanStatus status) { status_ = status; }
  DateTimeSpanStatus GetStatus() const { return status_; }

  double GetTotalDays() const { return span_; }
  // Whole seconds, half a second added away from zero; saturated at the 64-bit limits.
  int64_t GetRoundedSeconds() const;
  int64_t GetDays() const { return GetRoundedSeconds() / 86400; }
  int64_t GetTotalHours() const { return GetRoundedSeconds() / 3600; }
  int GetHours() const { return static_cast<int>(GetRoundedSeconds() / 3600 % 24); }
  int GetMinutes() const { return static_cast<int>(GetRoundedSeconds() / 60 % 60); }
  int GetSeconds() const { return static_cast<int>(GetRoundedSeconds() % 60); }

  COleDateTimeSpan operator+(const COleDateTimeSpan& other) const {
    return COleDateTimeSpan(span_ + other.span_);
  }
  COleDateTimeSpan operator-(const COleDateTimeSpan& other) const {
    return COleDateTimeSpan(span_ - other.span_);
  }
  bool operator<(const COleDateTimeSpan& other) const { return span_ < other.span_; }
  bool operator>(const COleDateTimeSpan& other) const { return span_ > other.span_; }

 private:
  double span_ = 0.0;
  DateTimeSpanStatus status_ = valid;
};
