// Level data files (.mdt) read by path as Quenta opens them; every route is then picked (its
// rows shown, its order recognised) and computed in each of the three orders, as the
// report command would.

#include "fuzz/FuzzWorkspace.h"
#include "levelling-report/core/LevelFile.h"
#include "levelling-report/core/Levelling.h"
#include "levelling-report/core/RoutePick.h"
#include "levelling-report/core/SplitFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.mdt", data, size);
  const quenta::LevelFileResult read = quenta::readLevelFile(path);
  if (!read.ok) return 0;
  std::vector<std::string> fields;
  for (const quenta::Route& route : read.routes) {
    for (const std::string& line : route.lines) {
      quenta::SplitFields(line, fields, ' ');
      fuzz::require(fields.size() == 7, "a route holds seven-field records only");
    }
    const quenta::RoutePick pick = quenta::pickRoute(route.lines);
    fuzz::require(pick.rows.size() == route.lines.size(), "a picked route shows one row per record");
    for (const int order : {quenta::kSecondOrder, quenta::kThirdOrder, quenta::kFourthOrder}) {
      const quenta::Levelling levelling = quenta::computeLevelling(pick.rows, order);
      fuzz::require(levelling.stations.size() * 4 <= pick.rows.size(), "a station takes four rows");
    }
  }
  return 0;
}
