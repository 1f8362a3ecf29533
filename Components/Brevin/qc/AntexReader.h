#pragma once
// Reads an ANTEX antenna calibration file (versions 1.1 to 1.3) and hands the header and
// every receiver antenna to the registered listeners. Lines are told apart by the label
// that ends them, not by column; satellite antennas ("BLOCK ...") are read but not handed
// on. CR LF and LF files read alike.
//
// Error codes handed to OnError: 1 a line without a known label or too short for its
// fields, 3 an antenna started inside another, 4 a frequency block closed by the other
// kind of end label or holding a new start label, 6 a version outside 1.1 to 1.3 (reading
// goes on).

#include "Components/Brevin/qc/AntexTypes.h"
#include "Components/Brevin/qc/TextLineStream.h"

#include <memory>
#include <string>
#include <vector>

class CAntexReader {
 public:
  enum { kErrorFormat = 1, kErrorAntennaInAntenna = 3, kErrorFrequencyBlock = 4, kErrorVersion = 6 };

  CAntexReader();
  // A copy takes the listeners, labels and error code but no file: one stream never has
  // two owners.
  CAntexReader(const CAntexReader& other);
  CAntexReader& operator=(const CAntexReader& other);
  virtual ~CAntexReader();

  void AddListener(IAntexComplete* listener);
  // Text mode, regular files only; a file opened before is closed.
  bool OpenInputFile(const CString& path);
  bool CloseInputFile();
  bool Read();
  std::int32_t GetErrorCode() const { return errorCode_; }

 protected:
  char* ReadLine(char* buffer, int size);
  // Trims the line in place; the label that ends it, or null.
  const char* GetCodeFromLine(char* line, int length);

 private:
  bool ReadHeader(AntexHeader& header);
  bool ReadOneAntenna(std::uint32_t index, bool& delivered);
  bool ReadOneFreq(AntexData& antenna, eAntexSatelliteSystem system, std::uint32_t frequency, bool rms);
  bool ReadFromString(std::string& line, std::size_t width, std::string& field);
  int LabelOf(char* line);
  // The next line, trimmed, and its label; -1 at the end of the file or (code 1 reported)
  // for a line without a label.
  int NextLabelledLine(std::string& rest);
  void ReadValueRow(std::string& rest, std::size_t keepAtEnd, std::vector<double>& values);
  void OnError();
  void SetError(std::int32_t code);

  std::vector<IAntexComplete*> listeners_;
  std::vector<std::string> labels_;
  std::unique_ptr<qc::CTextLineStream> file_;
  std::int32_t errorCode_ = 0;
  std::vector<char> line_;
};
