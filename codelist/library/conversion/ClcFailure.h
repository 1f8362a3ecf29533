#pragma once
// Why a conversion failed, kept for ClcTakeFailureReason: every failing path of the
// converter notes one reason that names the file concerned and, where the system gave one,
// its reason ("cannot write /d/a.ivr.ERR: Read-only file system").

#include <cstddef>
#include <string>

namespace clc::detail {

// Keeps reason for ClcTakeFailureReason; returns false, the failure.
bool noteFailure(std::string reason);
// Keeps reason and returns result, the failure's number.
int failWith(int result, std::string reason);

// "cannot <verb> <file>: <why>".
std::string cannot(const char* verb, const std::string& file, const std::string& why);
// "<what> is longer than <limit> bytes".
std::string tooLong(const std::string& what, std::size_t limit);

// Why the code-list database manager failed on file with status: the system's error when
// it gave one (taken from it), else what the status means.
std::string databaseFailure(const char* verb, const std::string& file, short status);

// Why the interchange library failed on file with status.
std::string interchangeFailure(const char* verb, const std::string& file, short status);

}  // namespace clc::detail
