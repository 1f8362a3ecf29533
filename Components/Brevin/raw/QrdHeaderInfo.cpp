/*
 * Finds a raw receiver file in a folder, scans it and reports where its first track lies. Two
 * parallel classes do this, one per record generation, and share the file search and the position
 * lookup. ReadSourceFile has to run before GetCoordinates, because the position comes from the
 * tracks that the scan leaves in the reader.
 */
#include "Components/Brevin/raw/QrdHeaderInfo.h"

#include "Components/Basics/FileHelper.h"

#include <vector>

namespace {

// Bit of a scan finding no file has: the scan reads the whole file and collects all tracks.
constexpr unsigned long kScanEverything = 0x010;

// Clears name first, so an earlier result never survives a failed search.
int firstFile(const CString& folder, const CString& mask, CString& name) {
  name.clear();
  if (folder.empty()) return 0;
  std::vector<CString> names;
  if (!CFileHelper::FindFiles(folder, mask, &names) || names.empty()) return 0;
  name = names.front();
  return 1;
}

int firstTrackPosition(CQrdTracks& tracks, double& latitude, double& longitude, double& height) {
  if (tracks.GetCount() == 0) return 0;
  const CQrdTrack::PointData& point = tracks.GetAt(0).point;
  latitude = point.latitude;
  longitude = point.longitude;
  height = point.height;
  return 1;
}

}  // namespace

int CQrdHeaderInfo::GetFirstFile(const CString& folder, const CString& prefix, CString& name) {
  return firstFile(folder, prefix + "*.o*", name);
}

// The scan flags have to be set before Scan starts. A failed scan is not reported here.
void CQrdHeaderInfo::ReadSourceFile(const CString& path) {
  reader_.SetScanInfo(kScanEverything);
  reader_.Scan(path.c_str());
}

int CQrdHeaderInfo::GetCoordinates(double& latitude, double& longitude, double& height) {
  return firstTrackPosition(reader_.GetQrdTracks(), latitude, longitude, height);
}

int CQrd4HeaderInfo::GetFirstFile(const CString& folder, const CString& prefix, CString& name) {
  return firstFile(folder, prefix + "*.m*", name);
}

void CQrd4HeaderInfo::ReadSourceFile(const CString& path) {
  reader_.SetScanInfo(kScanEverything);
  reader_.Scan(path.c_str());
}

int CQrd4HeaderInfo::GetCoordinates(double& latitude, double& longitude, double& height) {
  return firstTrackPosition(reader_.GetQrdTracks(), latitude, longitude, height);
}
