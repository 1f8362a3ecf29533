/*
 * Keeps the list of class records that static registration objects fill, and answers type
 * questions by comparing record addresses along the base chain. Creation by name finds the record
 * first, then runs its factory, and gives null when either is missing.
 */
#include "platform/ui/winapi/RuntimeClass.h"

#include <mutex>

namespace {

struct ClassList {
  std::mutex lock;
  std::vector<const CRuntimeClass*> records;
};

ClassList& classList() {
  // Built on first use, so registrations in other source files may run before this file's own
  // statics exist.
  static ClassList list;
  return list;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  if (!base) return false;
  // The walk starts at the record itself, so a class counts as derived from itself.
  for (const CRuntimeClass* at = this; at; at = at->m_pBaseClass)
    if (at == base) return true;
  return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) {
  // CObject's record is defined above without a registration object, so it is matched here and is
  // not in All().
  if (className == CObject::classCObject.m_lpszClassName) return &CObject::classCObject;
  ClassList& list = classList();
  std::lock_guard<std::mutex> guard(list.lock);
  for (const CRuntimeClass* record : list.records)
    if (className == record->m_lpszClassName) return record;
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(std::string_view className) {
  const CRuntimeClass* record = FromName(className);
  return record ? record->CreateObject() : nullptr;
}

const std::vector<const CRuntimeClass*>& CRuntimeClass::All() { return classList().records; }

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* record) {
  ClassList& list = classList();
  std::lock_guard<std::mutex> guard(list.lock);
  list.records.push_back(record);
}
