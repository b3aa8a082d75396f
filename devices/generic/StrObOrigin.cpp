/*
 * An origin setting record that sends a horizontal and a vertical offset through a stored command
 * template, either as two decimals or as eight decimal bytes. GenRawData picks the two values and
 * checks the template's conversions for the chosen format. It then stores the preprocessed command
 * in the raw data.
 */
#include <kvxspooldata/devices/generic/StrObOrigin.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/services/CommandText.h>

#include <cstdint>

#include "devices/StoredTemplate.h"

IMPLEMENT_SERIAL(CStrObOrigin, CStrObString, 1)

namespace {

const wchar_t kGenRawData[] = L"CStrObOrigin::GenRawData";

// Byte index (0 lowest) of a value's two's complement.
int ByteOf(int value, int index) {
  // Shifting the unsigned copy keeps the result defined for negative values.
  return static_cast<int>((static_cast<std::uint32_t>(value) >> (8 * index)) & 0xFFu);
}

}  // namespace

void CStrObOrigin::DescribeFields(kvx::RecordVisitor& visitor) {
  // Records of version 0 hold the same fields as version 1.
  visitor.Field("m_strCommand", m_strCommand, 0);
  visitor.Field("m_nFormat", m_nFormat, 0);
  visitor.Field("m_nHorizontal", m_nHorizontal, 0);
  visitor.Field("m_nVertical", m_nVertical, 0);
  visitor.Field("m_dHorizontalRes", m_dHorizontalRes, 0);
  visitor.Field("m_dVerticalRes", m_dVerticalRes, 0);
  visitor.Field("m_bHorizontalEditable", m_bHorizontalEditable, 0);
  visitor.Field("m_bVerticalEditable", m_bVerticalEditable, 0);
}

void CStrObOrigin::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObOrigin::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObOrigin::Load", __LINE__); }

COVUIPropertyPage* CStrObOrigin::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObOrigin::GenRawData() {
  RawData().Empty();
  // When the horizontal value is not editable, the vertical value is sent in both places.
  const int first = m_bHorizontalEditable ? m_nHorizontal : m_nVertical;
  const int second = m_nVertical;
  CStringA command;
  // A format other than 0 or 1 leaves the command empty.
  if (m_nFormat == 0) {
    if (!kvx::AcceptStoredTemplate(m_strCommand, "dd", kGenRawData, "m_strCommand", L"nothing is sent")) return;
    command.Format(m_strCommand.GetString(), first, second);
  } else if (m_nFormat == 1) {
    // Each value goes out as four bytes of its two's complement, lowest first; for example, -2
    // gives 254, 255, 255, 255.
    if (!kvx::AcceptStoredTemplate(m_strCommand, "dddddddd", kGenRawData, "m_strCommand", L"nothing is sent")) return;
    command.Format(m_strCommand.GetString(), ByteOf(first, 0), ByteOf(first, 1), ByteOf(first, 2), ByteOf(first, 3),
                   ByteOf(second, 0), ByteOf(second, 1), ByteOf(second, 2), ByteOf(second, 3));
  }
  RawData() = preProcess(command);
}
