/*
 * Hands out counted definitions that hold no coordinate system themselves: GetCoordSys looks up
 * the active one at each call, so it may return nullptr after a Clear.
 */
#include "maker/gx/Gmp.h"

#include "maker/gx/Cvt.h"

namespace GMP {
void RefCountC::Release() {
  if (--count_ == 0) delete this;
}

const CVT::TransformationSetC* CoordSysDefC::GetCoordSys() const { return CVT::ActiveCoordSysC::Get(); }

bool CoordSysDefC::SetGeoidFolder(const std::string& folder) {
  if (folder.size() > 259) return false;
  geoidFolder_ = folder;
  return true;
}

// The new object starts with a count of 1, which is the caller's to release.
CoordSysDefC* GetActiveCoordSysDef() {
  if (!CVT::ActiveCoordSysC::Get()) return nullptr;
  return new CoordSysDefC();
}

}  // namespace GMP
