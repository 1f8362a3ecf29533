/*
 * Clears, copies and converts variants of the four supported kinds. Copying and converting both
 * build the new value in a local first and clear the destination last, so a failed allocation or
 * parse leaves the destination as it was. Text is parsed and made by the helpers at the top, which
 * know nothing of the destination.
 */
#include "platform/com/Variant.h"

#include <cstdlib>
#include <string>

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view trimmed(std::u16string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// word must be in lower case already, since only text is folded, and only its letters A to Z.
bool equalsIgnoringCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != word[i]) return false;
  }
  return true;
}

// Accepts one optional sign and then digits only, with blanks allowed just at the ends: \"- 5\" is
// a type mismatch. value is written on success alone.
HRESULT integerFromText(std::u16string_view text, std::int32_t& value) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  if (text.empty()) return DISP_E_TYPEMISMATCH;
  std::int64_t magnitude = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return DISP_E_TYPEMISMATCH;
    magnitude = magnitude * 10 + (c - u'0');
    // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text is.
    // 2147483648 itself passes, since it is the magnitude of the smallest integer; the check after
    // the sign refuses it when positive.
    if (magnitude > 2147483648LL) return DISP_E_OVERFLOW;
  }
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > 2147483647LL) return DISP_E_OVERFLOW;
  value = static_cast<std::int32_t>(signedValue);
  return S_OK;
}

// An empty variant matches neither kind and gives a BSTR of length 0.
HRESULT textOf(const VARIANT& source, BSTR& text) {
  std::string digits;
  if (source.vt == VT_I4) digits = std::to_string(source.lVal);
  if (source.vt == VT_BOOL) digits = source.boolVal ? "-1" : "0";
  const std::u16string wide(digits.begin(), digits.end());
  text = platform::com::allocBstr(wide);
  return text == nullptr ? E_OUTOFMEMORY : S_OK;
}

}  // namespace

// Overwrites without freeing, so it is for a variant that owns nothing yet or whose BSTR has just
// been freed.
void VariantInit(VARIANT* variant) {
  variant->vt = VT_EMPTY;
  variant->bstrVal = nullptr;
}

HRESULT VariantClear(VARIANT* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  // An unknown kind is left untouched, as there is no telling what its value owns.
  if (variant->vt != VT_EMPTY && variant->vt != VT_I4 && variant->vt != VT_BOOL && variant->vt != VT_BSTR)
    return DISP_E_BADVARTYPE;
  if (variant->vt == VT_BSTR) SysFreeString(variant->bstrVal);
  VariantInit(variant);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (destination == source) return S_OK;
  // This takes over the source's pointer only for a moment: a BSTR is replaced by a new one below,
  // or both variants would free the same string.
  VARIANT copy = *source;
  if (source->vt == VT_BSTR && source->bstrVal != nullptr) {
    copy.bstrVal = platform::com::allocBstr(platform::com::bstrView(source->bstrVal));
    if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  }
  const HRESULT cleared = VariantClear(destination);
  if (FAILED(cleared)) {
    if (copy.vt == VT_BSTR) SysFreeString(copy.bstrVal);
    return cleared;
  }
  *destination = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, VARTYPE type) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (source->vt != VT_EMPTY && source->vt != VT_I4 && source->vt != VT_BOOL && source->vt != VT_BSTR)
    return DISP_E_BADVARTYPE;
  if (source->vt == type) return VariantCopy(destination, source);
  // Conversion reads source to the end before destination is cleared, which is what lets both be
  // the same variant.
  VARIANT result;
  result.vt = type;
  if (type == VT_I4) {
    result.lVal = 0;
    if (source->vt == VT_BOOL) result.lVal = source->boolVal ? -1 : 0;
    if (source->vt == VT_BSTR) {
      const HRESULT parsed = integerFromText(platform::com::bstrView(source->bstrVal), result.lVal);
      if (FAILED(parsed)) return parsed;
    }
  } else if (type == VT_BOOL) {
    result.boolVal = VARIANT_FALSE;
    if (source->vt == VT_I4) result.boolVal = source->lVal != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    if (source->vt == VT_BSTR) {
      const std::u16string_view text = trimmed(platform::com::bstrView(source->bstrVal));
      std::int32_t number = 0;
      // The 1 merely stands for nonzero. Other text must be an integer, so \"0\" is false, \"-1\"
      // is true and \"yes\" is a type mismatch.
      if (equalsIgnoringCase(text, u"true")) number = 1;
      else if (!equalsIgnoringCase(text, u"false")) {
        const HRESULT parsed = integerFromText(text, number);
        if (FAILED(parsed)) return parsed;
      }
      result.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    }
  } else if (type == VT_BSTR) {
    const HRESULT made = textOf(*source, result.bstrVal);
    if (FAILED(made)) return made;
  } else if (type == VT_EMPTY) {
    result.bstrVal = nullptr;
  } else {
    return DISP_E_BADVARTYPE;
  }
  const HRESULT cleared = VariantClear(destination);
  if (FAILED(cleared)) {
    // The new value may be a BSTR that no one else owns, so it is freed here.
    VariantClear(&result);
    return cleared;
  }
  *destination = result;
  return S_OK;
}
