/*
 * Serves as the base for M-command printers. Subclasses add their own fields after
 * DescribeLeadingFields and supply a model through Model(). Load labels its record read with the
 * model's class name. GenRawData turns the object and model into text through MCommandText and
 * preProcess, and CopyData copies only the record.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiMCommand.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/mimaki/MimakiMCommands.h"

IMPLEMENT_DYNAMIC(CStrObMimakiMCommand, CStrObString)

void CStrObMimakiMCommand::DescribeLeadingFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nDirection", m_nDirection);
  visitor.Field("m_nQuality", m_nQuality);
  visitor.Field("m_strPassList", m_strPassList);
  visitor.Field("m_nColorMode", m_nColorMode);
  visitor.Field("m_nAutocut", m_nAutocut);
  visitor.Field("m_bSendAutocut", m_bSendAutocut);
  visitor.Field("m_nOverprint", m_nOverprint);
  visitor.Field("m_bSendOverprint", m_bSendOverprint);
  visitor.Field("m_nDryTimeScan", m_nDryTimeScan);
  visitor.Field("m_bSendDryTimeScan", m_bSendDryTimeScan);
  visitor.Field("m_nDryTimeEnd", m_nDryTimeEnd);
  visitor.Field("m_bSendDryTimeEnd", m_bSendDryTimeEnd);
}

void CStrObMimakiMCommand::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMimakiMCommand::Load(CReadByteStream* stream) {
  // The label is built from the model, so a className of X gives X::Load.
  const CStringW function = CStringW(Model().className) + L"::Load";
  LoadRecord(stream, function.GetString(), __LINE__);
}

// There is no m_nQcByte to carry over here, so the result of CopyRecord is not checked.
void CStrObMimakiMCommand::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMimakiMCommand::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMimakiMCommand::GenRawData() {
  RawData().Empty();
  // The text is rebuilt on every call, because this base keeps no generated flag.
  RawData() = preProcess(kvx::mimaki::MCommandText(*this, Model()));
}
