/*
 * Gives a new JV3 its default quality, pass list and overprint. It lists the JV3 record fields
 * after the shared leading ones and binds the JV3 model for M-command output.
 */
#include <kvxspooldata/devices/mimaki/StrObMimakiJV3.h>

#include "devices/mimaki/MimakiMCommands.h"

IMPLEMENT_SERIAL(CStrObMimakiJV3, CStrObMimakiMCommand, 1)

CStrObMimakiJV3::CStrObMimakiJV3() {
  // These are defaults for a new object only. m_nQuality, m_strPassList and m_nOverprint are
  // leading fields, so a loaded record overwrites them.
  m_nQuality = 1;
  m_strPassList = L"2,4,8";
  m_nOverprint = 1;
}

void CStrObMimakiJV3::DescribeFields(kvx::RecordVisitor& visitor) {
  // The shared fields go first, so the JV3 fields follow them in the stored order.
  DescribeLeadingFields(visitor);
  visitor.Field("m_nFeedCorrection", m_nFeedCorrection);
  visitor.Field("m_bSendFeedCorrection", m_bSendFeedCorrection);
  visitor.Field("m_bUseHeaterGlobal", m_bUseHeaterGlobal);
  visitor.Field("m_bUsePreHeater", m_bUsePreHeater);
  visitor.Field("m_bUsePrintHeater", m_bUsePrintHeater);
  visitor.Field("m_nPreHeaterTemp", m_nPreHeaterTemp);
  visitor.Field("m_nPrintHeaterTemp", m_nPrintHeaterTemp);
  visitor.Field("m_nResolutionRow", m_nResolutionRow);
  visitor.Field("m_nResolution1", m_nResolution1);
  visitor.Field("m_nResolution2", m_nResolution2);
  visitor.Field("m_bVariableDot", m_bVariableDot);
  visitor.Field("m_nEjectMode", m_nEjectMode);
}

const kvx::mimaki::MCommandModel& CStrObMimakiJV3::Model() const { return kvx::mimaki::kJV3Model; }
