#pragma once
// InstrumentFamily: which instrument a file is made for or which one is attached.

namespace upload {

enum InstrumentFamily : short {
  kOstraE = 0,
  kOstraF = 1,
  kOstraBD = 2,
  kVint600800 = 3,
  kRemvoF = 4,
  kLevra = 5,
  kNoFamily = 100,  // none or unsupported; also a descriptor whose header was never read
};

}  // namespace upload
