#pragma once
// The view-notification part every extended dialog, page and sheet carries as a second
// base. The suite's programs call none of its operations and override none of them.

class CUavClient {
 public:
  virtual ~CUavClient() = default;
};
