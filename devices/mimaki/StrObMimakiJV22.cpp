/*
 * Lists the JV22 record fields after the shared leading ones and binds the JV22 model. The
 * M-command base uses that model for its load label and its command text.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiJV22.h>

#include "devices/mimaki/MimakiMCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiJV22, CStrObMimakiMCommand, 1)

void CStrObMimakiJV22::DescribeFields(kvx::RecordVisitor& visitor) {
  // This must come first, because the shared fields open the record and the JV22 fields follow in
  // this order.
  DescribeLeadingFields(visitor);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection);
  visitor.Field("m_bSendFeedCorrection", m_bSendFeedCorrection);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_bVariableDot", m_bVariableDot);
}

const kvx::mimaki::MCommandModel& CStrObMimakiJV22::Model() const { return kvx::mimaki::kJV22Model; }
