// The splitter view's "ColSize" / "RowSize" values of Nvx220.INI, which users edit by hand:
// the first byte is the number of cells (0..16), the rest the value. Every cell reads as a
// size of at least 0, a list written as read reads back the same, and the sizes laid out
// as initial widths, heights and an axis stay within the window.

#include "Nvx/Dll/views/NvxSplitterLayout.h"
#include "fuzz/FuzzWorkspace.h"

#include <numeric>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const UINT count = data[0] % (NVX_SPLITTER_MAX_CELLS + 1);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<int> sizes = NvxSplitterParseSizes(text, count);
  fuzz::require(sizes.size() == count, "one size per cell");
  for (int value : sizes) fuzz::require(value >= 0, "sizes are never negative");
  fuzz::require(NvxSplitterParseSizes(NvxSplitterFormatSizes(sizes), count) == sizes, "a list written reads back");
  if (count == 0) return 0;

  std::vector<NvxSplitterSizePair> pairs;
  for (UINT cell = 0; cell < count; ++cell) NvxSplitterStoreSize(pairs, cell, sizes[cell]);
  const int extent = 1 + static_cast<int>(size % 4000);
  for (const std::vector<int>& ideals : {NvxSplitterInitialColWidths(pairs, std::vector<int>(count), extent, 7),
                                         NvxSplitterInitialRowHeights(pairs, std::vector<int>(count), extent, 7, 2)}) {
    std::vector<NvxSplitterCell> cells;
    for (int ideal : ideals) {
      fuzz::require(ideal >= 0, "ideal sizes are never negative");
      cells.push_back({ideal, 0, 0});
    }
    NvxSplitterLayoutAxis(cells, extent, 7);
    long used = 0;
    for (const NvxSplitterCell& cell : cells) {
      fuzz::require(cell.current >= 0, "laid-out sizes are never negative");
      used += cell.current;
    }
    fuzz::require(used <= extent, "the cells fit the window");
  }
  return 0;
}
