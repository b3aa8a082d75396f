/*
 * Test object that saves only its class name and loads nothing. On port communication it ignores
 * the port and abort, sleeps three seconds and reports success. Its user message announces that
 * wait.
 */
#include <kvxspooldata/devices/control/StrObTest.h>

#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/services/LogReporter.h>

IMPLEMENT_SERIAL(CStrObTest, CStrObString, 1)

namespace {
const wchar_t kSourceFile[] = L"StrObTest";
constexpr int kWaitMilliseconds = 3000;
}  // namespace

void CStrObTest::Save(CWriteByteStream* stream) {
  if (stream == nullptr) return;
  *stream << GetRuntimeClass()->m_lpszClassName;
}

void CStrObTest::Load(CReadByteStream* /*stream*/) {}

int CStrObTest::DoPortCommunication(IPort* /*port*/, CAbortable* /*abort*/) {
  KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: Sleep(%d)", L"CStrObTest::DoPortCommunication",
         kWaitMilliseconds);
  kvx::Sleep(kWaitMilliseconds);
  return 1;
}

int CStrObTest::NeedsUserMessage(CStringW& text, int& value) {
  // The text is fixed and matches kWaitMilliseconds. The value is always 0 and the result always
  // 1.
  text = L"---Jetzt wird 3 Sekunden gewartet---";
  value = 0;
  return 1;
}

void CStrObTest::GenRawData() { RawData().Empty(); }
