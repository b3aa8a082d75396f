// Fuzz target: one record of a registered stream-object class loaded from
// arbitrary bytes. The first input byte picks the class, the rest is the
// record after its class name (the layout version and the fields), read
// through a memory stream as the sequence reader would hand it over.
//
// A record that loads must then behave: its raw printer data (GenRawData
// through GetReadByteStream), its field dump and the device queries work, and
// saving it gives a record that loads back to the same saved bytes.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/ByteStream.h>
#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/StrOb.h>
#include <kvxspooldata/spooldata/StreamObjectClasses.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FuzzEnvironment.h"

namespace {

std::unique_ptr<CStrOb> Make(CRuntimeClass* runtimeClass) {
  return std::unique_ptr<CStrOb>(static_cast<CStrOb*>(runtimeClass->CreateObject()));
}

CStringA Saved(CStrOb& object) {
  CWriteStringStream out;
  object.Save(&out);
  return out.Data();
}

[[noreturn]] void Finding(const char* what, CRuntimeClass* runtimeClass) {
  std::fprintf(stderr, "%s: %s\n", runtimeClass->m_lpszClassName, what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kvx::fuzz::SetUpFuzzEnvironment();
  kvx::EnsureStreamObjectClassesLinked();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& classes = kvx::StreamObjectClasses();
  if (size == 0 || classes.empty()) return 0;
  CRuntimeClass* runtimeClass = classes[data[0] % classes.size()];
  std::unique_ptr<CStrOb> object = Make(runtimeClass);
  if (!object) Finding("CreateObject returned null", runtimeClass);

  CReadMemoryStream record(data + 1, size - 1);
  try {
    object->Load(&record);
  } catch (const CStringException&) {
    return 0;  // damaged record (a length past its end, a CStrObByteStream outside a spool file)
  } catch (const CStringW&) {
    return 0;  // a layout version newer than the class
  } catch (const CFileException&) {
    return 0;
  }

  object->NeedsPortCommunication();
  object->NeedsStatusCommunication();
  object->GetStatusMonitorDefaultID();
  CStringW text;
  int value = 0;
  object->NeedsUserMessage(text, value);
  CReadByteStream* raw = nullptr;
  object->GetReadByteStream(raw);
  if (raw) {
    std::vector<uint8_t> bytes(raw->GetSize());
    if (raw->ReadBytes(bytes.data(), static_cast<unsigned int>(bytes.size())) > bytes.size()) {
      Finding("raw data stream delivered more than its size", runtimeClass);
    }
  }
  kvx::DumpFields(*object);

  // What an object saves, it loads again unchanged.
  const CStringA saved = Saved(*object);
  CReadMemoryStream again(saved);
  CStringA className;
  CStrOb::ReadString(&again, className);
  if (className != runtimeClass->m_lpszClassName) Finding("saved record does not start with the class name", runtimeClass);
  std::unique_ptr<CStrOb> copy = Make(runtimeClass);
  try {
    copy->Load(&again);
  } catch (...) {
    Finding("a saved record does not load", runtimeClass);
  }
  if (Saved(*copy) != saved) Finding("a saved record loads to a different object", runtimeClass);
  return 0;
}
