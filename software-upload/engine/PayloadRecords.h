#pragma once
// The record format of a C program's payload, read from an open upload file: one record per
// transfer block (0xE5 pairs are skipped, 0xE2 records carry a record header, any other first
// byte is the length of plain data).

#include "maker/loadix107/Records.h"

#include <cstddef>
#include <cstdio>

namespace upload {

enum class RecordRead { Record, Skipped, EndedEarly };

// Reads the next record into block (count set); headerBytes: the record-header bytes at the
// start of the data; dataBytes: what counts toward the payload size. EndedEarly when the
// file ends inside a record or before one.
RecordRead readCProgramRecord(std::FILE* file, loadix107::LDR_BUFFER& block, short& headerBytes,
                              std::size_t& dataBytes);

}  // namespace upload
