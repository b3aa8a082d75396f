// Defaults of the HP records for fields that a stored version lacks.
#pragma once

#include <kvxspooldata/spooldata/Record.h>
#include <kvxspooldata/spooldata/StrOb.h>

namespace kvx::hp {

// Gives every field that layout version storedVersion lacks the value of a
// new New object (for the HP records: checks off, texts empty, numbers 0),
// not what the object held before it was loaded.
template <class New>
void ResetFieldsNewerThan(CStrOb& object, int storedVersion) {
  New fresh;
  for (const FieldValue& field : DumpFields(fresh)) {
    if (field.since > storedVersion) SetField(object, field.name, field, nullptr);
  }
}

}  // namespace kvx::hp
