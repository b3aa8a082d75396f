// The run-time class registry: the classes that can be re-created from the
// class name stored in a spool file.
//
// Classes register themselves from static initialisers, in whatever order the
// linker arranges the object files, so the registry is a function-local
// static: it exists as soon as the first registration asks for it. It is
// filled while the library loads and only read afterwards; the mutex makes
// late registrations (a plug-in, a test) safe all the same.
#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/Object.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

struct ClassRegistry {
  std::mutex mutex;
  std::vector<CRuntimeClass*> classes;  // in order of registration
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  if (!base) return false;
  for (const CRuntimeClass* current = this; current;) {
    if (current == base) return true;
    current = current->m_pfnGetBaseClass ? current->m_pfnGetBaseClass() : nullptr;
  }
  return false;
}

void AfxClassInit(CRuntimeClass* runtimeClass) {
  if (!runtimeClass) return;
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  if (std::find(registry.classes.begin(), registry.classes.end(), runtimeClass) == registry.classes.end()) {
    registry.classes.push_back(runtimeClass);
  }
}

CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  if (!className) return nullptr;
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (CRuntimeClass* runtimeClass : registry.classes) {
    if (runtimeClass->m_lpszClassName && std::strcmp(runtimeClass->m_lpszClassName, className) == 0) {
      return runtimeClass;
    }
  }
  return nullptr;
}

CRuntimeClass* CRuntimeClass::FromName(const wchar_t* className) {
  if (!className) return nullptr;
  return FromName(kvx::WideToUtf8(className).c_str());
}

std::vector<CRuntimeClass*> CRuntimeClass::RegisteredClasses() {
  ClassRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  return registry.classes;
}
