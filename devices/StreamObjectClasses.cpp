// Refers to every stream-object class so that none is lost in a static link.
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#define KVX_STREAM_OBJECT_CLASS(name) CRuntimeClass* KvxRuntimeClass_##name();
#include "devices/StreamObjectClasses.inc"
#undef KVX_STREAM_OBJECT_CLASS

namespace kvx {

const std::vector<CRuntimeClass*>& StreamObjectClasses() {
  static const std::vector<CRuntimeClass*> classes = {
#define KVX_STREAM_OBJECT_CLASS(name) KvxRuntimeClass_##name(),
#include "devices/StreamObjectClasses.inc"
#undef KVX_STREAM_OBJECT_CLASS
  };
  return classes;
}

void EnsureStreamObjectClassesLinked() {
  static const bool registered = [] {
    for (CRuntimeClass* runtimeClass : StreamObjectClasses()) AfxClassInit(runtimeClass);
    return true;
  }();
  (void)registered;
}

}  // namespace kvx
