#include <kvxspooldata/devices/mimaki/StrObMimakiJV22.h>

#include "devices/mimaki/MimakiMCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiJV22, CStrObMimakiMCommand, 1)

void CStrObMimakiJV22::DescribeFields(kvx::RecordVisitor& visitor) {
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
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection);
  visitor.Field("m_bSendFeedCorrection", m_bSendFeedCorrection);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_bVariableDot", m_bVariableDot);
}

const kvx::mimaki::MCommandModel& CStrObMimakiJV22::Model() const { return kvx::mimaki::kJV22Model; }
