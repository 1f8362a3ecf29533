#pragma once
// Reads a differential code bias (DCB) solution file: the system word and date of its
// first line, and the bias and RMS of every GPS satellite of its table, handed once to
// every registered listener after a successful scan.

#include "Components/Basics/FileReadBuffer.h"
#include "Components/Brevin/qc/DcbDataContainer.h"

#include <cstdint>
#include <utility>
#include <vector>

// Registered with each listener; the reader keeps it and does not consult it.
enum enumDCBType : std::int32_t { eDCBTypeUnknown = 0, eDCBTypeP1C1 = 1, eDCBTypeP1P2 = 2 };

class IDCBNotifications {
 public:
  IDCBNotifications() = default;
  IDCBNotifications(const IDCBNotifications&) = default;
  IDCBNotifications& operator=(const IDCBNotifications&) = default;
  virtual ~IDCBNotifications() = default;
  // Kept for the slot order; the reader never calls it.
  virtual bool OnReserved() { return true; }
  virtual bool OnDcbData(CDcbDataContainer& data) = 0;
};

class CDCBRead {
 public:
  // A solution file holds a few hundred lines: larger files are refused.
  static constexpr unsigned long kMaxFileSize = 16ul * 1024 * 1024;

  CDCBRead() = default;
  // A copy takes the registrations and the size but no file: one mapping never has two
  // owners.
  CDCBRead(const CDCBRead& other);
  CDCBRead& operator=(const CDCBRead& other);
  virtual ~CDCBRead();

  // A regular, non-empty file of at most kMaxFileSize bytes.
  virtual bool Open(const char* path);
  bool Close();
  virtual bool RegisterNotificationListener(IDCBNotifications* listener, enumDCBType type);
  virtual bool Scan();

 private:
  void NotifyListeners(CDcbDataContainer& data);

  std::vector<std::pair<IDCBNotifications*, enumDCBType>> listeners_;
  CFileReadBuffer file_;
  std::uint32_t fileSize_ = 0;
};
