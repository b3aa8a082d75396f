/*
 * A heater setting record turned into a command by one of three template variants; each heater
 * holds an on flag, a temperature, a minimum and a maximum. DescribeFields names each array
 * element as its own stored field. GetString regenerates the raw data before returning it, so its
 * result follows the current fields. GenRawData leaves the raw data empty when heaters are unused
 * or the template is rejected.
 */
#include <kvxspooldata/devices/generic/StrObHeater.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include "devices/StoredTemplate.h"

IMPLEMENT_SERIAL(CStrObHeater, CStrObString, 1)

namespace {

const wchar_t kGenRawData[] = L"CStrObHeater::GenRawData";

constexpr const char* kOnNames[] = {"m_bHeater1On", "m_bHeater2On", "m_bHeater3On", "m_bHeater4On"};
constexpr const char* kTemperatureNames[] = {"m_nHeater1Temp", "m_nHeater2Temp", "m_nHeater3Temp",
                                             "m_nHeater4Temp"};
constexpr const char* kMinimumNames[] = {"m_nHeater1Min", "m_nHeater2Min", "m_nHeater3Min", "m_nHeater4Min"};
constexpr const char* kMaximumNames[] = {"m_nHeater1Max", "m_nHeater2Max", "m_nHeater3Max", "m_nHeater4Max"};

}  // namespace

void CStrObHeater::DescribeFields(kvx::RecordVisitor& visitor) {
  // Records of version 0 hold the same fields as version 1.
  visitor.Field("m_strCommand", m_strCommand, 0);
  visitor.Field("m_strNameIds", m_strNameIds, 0);
  visitor.Field("m_bUseHeaters", m_bUseHeaters, 0);
  // Fields are listed grouped by kind, not by heater: all on flags, then all temperatures, minima
  // and maxima.
  for (int i = 0; i < kHeaterCount; ++i) visitor.Field(kOnNames[i], m_bHeaterOn[i], 0);
  for (int i = 0; i < kHeaterCount; ++i) visitor.Field(kTemperatureNames[i], m_nTemperature[i], 0);
  for (int i = 0; i < kHeaterCount; ++i) visitor.Field(kMinimumNames[i], m_nMinimum[i], 0);
  for (int i = 0; i < kHeaterCount; ++i) visitor.Field(kMaximumNames[i], m_nMaximum[i], 0);
  visitor.Field("m_nVariant", m_nVariant, 0);
}

void CStrObHeater::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObHeater::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObHeater::Load", __LINE__); }

void CStrObHeater::CopyData(const CStrOb& other) { CopyRecord(other); }

COVUIPropertyPage* CStrObHeater::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

CStringA CStrObHeater::GetString() {
  GenRawData();
  return RawData();
}

void CStrObHeater::GenRawData() {
  RawData().Empty();
  if (m_bUseHeaters == 0) return;
  // Only the first three heaters' temperatures are formatted; minimum and maximum values are never
  // sent.
  CStringA temperature[3];
  for (int i = 0; i < 3; ++i) temperature[i].Format("%d", m_nTemperature[i]);
  // Variant 0 sends heaters 1 and 2 as their temperature, or as an empty text when off. Variant 1
  // adds heater 3 as ON or OFF. Variant 2 sends three temperatures, with OFF for heaters that are
  // off. For example, heater 1 on at 45 and heater 2 off give "45" and "" in variant 0, and "45"
  // and "OFF" in variant 2.
  const auto onOrEmpty = [&](int i) { return IsOn(m_bHeaterOn[i]) ? temperature[i].GetString() : ""; };
  const auto onOrOff = [&](int i) { return IsOn(m_bHeaterOn[i]) ? temperature[i].GetString() : "OFF"; };

  CStringA command;
  switch (m_nVariant) {
    case 0:
      if (!kvx::AcceptStoredTemplate(m_strCommand, "ss", kGenRawData, "m_strCommand", L"nothing is sent")) return;
      command.Format(m_strCommand.GetString(), onOrEmpty(0), onOrEmpty(1));
      break;
    case 1:
      if (!kvx::AcceptStoredTemplate(m_strCommand, "sss", kGenRawData, "m_strCommand", L"nothing is sent")) return;
      command.Format(m_strCommand.GetString(), onOrEmpty(0), onOrEmpty(1), IsOn(m_bHeaterOn[2]) ? "ON" : "OFF");
      break;
    case 2:
      if (!kvx::AcceptStoredTemplate(m_strCommand, "sss", kGenRawData, "m_strCommand", L"nothing is sent")) return;
      command.Format(m_strCommand.GetString(), onOrOff(0), onOrOff(1), onOrOff(2));
      break;
    // Any other variant formats nothing, so preProcess gets an empty command.
    default:
      break;
  }
  RawData() = preProcess(command);
}
