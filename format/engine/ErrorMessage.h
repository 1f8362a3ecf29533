#pragma once
// The error and warning boxes of the format tools, and the notes the settings items
// collect while they read (section, key and what was wrong with it). Texts are code page
// 936 bytes; the boxes go through the prompt port.

#include <string>

class CErrorMessage {
 public:
  // Shows string id followed by argument and a line break: with error, captioned 900 with
  // the stop icon; otherwise captioned 901 with the exclamation icon. One OK button.
  static void Show(unsigned short id, bool error, const std::string& argument);
  // The same box for a text of another table (a window's own), stringId its id there.
  static void ShowText(const std::string& text, bool error, unsigned stringId);

  // "\n\n[section]\nkey="
  static std::string MissingKeyText(const std::string& section, const std::string& key);
  static std::string RangeText(const std::string& section, const std::string& key, int min, int max);
  static std::string ListText(const std::string& section, const std::string& key, const std::string& allowedValues);
  static std::string ExpectedValueText(const std::string& section, const std::string& key,
                                       const std::string& expectedValue);
  static std::string LengthText(const std::string& section, const std::string& key, int requiredLength);
  static std::string WriteErrorText(const std::string& section, const std::string& key);
};
