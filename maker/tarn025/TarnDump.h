#pragma once
// A readable listing of a code-list database file (.crf or .ref): every code list with its
// layers, codes, short cuts and attributes in stored order. tools/tarn-dump prints it;
// tests compare it with goldens.

#include <string>

namespace tarn {

// False (with a reason in out) when the file is no code-list database or is damaged.
bool dumpFile(const std::string& nativePath, std::string& out);

}  // namespace tarn
