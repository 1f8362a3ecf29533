#pragma once
// Read access to a resource of a caller-defined type kept in a module. The bytes belong to
// the module and carry no terminating zero; copies refer to the same bytes.

#include "Components/Basics/ModuleInstance.h"

class CCustomResource {
 public:
  CCustomResource() = default;
  CCustomResource(const CCustomResource&) = default;
  CCustomResource& operator=(const CCustomResource&) = default;
  ~CCustomResource() { Close(); }

  // The resource of id (its low 16 bits) and typeName (case ignored); 1 when found.
  int Open(HINSTANCE module, unsigned long id, const char* typeName);
  void* GetData() const { return const_cast<unsigned char*>(data_); }
  unsigned long GetDataSize() const { return size_; }
  void Close();

 private:
  const ModuleResource* resource_ = nullptr;
  const unsigned char* data_ = nullptr;
  unsigned long size_ = 0;
};
