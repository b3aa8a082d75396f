#include <kvxspooldata/devices/mimaki/StrObMimakiMCommand.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/mimaki/MimakiMCommands.h"

IMPLEMENT_DYNAMIC(CStrObMimakiMCommand, CStrObString)

void CStrObMimakiMCommand::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiMCommand::Load(CReadByteStream* stream) {
  const CStringW function = CStringW(Model().className) + L"::Load";
  LoadRecord(stream, function.GetString(), __LINE__);
}

void CStrObMimakiMCommand::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiMCommand::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiMCommand::GenRawData() {
  RawData().Empty();
  RawData() = preProcess(kvx::mimaki::MCommandText(*this, Model()));
}
