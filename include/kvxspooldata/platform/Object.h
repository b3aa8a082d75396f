// Run-time class information: every concrete stream-object class registers
// its name and a creation function, and the reader of a spool file re-creates
// an object from the class name stored in the file.
//
// Registration happens twice over, on purpose: each class's CRuntimeClass
// object adds itself to the registry when it is constructed (before main),
// and the library's list of classes (devices/StreamObjectClasses.inc)
// refers to every one of them, so that a static link cannot drop a class
// whose object file nothing else refers to.
#pragma once

#include <vector>

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  unsigned int m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* (*m_pfnGetBaseClass)();

  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const;

  // The registered class with exactly this name, or null.
  static CRuntimeClass* FromName(const char* className);
  static CRuntimeClass* FromName(const wchar_t* className);
  // All registered classes in order of registration.
  static std::vector<CRuntimeClass*> RegisteredClasses();
};

// Adds a class to the registry once (later calls with the same object do
// nothing). Called by the static registrars.
void AfxClassInit(CRuntimeClass* runtimeClass);

class CObject {
 public:
  virtual CRuntimeClass* GetRuntimeClass() const;
  virtual ~CObject() = default;
  bool IsKindOf(const CRuntimeClass* runtimeClass) const;
  static CRuntimeClass classCObject;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In the class body of an abstract class.
#define DECLARE_DYNAMIC(class_name)                    \
 public:                                               \
  static CRuntimeClass class##class_name;              \
  static CRuntimeClass* GetThisClass();                \
  static CRuntimeClass* _GetBaseClass();               \
  CRuntimeClass* GetRuntimeClass() const override;

// In the class body of a concrete, creatable class.
#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNAMIC(class_name)      \
  static CObject* CreateObject();

#define KVX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, create_fn)                                  \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class class_name)), 0, \
                                                 create_fn, &class_name::_GetBaseClass};                     \
  CRuntimeClass* class_name::GetThisClass() { return &class_name::class##class_name; }                      \
  CRuntimeClass* class_name::_GetBaseClass() { return RUNTIME_CLASS(base_class_name); }                     \
  CRuntimeClass* class_name::GetRuntimeClass() const { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  KVX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, nullptr)

// Defines the run-time class and registers it before main runs. The free
// function KvxRuntimeClass_<name> is what the list of all classes refers to.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                           \
  CObject* class_name::CreateObject() { return new class_name; }                         \
  KVX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, &class_name::CreateObject)    \
  CRuntimeClass* KvxRuntimeClass_##class_name() { return &class_name::class##class_name; } \
  namespace {                                                                            \
  [[maybe_unused]] const bool kvxRegistered##class_name =                                \
      (AfxClassInit(&class_name::class##class_name), true);                              \
  }
