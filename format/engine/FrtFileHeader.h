#pragma once
// The identification block of a format file. Each text keeps to the size of the field the
// instrument side reserves for it; setters cut longer texts at a character boundary.

#include <string>
#include <string_view>

class FrtFileHeader {
 public:
  // Longest texts, in bytes.
  static constexpr std::size_t kMaxType = 8;
  static constexpr std::size_t kMaxInstrument = 8;
  static constexpr std::size_t kMaxVersion = 7;
  static constexpr std::size_t kMaxText = 199;  // application, company, date, comment, template

  const std::string& Type() const { return type_; }
  const std::string& Instrument() const { return instrument_; }
  const std::string& Version() const { return version_; }
  const std::string& Application() const { return application_; }
  const std::string& Company() const { return company_; }
  const std::string& Date() const { return date_; }
  const std::string& Comment() const { return comment_; }  // may hold line breaks
  const std::string& TemplateName() const { return templateName_; }

  void SetType(std::string_view text);
  void SetInstrument(std::string_view text);
  void SetVersion(std::string_view text);
  void SetApplication(std::string_view text);
  void SetCompany(std::string_view text);
  void SetDate(std::string_view text);
  void SetComment(std::string_view text);
  void SetTemplateName(std::string_view text);

 private:
  std::string type_ = "@t:FRT";
  std::string instrument_ = "Unknown";
  std::string version_ = "Unknown";
  std::string application_ = "Unknown";
  std::string company_ = "Unknown";
  std::string date_ = "Unknown";
  std::string comment_ = "Unknown";
  std::string templateName_ = "Unknown";
};
