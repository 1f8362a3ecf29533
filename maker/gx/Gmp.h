#pragma once
// The geometry library's active coordinate-system definition: a counted reference the
// caller releases, empty when no coordinate system is active.

#include <string>

namespace CVT {
class TransformationSetC;
}

namespace GMP {

class RefCountC {
 public:
  void AddRef() { ++count_; }
  // Deletes the object with its last reference.
  void Release();

 protected:
  virtual ~RefCountC() = default;

 private:
  int count_ = 1;
};

class CoordSysDefC : public RefCountC {
 public:
  virtual const CVT::TransformationSetC* GetCoordSys() const;
  // The folder of the geoid files (with its last separator); false, and nothing kept, for
  // a folder longer than 259 characters.
  virtual bool SetGeoidFolder(const std::string& folder);
  const std::string& GeoidFolder() const { return geoidFolder_; }

 private:
  std::string geoidFolder_;
};

// nullptr when no coordinate system is active; otherwise a new reference.
CoordSysDefC* GetActiveCoordSysDef();

}  // namespace GMP
