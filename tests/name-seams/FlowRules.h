#pragma once
// The house rules of names read over a file's flow rather than line by line: a value followed
// from where it is made to where it is used, through the variables it is kept in and across
// line breaks.
// - `disk-name-resolved`: a name's GBK text from platform/text's gbkFromDiskName (which names
//   no file: a UTF-8 name and its twin in GBK bytes read alike) handed to a resolver of GBK
//   text (fileFromGbkText, pathOfGbkText, nativeFromAnsi, nativeFromAnsiName), also through a
//   variable, a range-for over a list holding it or a function that returns it: the text may
//   lead to the twin. The text that leads back to the file is platform/fs AnsiPath.h
//   ansiFromNative / ansiNameFromNative.
// - `private-resolver`: platform/fs's private resolver of GBK text (AnsiPathResolve.h:
//   nativeFromAnsi, nativeFromAnsiName) named or its header included (also by a macro that
//   holds its name) outside platform/fs, in a
//   call, an address or a using-declaration, however the lines break: GBK text becomes a file
//   through FileFromText.h, a file's text comes from AnsiPath.h's codec.
// - `path-from-text` (its flow part): a widget's text kept in a variable and handed to a file
//   call (QFile, QFileInfo, QDir, fopen, a stream, a std::filesystem::path), and the program's
//   path from applicationFilePath() or a URL's path() written over several lines.

#include "tests/name-seams/NameSeamRules.h"

#include <string_view>
#include <vector>

namespace nameseams {

// The findings of these rules in a file's words (comments and literals blanked, lines kept).
std::vector<Finding> flowFindingsOf(std::string_view file, std::string_view words, std::string_view source);

}  // namespace nameseams
