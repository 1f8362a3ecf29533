/*
 * Sets the code and text of a database exception, from a fixed kind, from a borrowed text or from
 * a text the exception keeps itself.
 */
#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"

namespace orvik {

CDatabaseTaskException::CDatabaseTaskException(int kind) : m_nKind(kind) {
  switch (kind) {
    case 1:
      m_nCode = -1001;
      m_pszText = "Invalid Database Interface";
      break;
    case 2:
      m_nCode = -1002;
      m_pszText = "Invalid Database Result";
      break;
    default:
      m_nCode = -1000;
      m_pszText = "Unknown Database Exception";
      break;
  }
}

CDatabaseTaskException::CDatabaseTaskException(int code, const char* text) : m_nCode(code), m_pszText(text) {}

CDatabaseTaskException CDatabaseTaskException::WithOwnText(int code, const char* text) {
  CDatabaseTaskException exception(code, nullptr);
  // Copies of the exception share this string, so m_pszText stays valid in each of them; a null
  // text becomes an empty one.
  exception.m_ownText = std::make_shared<const std::string>(text ? text : "");
  exception.m_pszText = exception.m_ownText->c_str();
  return exception;
}

}  // namespace orvik
