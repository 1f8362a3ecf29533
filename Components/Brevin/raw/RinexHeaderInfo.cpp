/*
 * Finds an observation file by name pattern and keeps a copy of its header, from which the
 * approximate position is read. ReadSourceFile drives the reader, OnFileHeader stores the header
 * it is handed, and GetCoordinates answers from that copy, so ReadSourceFile has to come first.
 */
#include "Components/Brevin/raw/RinexHeaderInfo.h"

#include "Components/Basics/FileHelper.h"

#include <vector>

CRinexHeaderInfo::CRinexHeaderInfo() { reader_.Notifications(this); }

int CRinexHeaderInfo::GetFirstObsFile(const CString& folder, const CString& prefix, CString& name) {
  name.clear();
  if (folder.empty()) return 0;
  std::vector<CString> names;
  if (!CFileHelper::FindFiles(folder, prefix + "*.*o", &names) || names.empty()) return 0;
  name = names.front();
  return 1;
}

void CRinexHeaderInfo::ReadSourceFile(const CString& path) {
  header_.reset();
  reader_.Open(path);
  reader_.Read(1);
  reader_.Scan(1, 0);
  reader_.ReleaseContents();
}

int CRinexHeaderInfo::OnFileHeader(RinexRaw::_CURRENCYTABLE* table, unsigned long& flag) {
  flag = 1;
  if (!table || !table->hasHeader || table->header.kind != RinexRaw::kObservation) return 0;
  // A copy of its own, so the header outlives the reader's contents that ReadSourceFile releases.
  header_ = std::make_unique<RinexRaw::_FILEHEADER>(table->header);
  return 9;
}

// Without an observation header x, y and z keep the caller's values.
int CRinexHeaderInfo::GetCoordinates(double& x, double& y, double& z) const {
  if (!header_) return 0;
  const auto* observation = std::get_if<RinexRaw::_OBSERVATION_HEADER>(&header_->record);
  if (!observation) return 0;
  x = observation->approxX;
  y = observation->approxY;
  z = observation->approxZ;
  return 1;
}
