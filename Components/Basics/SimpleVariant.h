#pragma once
// One value that is empty, a 32-bit integer, a double or a text, with its byte image:
// a 32-bit type word, then 4 bytes of integer, 8 bytes of double or the text's characters
// and a terminating zero (little-endian, packed).

#include "Components/Basics/WinTypes.h"

#include <cstddef>
#include <cstdint>

class CSimpleVariant {
 public:
  enum VALTYPE { VT_EMPTY = 0, VT_INTEGER = 1, VT_DOUBLE = 2, VT_TEXT = 3 };

  CSimpleVariant() = default;
  explicit CSimpleVariant(std::int32_t value) { SetValue(value); }
  explicit CSimpleVariant(double value) { SetValue(value); }
  explicit CSimpleVariant(const CString& value) { SetValue(value); }
  CSimpleVariant(const CSimpleVariant& other) { Assign(other); }
  CSimpleVariant& operator=(const CSimpleVariant& other);
  ~CSimpleVariant() = default;

  void SetValue(std::int32_t value);
  void SetValue(double value);
  // The characters up to the first zero; the variant stays empty when no memory can be had.
  void SetValue(const CString& value);
  // 1 and the value when the variant holds that type; else 0 and value untouched.
  int GetValue(std::int32_t& value) const;
  int GetValue(double& value) const;
  // value is emptied first; 1 when the variant holds a text.
  int GetValue(CString& value) const;
  VALTYPE GetType() const { return type_; }
  void Clear();

  // Writes getSize() bytes; nothing for a null buffer.
  void SaveData(BYTE* buffer) const;
  // Reads an image of at most length bytes (an empty one empties the variant). False, with
  // the variant unchanged, for a null buffer, an image cut short or an unknown type word.
  bool LoadData(const BYTE* buffer, std::size_t length);
  int getSize() const;

 protected:
  void Assign(const CSimpleVariant& other);

 private:
  VALTYPE type_ = VT_EMPTY;
  std::int32_t integer_ = 0;
  double double_ = 0.0;
  CString text_;
};
