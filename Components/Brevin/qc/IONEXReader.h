#pragma once
// Reads an IONEX 1.0 ionosphere map file: the header in the format's fixed order, the
// auxiliary data block and the two-dimensional TEC maps (RMS and height maps are not
// read), handed to the listeners one map at a time. The file is read line by line (CR LF
// and LF alike) and every line whose place in the format carries a label is checked for
// it: a damaged file fails, and GetError names the file, the line and the reason.

#include "Components/Basics/FileReadBuffer.h"
#include "Components/Brevin/qc/IONEXTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CIONEXReader {
 public:
  // Larger files are refused: a daily global file holds a few megabytes.
  static constexpr unsigned long kMaxFileSize = 256ul * 1024 * 1024;

  CIONEXReader();
  // A copy takes the listeners, position and counts but no file: one mapping never has
  // two owners.
  CIONEXReader(const CIONEXReader& other);
  CIONEXReader& operator=(const CIONEXReader& other);
  virtual ~CIONEXReader();

  // A regular, non-empty file of at most kMaxFileSize bytes.
  bool Open(const CString& path);
  bool Close();
  bool AddListener(IIONEXNotificationComplete* listener);
  bool ScanHeader();
  bool Scan();
  // Why the last scan failed ("<file> line <n>: <reason>"); empty after a success.
  const CString& GetError() const { return error_; }

 private:
  struct Line {
    std::string_view text;
    std::size_t number = 0;
    std::string label() const;
  };

  bool ReadHeader();
  bool ReadAuxData(_IONEXHeader& header, Line& line);
  bool ReadTECMap();
  bool ReadHGTMap() { return true; }
  bool ReadRMSMap() { return true; }
  bool ReadTECRow(std::vector<std::int32_t>& row);
  bool CheckForComment(Line& line);
  bool TakeLine(Line& line);
  bool TakeLabelled(Line& line, const char* label, bool skipComments);
  bool ReadEpochLine(const Line& line, mjd::time& time);
  bool GridCount(const Line& line, double first, double last, double step, std::int32_t& count);
  bool Fail(const Line& line, const std::string& reason);
  bool Fail(const std::string& reason);
  bool NotifyListenersOnHeader(_IONEXHeader& header);
  bool NotifyListenersOnEpoche(_Epoche& epoch);
  bool NotifyListenersOnFileFinished();

  std::vector<IIONEXNotificationComplete*> listeners_;
  CFileReadBuffer file_;
  std::uint32_t fileSize_ = 0;
  std::uint32_t position_ = 0;
  std::int32_t mapCount_ = -1;
  std::int32_t latitudeCount_ = -1;
  std::int32_t longitudeCount_ = -1;
  std::size_t lineNumber_ = 0;
  CString path_;
  CString error_;
  std::string_view text_;
};
