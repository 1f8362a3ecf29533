#pragma once
// CDatabaseTaskException: the office database's exception, a code and a text, thrown by
// value and caught by reference. The text pointer of the two-argument constructor passes
// unchanged; an exception built by the kit's error handler owns a copy of the kit's text,
// so it stays readable after the kit's record is gone.

#include <memory>
#include <string>

namespace orvik {

class CDatabaseTaskException {
 public:
  // 1: -1001 "Invalid Database Interface"; 2: -1002 "Invalid Database Result";
  // any other: -1000 "Unknown Database Exception".
  explicit CDatabaseTaskException(int kind);
  CDatabaseTaskException(int code, const char* text);
  // An exception holding its own copy of text.
  static CDatabaseTaskException WithOwnText(int code, const char* text);
  virtual ~CDatabaseTaskException() = default;
  CDatabaseTaskException(const CDatabaseTaskException&) = default;
  CDatabaseTaskException& operator=(const CDatabaseTaskException&) = default;

  operator int() const { return m_nCode; }
  operator const char*() const { return m_pszText; }
  int Kind() const { return m_nKind; }

 private:
  int m_nKind = 0;
  int m_nCode = 0;
  const char* m_pszText = nullptr;
  std::shared_ptr<const std::string> m_ownText;
};

}  // namespace orvik
