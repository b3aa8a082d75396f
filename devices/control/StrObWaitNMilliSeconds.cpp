/*
 * Waits a stored number of milliseconds while the raw data is generated. The wait happens there,
 * not during port communication, and no bytes are produced.
 */
#include <kvxspooldata/devices/control/StrObWaitNMilliSeconds.h>

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

IMPLEMENT_SERIAL(CStrObWaitNMilliSeconds, CStrObString, 1)

namespace {
const wchar_t kSourceFile[] = L"StrObWaitNMilliSeconds";
}

void CStrObWaitNMilliSeconds::DescribeFields(kvx::RecordVisitor& visitor) {
  visitor.Field("m_nMilliSeconds", m_nMilliSeconds);
}

void CStrObWaitNMilliSeconds::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObWaitNMilliSeconds::Load(CReadByteStream* stream) {
  LoadRecord(stream, L"CStrObWaitNMilliSeconds::Load", __LINE__);
}

void CStrObWaitNMilliSeconds::CopyData(const CStrOb& other) { CopyRecord(other); }

void CStrObWaitNMilliSeconds::GenRawData() {
  RawData().Empty();
  // Cast to DWORD, a negative value would become a very long wait, so it is logged as a warning
  // and skipped.
  if (m_nMilliSeconds < 0) {
    KvxLog(DebugLevels::Warning, kSourceFile, __LINE__, L"!!!%s: negative wait of %d ms is not waited",
           L"CStrObWaitNMilliSeconds::GenRawData", m_nMilliSeconds);
    return;
  }
  KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: Sleep(%d)", L"CStrObWaitNMilliSeconds::GenRawData",
         m_nMilliSeconds);
  // Zero still calls Sleep, with a wait of 0.
  kvx::Sleep(static_cast<DWORD>(m_nMilliSeconds));
}
