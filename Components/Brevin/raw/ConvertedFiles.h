#pragma once
// The files a conversion produced: path, kind and four opaque counters (the RINEX driver
// stamps the observation span into them). Stored as a little-endian image in state files.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum FileTypeFlag : std::uint32_t {
  FileTypeObservation = 0x01,
  FileTypeMeteo = 0x02,
  FileTypeNavigation = 0x04,
  FileTypeAux = 0x08,
  FileTypeQCReport = 0x10,
};

class IConvertedFiles {
 public:
  virtual ~IConvertedFiles() = default;
  virtual HRESULT get_Count(std::int32_t* count) = 0;
  // Writes each field whose pointer is given.
  virtual HRESULT get_FileData(std::int32_t index, CString& name, FileTypeFlag* type, std::uint32_t* c1,
                               std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4) = 0;
  // Replaces the entry at index, or appends when index is outside the list.
  virtual HRESULT put_FileData(std::int32_t index, const CString& name, FileTypeFlag type, std::uint32_t c1,
                               std::uint32_t c2, std::uint32_t c3, std::uint32_t c4) = 0;
  // Replaces the entry of the same name (letter case ignored) or appends.
  virtual HRESULT AddFileData(const CString& name, FileTypeFlag type, std::uint32_t c1, std::uint32_t c2,
                              std::uint32_t c3, std::uint32_t c4) = 0;
  virtual HRESULT RemoveAll() = 0;
  virtual HRESULT Assign(IConvertedFiles* other) = 0;
};

class CConvertedFiles : public IConvertedFiles {
 public:
  CConvertedFiles() = default;
  CConvertedFiles(const CConvertedFiles&) = default;
  CConvertedFiles& operator=(const CConvertedFiles&) = default;
  ~CConvertedFiles() override = default;

  HRESULT get_Count(std::int32_t* count) override;
  HRESULT get_FileData(std::int32_t index, CString& name, FileTypeFlag* type, std::uint32_t* c1,
                       std::uint32_t* c2, std::uint32_t* c3, std::uint32_t* c4) override;
  HRESULT put_FileData(std::int32_t index, const CString& name, FileTypeFlag type, std::uint32_t c1,
                       std::uint32_t c2, std::uint32_t c3, std::uint32_t c4) override;
  HRESULT AddFileData(const CString& name, FileTypeFlag type, std::uint32_t c1, std::uint32_t c2,
                      std::uint32_t c3, std::uint32_t c4) override;
  HRESULT RemoveAll() override;
  HRESULT Assign(IConvertedFiles* other) override;

  int Save(unsigned char* buffer) const;
  // Appends the entries of a stored form read from the length bytes that remain at buffer;
  // consumed (when given) gets the bytes it took. 0 for a null buffer and for a form that
  // does not fit those bytes (the list is then unchanged).
  int Load(const unsigned char* buffer, std::size_t length, std::size_t* consumed = nullptr);
  std::uint32_t GetSize() const;

 private:
  struct Entry {
    FileTypeFlag type;
    std::uint32_t counter1;
    std::uint32_t counter2;
    std::uint32_t counter3;
    std::uint32_t counter4;
    CString name;
  };
  std::vector<Entry> entries_;
};
