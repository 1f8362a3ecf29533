#pragma once
// Why a packing step failed: the number CCompression puts into its event-log lines
// ("iError=%ld"); 0 is success.

namespace rinex {

enum PackingResult : long {
  kPackingDone = 0,
  kPackingCannotOpen = 1,     // the archive or a source cannot be opened or is damaged
  kPackingCannotRead = 2,     // reading an entry or a source failed
  kPackingCannotWrite = 3,    // a target file or the archive cannot be written
  kPackingUnsafeName = 4,     // an entry would land outside the target folder
  kPackingLink = 5,           // an entry is a symbolic link, or a link stands in its way
  kPackingNoName = 6,         // a gzip file gives no usable name to unpack to
  kPackingNothingToDo = 7,    // no file given, or no entry matched
  kPackingSameName = 8,       // two entries of an archive name the same file
};

}  // namespace rinex
