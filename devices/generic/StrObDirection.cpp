/*
 * A setting record that sends one entry, chosen from a comma-separated value list, as a decimal in
 * a stored command template. DescribeFields lists the stored fields, and Save and Load go through
 * them. GenRawData picks the entry at m_nSelection and converts it with SaturatingAtoi. It then
 * stores the preprocessed command as the raw data, or leaves the raw data empty when the selection
 * or the template is rejected.
 */
#include <kvxspooldata/devices/generic/StrObDirection.h>

#include <kvxspooldata/devices/PageFactoryRegistry.h>
#include <kvxspooldata/devices/generic/SettingLists.h>
#include <kvxspooldata/services/CommandText.h>
#include <kvxspooldata/services/LogReporter.h>

#include "devices/StoredTemplate.h"

IMPLEMENT_SERIAL(CStrObDirection, CStrObString, 1)

namespace {

const wchar_t kSourceFile[] = L"StrObDirection";
const wchar_t kGenRawData[] = L"CStrObDirection::GenRawData";

}  // namespace

void CStrObDirection::DescribeFields(kvx::RecordVisitor& visitor) {
  // Records of version 0 hold the same fields as version 1.
  visitor.Field("m_strCommand", m_strCommand, 0);
  visitor.Field("m_nSelection", m_nSelection, 0);
  visitor.Field("m_strNameIds", m_strNameIds, 0);
  visitor.Field("m_strValues", m_strValues, 0);
}

void CStrObDirection::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObDirection::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObDirection::Load", __LINE__); }

void CStrObDirection::CopyData(const CStrOb& other) {
  const auto* direction = dynamic_cast<const CStrObDirection*>(&other);
  // Only the selection is copied, and only from an object of exactly this runtime class; an object
  // of any other class leaves this one unchanged.
  if (direction != nullptr && direction->GetRuntimeClass() == GetRuntimeClass()) m_nSelection = direction->m_nSelection;
}

COVUIPropertyPage* CStrObDirection::CreatePropertyPage(int index) {
  if (index < 0 || index >= GetNumPropertyPage()) return nullptr;
  return kvx::CreateRegisteredPage(*this, index);
}

void CStrObDirection::GenRawData() {
  RawData().Empty();
  const std::vector<CStringA> values = kvx::generic::ListEntries(m_strValues);
  // A negative selection, or one past the last entry (such as selection 3 of a three-entry list),
  // is logged and nothing is sent.
  if (m_nSelection < 0 || static_cast<std::size_t>(m_nSelection) >= values.size()) {
    const CStringW list(m_strValues);
    KvxLog(DebugLevels::Error, kSourceFile, __LINE__,
           L"***%s: selection %d is not an entry of the value list \"%s\" (%d entries); nothing is sent", kGenRawData,
           m_nSelection, list.GetString(), static_cast<int>(values.size()));
    return;
  }
  if (!kvx::AcceptStoredTemplate(m_strCommand, "d", kGenRawData, "m_strCommand", L"nothing is sent")) return;
  CStringA command;
  command.Format(m_strCommand.GetString(),
                 kvx::generic::SaturatingAtoi(values[static_cast<std::size_t>(m_nSelection)].view()));
  RawData() = preProcess(command);
}
