/*
 * Lists the JV4 record fields after the shared leading ones and binds the JV4 model. The M-command
 * base uses that model for its load label and its command text.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiJV4.h>

#include "devices/mimaki/MimakiMCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiJV4, CStrObMimakiMCommand, 1)

void CStrObMimakiJV4::DescribeFields(kvx::RecordVisitor& visitor) {
  DescribeLeadingFields(visitor);
  // The order here is the stored order, so inserting or moving a field changes the record layout
  // that existing data was written with.
  visitor.Field("m_nMyValue", m_nMyValue);
  visitor.Field("m_bSendMy", m_bSendMy);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection);
  visitor.Field("m_bSendFeedCorrection", m_bSendFeedCorrection);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_bVariableDot", m_bVariableDot);
  visitor.Field("m_nEjectMode", m_nEjectMode);
}

const kvx::mimaki::MCommandModel& CStrObMimakiJV4::Model() const { return kvx::mimaki::kJV4Model; }
