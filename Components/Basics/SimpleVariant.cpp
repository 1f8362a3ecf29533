/*
 * Holds one value of a changing type and converts it to and from a typed byte image. type_ decides
 * which of the value fields counts; the others may keep stale contents, so readers check it first.
 * The setters go through Clear, and copying and loading go through the setters, which keeps type
 * and value in step. getSize must agree with what SaveData writes, since a container steps from
 * entry to entry by it.
 */
#include "Components/Basics/SimpleVariant.h"

#include "Components/Basics/LittleEndian.h"

#include <cstring>
#include <new>

CSimpleVariant& CSimpleVariant::operator=(const CSimpleVariant& other) {
  // Assign hands over the other's text by reference and the setter clears before it copies, so a
  // self-assignment would lose the text.
  if (this != &other) Assign(other);
  return *this;
}

void CSimpleVariant::Clear() {
  text_.clear();
  text_.shrink_to_fit();
  type_ = VT_EMPTY;
}

void CSimpleVariant::SetValue(std::int32_t value) {
  Clear();
  integer_ = value;
  type_ = VT_INTEGER;
}

void CSimpleVariant::SetValue(double value) {
  Clear();
  double_ = value;
  type_ = VT_DOUBLE;
}

void CSimpleVariant::SetValue(const CString& value) {
  Clear();
  try {
    text_.assign(value.c_str());
    // Set after the copy has succeeded: if the allocation throws, the type is still VT_EMPTY from
    // Clear.
    type_ = VT_TEXT;
  } catch (const std::bad_alloc&) {
    text_.clear();
  }
}

int CSimpleVariant::GetValue(std::int32_t& value) const {
  if (type_ != VT_INTEGER) return 0;
  value = integer_;
  return 1;
}

int CSimpleVariant::GetValue(double& value) const {
  if (type_ != VT_DOUBLE) return 0;
  value = double_;
  return 1;
}

int CSimpleVariant::GetValue(CString& value) const {
  value.clear();
  if (type_ != VT_TEXT) return 0;
  value = text_;
  return 1;
}

void CSimpleVariant::Assign(const CSimpleVariant& other) {
  switch (other.type_) {
    case VT_INTEGER: SetValue(other.integer_); break;
    case VT_DOUBLE: SetValue(other.double_); break;
    case VT_TEXT: SetValue(other.text_); break;
    default: Clear(); break;
  }
}

int CSimpleVariant::getSize() const {
  switch (type_) {
    case VT_INTEGER: return 8;
    case VT_DOUBLE: return 12;
    // The 5 is the type word and the terminating zero: "abc" takes 3 + 5 = 8 bytes.
    case VT_TEXT: return static_cast<int>(text_.size()) + 5;
    default: return 4;
  }
}

void CSimpleVariant::SaveData(BYTE* buffer) const {
  if (!buffer) return;
  basics::le::putU32(buffer, static_cast<std::uint32_t>(type_));
  switch (type_) {
    case VT_INTEGER: basics::le::putI32(buffer + 4, integer_); break;
    case VT_DOUBLE: basics::le::putDouble(buffer + 4, double_); break;
    case VT_TEXT: std::memcpy(buffer + 4, text_.c_str(), text_.size() + 1); break;
    default: break;
  }
}

// Bytes after the value are ignored, so a caller may pass the whole rest of a larger image.
bool CSimpleVariant::LoadData(const BYTE* buffer, std::size_t length) {
  if (!buffer || length < 4) return false;
  const std::uint32_t type = basics::le::getU32(buffer);
  const BYTE* value = buffer + 4;
  const std::size_t rest = length - 4;
  switch (type) {
    case VT_EMPTY:
      Clear();
      return true;
    case VT_INTEGER:
      if (rest < 4) return false;
      SetValue(basics::le::getI32(value));
      return true;
    case VT_DOUBLE:
      if (rest < 8) return false;
      SetValue(basics::le::getDouble(value));
      return true;
    case VT_TEXT: {
      // The search stops at the end of the image, so a text without its terminating zero is
      // refused.
      const void* end = std::memchr(value, 0, rest);
      if (!end) return false;
      SetValue(CString(reinterpret_cast<const char*>(value), static_cast<const BYTE*>(end) - value));
      return true;
    }
    default:
      return false;
  }
}
