// Point files as the coordinate editor opens them from its recent-file list: the content
// probe picks the reader (Ivra through the interchange library, or Tesk). Points read from
// an Ivra file export and import again with the same numbers, states and coordinates.

#include "coordinate-editor/points/MirelPointFile.h"
#include "fuzz/FuzzWorkspace.h"

#include <cstring>

namespace {

// No user-ASCII reader in this target: such files fail to open.
class NoAsciiHost : public mirel::PointFileHost {
 public:
  int openKind() override { return mirel::kKindNone; }
  std::optional<mirel::SaveAsChoice> runSaveAsDialog(const mirel::SaveAsRequest&) override { return {}; }
  bool importUserAscii(mirel::CMirelPointFile&, const std::string&) override { return false; }
  bool exportAscii(mirel::CMirelPointFile&, const std::string&) override { return false; }
  void begin() override {}
  void end() override {}
};

bool samePoint(const mirel::PointRecord& a, const mirel::PointRecord& b) {
  const bool position = mirel::hasPosition(a.state);
  const bool height = mirel::hasHeight(a.state);
  return mirel::fieldText(a.pointNumber) == mirel::fieldText(b.pointNumber) && a.state == b.state &&
         (!position || (a.y == b.y && a.x == b.x)) && (!height || a.h == b.h);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mirel::DetectContentKind(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string path = fuzz::writeInput("input.dat", data, size);
  NoAsciiHost host;
  mirel::CMirelPointFile file(&host);
  if (!file.Open(path) || file.m_nKind != mirel::kKindIvra) return 0;
  file.SetIvraExtra(false);
  const std::string again = fuzz::workFolder() + "/again.ivr";
  file.m_szFileName = again;
  if (!file.ExportIvra(again)) return 0;
  mirel::CMirelPointFile back(&host);
  fuzz::require(back.ImportIvra(again) != 0, "an exported Ivra file imports again");
  std::size_t kept = 0;
  for (const mirel::PointRecord& point : file.m_points) {
    if (mirel::fieldText(point.pointNumber).empty() || point.state < 1 || point.state > 3) continue;
    fuzz::require(kept < back.m_points.size() && samePoint(point, back.m_points[kept]),
                  "exported points import with their numbers, states and coordinates");
    ++kept;
  }
  fuzz::require(kept == back.m_points.size(), "only the exported points come back");
  return 0;
}
