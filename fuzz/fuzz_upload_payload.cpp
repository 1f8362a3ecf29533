// The payloads the application loader reads from an upload file: the header, then a C
// program's records one per block, and the firmware lines: a record never overruns its
// block, reading always ends (every record or line takes at least one byte), lines are never
// longer than asked for.

#include "fuzz/FuzzWorkspace.h"
#include "software-upload/engine/PayloadRecords.h"
#include "software-upload/engine/TextFileProbe.h"
#include "software-upload/engine/UploadHeaderReader.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("payload.bin", data, size);
  std::FILE* file = upload::openUploadFileForReading(path);
  fuzz::require(file != nullptr, "a regular file opens");
  upload::CUploadHeaderReader header;
  header.Read(file, path);
  std::fseek(file, header.common().headerLength, SEEK_SET);
  for (;;) {
    const long before = std::ftell(file);
    loadix107::LDR_BUFFER block;
    short headerBytes = 0;
    std::size_t dataBytes = 0;
    const upload::RecordRead read = upload::readCProgramRecord(file, block, headerBytes, dataBytes);
    if (read == upload::RecordRead::EndedEarly) break;
    fuzz::require(std::ftell(file) > before, "a record takes bytes");
    if (read == upload::RecordRead::Record) {
      fuzz::require(block.count <= sizeof block.data, "a record fits its block");
      fuzz::require(block.count == headerBytes + dataBytes, "the block holds header and data");
    }
  }
  std::fclose(file);

  upload::CTextFileProbe lines;
  fuzz::require(lines.Open(path), "a regular file opens as text");
  lines.Seek(header.common().headerLength);
  std::string line;
  std::size_t total = 0;
  while (lines.NextLine(line, 516)) {
    fuzz::require(!line.empty() && line.size() <= 516, "a line holds 1 to 516 characters");
    total += line.size();
    fuzz::require(total <= size, "lines never give more than the file holds");
  }
  return 0;
}
