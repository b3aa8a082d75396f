/*
 * A record-backed object that saves and copies through its record and generates empty raw data.
 * After a load it sets each field added after the stored version to the value a newly created
 * object of the same runtime class has.
 */
#include <kvxspooldata/devices/hp/StrObHPStatusCheck.h>

#include <kvxspooldata/spooldata/Record.h>

#include <memory>

IMPLEMENT_DYNAMIC(CStrObHPStatusCheck, CStrObString)

void CStrObHPStatusCheck::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObHPStatusCheck::CopyData(const CStrOb& other) { CopyRecord(other); }

void CStrObHPStatusCheck::GenRawData() { RawData().Empty(); }

void CStrObHPStatusCheck::AfterLoad(int storedVersion) {
  std::unique_ptr<CObject> fresh(GetRuntimeClass()->CreateObject());
  auto* defaults = dynamic_cast<CStrOb*>(fresh.get());
  if (defaults == nullptr) return;
  for (const kvx::FieldValue& field : kvx::DumpFields(*defaults)) {
    if (field.since > storedVersion) kvx::SetField(*this, field.name, field, nullptr);
  }
}
