#pragma once
// The program's wait cursor as the point file's wait indicator, and for the view's long
// refills (mirel::WaitScope).

#include "coordinate-editor/points/WaitIndicator.h"

namespace mirel {

class WaitCursor : public WaitIndicator {
 public:
  void begin() override;
  void end() override;
  static WaitCursor& instance();
};

}  // namespace mirel
