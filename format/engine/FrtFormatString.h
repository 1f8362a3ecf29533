#pragma once
// One format string: its key, a printf-like (output) or scanf-like (input) text, the
// variables that fill its conversions and the applications it belongs to. Texts are
// code page 936 bytes.

#include "format/engine/FrtStringKey.h"
#include "format/engine/FrtVarRef.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FrtFormatString {
 public:
  static constexpr std::size_t kMaxTextLength = 1927;        // bytes, without the NUL
  static constexpr std::size_t kMaxDescriptionLength = 127;
  static constexpr std::size_t kDescriptionCount = 5;
  static constexpr std::uint16_t kNoApplication = 65535;
  using Descriptions = std::array<std::string, kDescriptionCount>;

  const FrtStringKey& Key() const { return key_; }
  void SetKey(const FrtStringKey& key) { key_ = key; }
  std::uint32_t BlockId() const { return blockId_; }
  void SetBlockId(std::uint32_t id) { blockId_ = id; }

  std::size_t VariableCount() const { return variables_.size(); }
  // kFrtNotFound when index is past the last reference (the current index then goes back
  // to 0); otherwise index becomes the current one.
  int SelectVariable(std::size_t index, FrtVarRef** reference);
  int AddVariable(const FrtVarRef& reference);
  std::size_t CurrentVariable() const { return currentVariable_; }
  const std::vector<FrtVarRef>& Variables() const { return variables_; }

  std::size_t ApplicationCount() const { return applications_.size(); }
  // kNoApplication past the end.
  std::uint16_t ApplicationAt(std::size_t index) const;
  // kFrtDuplicate when number is present already.
  int AddApplication(std::uint16_t number);
  // For 0: whether the string belongs to no application at all.
  bool HasApplication(std::uint16_t number) const;
  const std::vector<std::uint16_t>& Applications() const { return applications_; }

  // Empties the variables, the applications and the text.
  void Clear();
  // Texts longer than kMaxTextLength are cut at a character boundary.
  void SetText(std::string_view text);
  const std::string& Text() const { return text_; }

  void ClearDescriptions();
  void SetDescriptions(const Descriptions& descriptions);
  const Descriptions& GetDescriptions() const { return descriptions_; }
  void SetFirstDescription(std::string_view text);

 private:
  FrtStringKey key_;
  std::vector<FrtVarRef> variables_;
  std::vector<std::uint16_t> applications_;
  std::string text_;
  std::size_t currentVariable_ = 0;
  std::uint32_t blockId_ = 0;
  Descriptions descriptions_;
};
