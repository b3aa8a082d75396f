#include "spooldata/WriteByteStreamImp.h"

#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/StringException.h>

#include "spooldata/SpoolDataImp.h"

void CWriteByteStreamImp::WriteBytes(const void* data, unsigned int count) {
  if (!m_pContainer->HasCurrentFile()) return;
  try {
    m_pContainer->WriteCurrent(data, count);
  } catch (const CFileException& error) {
    m_pContainer->RecordFileError(error);
    ThrowStringException(&error, __LINE__, L"SpoolDataImp");
  } catch (...) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataImp"));
  }
  m_nWritten += count;
}
