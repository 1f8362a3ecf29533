/*
 * Cuts a payload into transfer blocks, one per call, from the file's current position; the outputs
 * are reset first and the block's count is set last, so a skipped pair or an early end leaves a
 * count of 0.
 */
#include "software-upload/engine/PayloadRecords.h"

#include <cstring>

namespace upload {

namespace {

bool readBytes(std::FILE* file, void* out, std::size_t count) {
  return count == 0 || std::fread(out, 1, count, file) == count;
}

}  // namespace

RecordRead readCProgramRecord(std::FILE* file, loadix107::LDR_BUFFER& block, short& headerBytes,
                              std::size_t& dataBytes) {
  block = loadix107::LDR_BUFFER{};
  headerBytes = 0;
  dataBytes = 0;
  unsigned char first = 0;
  if (!readBytes(file, &first, 1)) return RecordRead::EndedEarly;
  if (first == 0xE5) {
    unsigned char skipped = 0;
    return readBytes(file, &skipped, 1) ? RecordRead::Skipped : RecordRead::EndedEarly;
  }
  std::size_t length = first;
  if (first == 0xE2) {
    unsigned char head[3] = {};
    if (!readBytes(file, head, 3)) return RecordRead::EndedEarly;
    // The third byte after 0xE2 tells how many more header bytes follow: 0x82 gives 2, so
    // headerBytes becomes 4 + 2 = 6, while a value outside 0x81 to 0x84 gives 0.
    const std::size_t further = head[2] >= 0x81 && head[2] <= 0x84 ? head[2] - 0x80u : 0u;
    block.data[0] = static_cast<char>(0xE2);
    std::memcpy(block.data + 1, head, 3);
    if (!readBytes(file, block.data + 4, further)) return RecordRead::EndedEarly;
    unsigned char droppedAndLength[2] = {};
    if (!readBytes(file, droppedAndLength, 2)) return RecordRead::EndedEarly;
    headerBytes = static_cast<short>(4 + further);
    // The byte before the length is read past: it is neither put in the block nor counted.
    length = droppedAndLength[1];
  }
  // At most 8 record-header bytes and 255 data bytes: always within the block.
  if (!readBytes(file, block.data + headerBytes, length)) return RecordRead::EndedEarly;
  block.count = static_cast<unsigned short>(static_cast<std::size_t>(headerBytes) + length);
  dataBytes = length;
  return RecordRead::Record;
}

}  // namespace upload
