/*
 * Offers a comment through an abstract interface, which the comment container points at, and a
 * class that stores it in two lists.
 */
#pragma once
// One RINEX comment: text lines (each a COMMENT line) and comment files copied into the
// header whole.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstdint>
#include <vector>

class IRinexComment {
 public:
  virtual ~IRinexComment() = default;
  virtual HRESULT get_Count(std::int32_t* count) = 0;
  // Valid indexes run from 0 to one less than get_Count reports.
  virtual HRESULT get_Text(std::int32_t index, CString& text) = 0;
  virtual HRESULT AddText(const CString& text) = 0;
  virtual HRESULT get_FileCount(std::int32_t* count) = 0;
  virtual HRESULT get_File(std::int32_t index, CString& path) = 0;
  virtual HRESULT AddFile(const CString& path) = 0;
  virtual HRESULT RemoveAll() = 0;
};

class CRinexComment : public IRinexComment {
 public:
  CRinexComment() = default;
  // Copying duplicates both lists, so later additions to one comment do not show in the other.
  CRinexComment(const CRinexComment&) = default;
  CRinexComment& operator=(const CRinexComment&) = default;
  ~CRinexComment() override = default;

  HRESULT get_Count(std::int32_t* count) override;
  HRESULT get_Text(std::int32_t index, CString& text) override;
  // An empty text is not stored (S_FALSE).
  HRESULT AddText(const CString& text) override;
  HRESULT get_FileCount(std::int32_t* count) override;
  HRESULT get_File(std::int32_t index, CString& path) override;
  // Follows the rule of AddText for an empty path; only the path is stored, and the file is not
  // opened here.
  HRESULT AddFile(const CString& path) override;
  HRESULT RemoveAll() override;

 private:
  // The order of adding is the order of the indexes.
  std::vector<CString> texts_;
  std::vector<CString> files_;
};
