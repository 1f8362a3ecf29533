#pragma once
// Paper sizes by the system's paper-size code, through QPageSize.

namespace nvx {

// Width and height in inches; FALSE (and both 0) for a code without an entry.
int paperSizeInInches(int code, double& width, double& height);

}  // namespace nvx
