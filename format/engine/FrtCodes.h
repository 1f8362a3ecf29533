#pragma once
// Numbers the format engine shares with its callers: the return codes every engine
// operation answers, the unit kinds and the value types. The message of return code n is
// string 1118 + n of the Dralo string table (CUtility::GetEngineMessage).

enum FrtCode : int {
  kFrtStopped = 0,            // the input interpreter stopped
  kFrtOk = 1,
  kFrtOutOfMemory = 2,        // also: the string list is full
  kFrtNotFound = 3,
  kFrtCannotOpen = 4,
  kFrtNotAttached = 6,        // a read state that belongs to no format
  kFrtInvalidName = 8,        // a file name the format's name (GBK) cannot hold
  kFrtOutOfRange = 11,        // unit kind, value type or writer kind
  kFrtWrongType = 12,         // the host delivered another type than the conversion asks for
  kFrtNullArgument = 13,
  kFrtHeaderMissing = 15,
  kFrtInvalidFile = 19,
  kFrtBeforeInstrument = 20,  // a body line before the instrument line
  kFrtCannotSave = 21,
  kFrtNoLetter = 23,          // the short form has no letter for a block type or application
  kFrtInputIncomplete = 24,
  kFrtDuplicate = 25,
  kFrtBufferOverflow = 26,
  kFrtNoMatch = 27,
  kFrtFileIncomplete = 28,    // required unit, scale or default lines are missing
  kFrtFileEmpty = 29,
  kFrtNoDefaultText = 100,
};

enum FrtUnitKind : int {
  kFrtNoUnit = 0,
  kFrtAngle = 1,        // letter W
  kFrtLength = 2,       // letter L
  kFrtTemperature = 3,  // letter T
  kFrtPressure = 4,     // letter P
};

enum FrtValueType : int {
  kFrtAnyType = 0,
  kFrtUInt16 = 1,
  kFrtInt16 = 2,
  kFrtUInt32 = 3,
  kFrtInt32 = 4,
  kFrtLong = 6,
  kFrtFloat = 8,        // delivered as a 64-bit double
  kFrtDouble = 9,
  kFrtLongDouble = 10,  // delivered as a 64-bit double
  kFrtString = 11,      // NUL-terminated text
  kFrtChar = 12,
};
