/*
 * Stores Valuejet settings and builds their Mutoh prologue in GenRawData, opening with the
 * identification command for m_nModelCode. DescribeFields gives each field the version that added
 * it, and AfterLoad zeroes later fields for older records. For records of version 0 to 4,
 * AfterLoad also moves m_nInterlace up by one, so a stored weave index still names the same weave.
 */
#include <kvxspooldata/devices/mutoh/StrObMutohValuejet.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>

#include "devices/mutoh/MutohCommands.h"

#include <climits>

IMPLEMENT_SERIAL(CStrObMutohValuejet, CStrObString, 1)

namespace {

using kvx::mutoh::CommandBuilder;

// The identification command of each model code; any other code is "*ID250;".
struct ModelIdentification {
  int modelCode;
  const char* identification;
};
// Codes 9 and 10 share "*ID280;".
constexpr ModelIdentification kModels[] = {
    {3, "*ID251;"}, {7, "*ID252;"}, {9, "*ID280;"}, {10, "*ID280;"}, {11, "*ID270;"}, {12, "*ID260;"},
};
constexpr const char* kDefaultIdentification = "*ID250;";

// The first matching code wins, and an unknown code falls back to kDefaultIdentification.
const char* IdentificationOf(int modelCode) {
  for (const ModelIdentification& model : kModels) {
    if (model.modelCode == modelCode) return model.identification;
  }
  return kDefaultIdentification;
}

}  // namespace

void CStrObMutohValuejet::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nInterlace", m_nInterlace, 0);
  visitor.Field("m_bHeater1On", m_bHeater1On, 0);
  visitor.Field("m_bHeater2On", m_bHeater2On, 0);
  visitor.Field("m_bHeater3On", m_bHeater3On, 0);
  visitor.Field("m_nHeater1Temp", m_nHeater1Temp, 0);
  visitor.Field("m_nHeater2Temp", m_nHeater2Temp, 0);
  visitor.Field("m_nHeater3Temp", m_nHeater3Temp, 0);
  visitor.Field("m_bSendHeaterValues", m_bSendHeaterValues, 0);
  visitor.Field("m_nQuality", m_nQuality, 0);
  visitor.Field("m_nEFValue", m_nEFValue, 0);
  visitor.Field("m_nHeadMovement", m_nHeadMovement, 0);
  visitor.Field("m_bEF", m_bEF, 0);
  visitor.Field("m_bUseMoveHead", m_bUseMoveHead, 0);
  visitor.Field("m_dDryTime", m_dDryTime, 0);
  visitor.Field("m_nPrintCount", m_nPrintCount, 0);
  visitor.Field("m_nMediaNumber", m_nMediaNumber, 0);
  visitor.Field("m_bSendMedia", m_bSendMedia, 0);
  visitor.Field("m_nModelCode", m_nModelCode, 0);
  visitor.Field("m_nReserved", m_nReserved, 0);
  // Fields added in version 2. AfterLoad zeroes them for older records.
  visitor.Field("m_bAirHeaterOn", m_bAirHeaterOn, 2);
  visitor.Field("m_nAirHeaterTemp", m_nAirHeaterTemp, 2);
  visitor.Field("m_bAirHeaterAllowed", m_bAirHeaterAllowed, 2);
  visitor.Field("m_nListMode", m_nListMode, 3);
  visitor.Field("m_nISPosition", m_nISPosition, 3);
  visitor.Field("m_nDEPosition", m_nDEPosition, 3);
  visitor.Field("m_nPAValue", m_nPAValue, 4);
  visitor.Field("m_bPA", m_bPA, 4);
  visitor.Field("m_bSF", m_bSF, 6);
  visitor.Field("m_nSFMode", m_nSFMode, 6);
  visitor.Field("m_dSFValue", m_dSFValue, 6);
  visitor.Field("m_bPK", m_bPK, 6);
  visitor.Field("m_nPKCount", m_nPKCount, 6);
  visitor.Field("m_nPKValue", m_nPKValue, 6);
}

void CStrObMutohValuejet::AfterLoad(int storedVersion) {
  // Older records are defined to have 0 in every field added later, not
  // whatever the object held before.
  if (storedVersion < 2) m_bAirHeaterOn = m_nAirHeaterTemp = m_bAirHeaterAllowed = 0;
  if (storedVersion < 3) m_nListMode = m_nISPosition = m_nDEPosition = 0;
  if (storedVersion < 4) m_nPAValue = m_bPA = 0;
  // Version 6 added the SF and PK fields.
  if (storedVersion < 6) {
    m_bSF = m_nSFMode = 0;
    m_dSFValue = 0;
    m_bPK = m_nPKCount = m_nPKValue = 0;
  }
  // Version 5 put a weave at the front of the list.
  if (storedVersion >= 0 && storedVersion <= 4 && m_nInterlace < INT_MAX) ++m_nInterlace;
}

void CStrObMutohValuejet::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObMutohValuejet::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObMutohValuejet::Load", __LINE__);
}

void CStrObMutohValuejet::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObMutohValuejet::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObMutohValuejet::GenRawData() {
  RawData().Empty();
  CommandBuilder commands(IdentificationOf(m_nModelCode));

  if (m_bSendMedia) commands.Add("*MS%d;", m_nMediaNumber);
  // "*IP" is sent with an empty first parameter, then the interlace.
  commands.Add("*PQ%d;*IP,%d;", m_nQuality, m_nInterlace);
  // Dry time in fifths, truncated. For example, 2.3 gives 11.5, which is sent as 11.
  commands.Add("*PC%d,%lld;", m_nPrintCount, kvx::mutoh::WholeNumber(m_dDryTime * 5));
  if (m_bSendHeaterValues) {
    // A heater that is off is still sent, with 0. The order is FH heater 1, PH heater 2, DH heater
    // 3.
    commands.Add("*FH%d;*PH%d;*DH%d;", m_bHeater1On ? m_nHeater1Temp : 0, m_bHeater2On ? m_nHeater2Temp : 0,
                 m_bHeater3On ? m_nHeater3Temp : 0);
  }
  if (m_bEF) commands.Add("*EF%d;", m_nEFValue);
  if (m_bUseMoveHead) commands.Add("*SW%d;", m_nHeadMovement);
  // Sent only when the air heater is allowed and heater values are sent, with 0 when the air
  // heater is off.
  if (m_bAirHeaterAllowed && m_bSendHeaterValues) commands.Add("*AH%d;", m_bAirHeaterOn ? m_nAirHeaterTemp : 0);
  if (m_nListMode == 1) {
    // Positions are stored from 1, with 0 meaning none, and are sent from 0. For example, position
    // 3 sends "*IS2;".
    if (m_nISPosition > 0) commands.Add("*IS%d;", m_nISPosition - 1);
    if (m_nDEPosition > 0) commands.Add("*DE%d;", m_nDEPosition - 1);
  }
  if (m_bPA) commands.Add("*PA%d;", m_nPAValue);
  if (m_bSF && m_nSFMode > 0) {
    // Mode 1 sends 0.00. Other modes send the value at width 5, so 1.5 gives "*SF 1.50;".
    commands.Add("*SF%5.2f;", m_nSFMode == 1 ? 0.0 : kvx::mutoh::CommandNumber(m_dSFValue));
  }
  // The count only gates the command. What is sent is m_nPKValue followed by 0.
  if (m_bPK && m_nPKCount >= 1) commands.Add("*PK%d,0;", m_nPKValue);

  RawData() = commands.Finish();
}
