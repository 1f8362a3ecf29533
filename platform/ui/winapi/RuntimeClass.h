#pragma once
// The framework's run-time type information: every class derived from CObject that
// declares it has one CRuntimeClass record (name, size, base, factory). IsKindOf walks the
// bases; a dynamically creatable class can be made from its record or from its name.
//
//   class CFoo : public CObject { DECLARE_DYNCREATE(CFoo) ... };
//   IMPLEMENT_DYNCREATE(CFoo, CObject)           // in the source file

#include <string_view>
#include <vector>

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();  // null: not dynamically creatable
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, null when the class cannot be created.
  CObject* CreateObject() const;
  bool IsDerivedFrom(const CRuntimeClass* base) const;

  // The record of a class by name (case-sensitive, as registered), null when unknown.
  static const CRuntimeClass* FromName(std::string_view className);
  static CObject* CreateObject(std::string_view className);
  // Every registered record, in registration order.
  static const std::vector<const CRuntimeClass*>& All();
};

// Registers a record for FromName; used by the IMPLEMENT_ macros.
struct CRuntimeClassRegistration {
  explicit CRuntimeClassRegistration(const CRuntimeClass* record);
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* runtimeClass) const;

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                  \
 public:                                             \
  static const CRuntimeClass class##class_name;      \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define TERRAK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, factory)                                  \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                       factory, RUNTIME_CLASS(base_class_name)};            \
  static const CRuntimeClassRegistration terrakRegistration##class_name{RUNTIME_CLASS(class_name)};        \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  TERRAK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                       \
  CObject* class_name::CreateObject() { return new class_name; }              \
  TERRAK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
