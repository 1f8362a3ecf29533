// Tesk point files (8- and 16-character words), read by path as the coordinate editor opens
// them; the points read are then formatted in both word widths as a save would.

#include "coordinate-editor/points/TeskReader.h"
#include "coordinate-editor/points/TeskWriter.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("input.tesk", data, size);
  mirel::PointFileContents file;
  mirel::TeskReader reader(file);
  if (!reader.ReadTeskFile(path)) return 0;
  mirel::TeskWriter writer(file);
  for (const std::size_t width : {8u, 16u}) writer.formatFile(width);
  return 0;
}
