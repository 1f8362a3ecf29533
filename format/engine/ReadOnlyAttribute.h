#pragma once
// The read-only attribute of the profile file, on POSIX permissions: "read-only" is a file
// without any write bit. Only files the user owns are changed, and a change that fails is
// not an error: the writes that follow report their own failure. What decides whether the
// editor's own writes succeed is the owner's write bit, so that is the bit given back.

#include <string>

namespace format {

// Gives the owner write permission back when the file exists, is owned by the user and
// lacks it. True when the file is writable for its owner afterwards.
bool ClearReadOnly(const std::string& path);
// Removes every write bit of a file the user owns; time stamps stay as they are.
bool SetReadOnly(const std::string& path);

}  // namespace format
