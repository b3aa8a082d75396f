/*
 * Implements the test stream object. Save, Load and CopyData hand off to the base's record
 * helpers, and DescribeFields names m_nStringId as its one field. The port dialogue shows that
 * string-table text with OK and Cancel, and on Cancel keeps the text as the abort reason.
 */
#include "support/StrObStringTableMessage.h"

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringTable.h>
#include <kvxspooldata/spooldata/Record.h>

// Registers the class for serialization with schema 1.
IMPLEMENT_SERIAL(CStrObStringTableMessage, CStrObString, 1)

void CStrObStringTableMessage::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nStringId", m_nStringId);
}

void CStrObStringTableMessage::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObStringTableMessage::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObStringTableMessage::Load", __LINE__);
}

void CStrObStringTableMessage::CopyData(const CStrOb& other) { CopyRecord(other); }

// OK returns 1 and the job goes on. Any other answer stores the text for GetAbortReason and
// returns 0.
int CStrObStringTableMessage::DoPortCommunication(IPort*, CAbortable*) {
  const CStringW text = kvx::LoadString(m_nStringId);
  if (kvx::MessageBoxW(text, kvx::Identity().ApplicationName(), kvx::MB_OKCANCEL | kvx::MB_ICONWARNING) ==
      kvx::IDOK) {
    return 1;
  }
  m_strAbortReason = text;
  return 0;
}

void CStrObStringTableMessage::GenRawData() { RawData() = kRawData; }
