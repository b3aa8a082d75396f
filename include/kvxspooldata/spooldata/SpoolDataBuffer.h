// A throw-away spool file in the temporary folder: filled through a few calls,
// handed to a reading container, removed with the buffer. Every failure is
// thrown: container errors as a wchar_t* allocated with new[] (the catcher
// deletes it with delete[]), stream failures as CStringException.
#pragma once

#include <kvxspooldata/platform/CString.h>

class CFile;
class CSpoolData;

class CSpoolDataBuffer {
 public:
  virtual ~CSpoolDataBuffer() = default;
  virtual void Create() = 0;
  virtual int EndKind2Section() = 0;
  virtual int EndKind1Section() = 0;
  virtual int EndKind3Section() = 0;
  virtual int HandOver(CSpoolData* reader) = 0;
  virtual void CopyFromFile(CFile* file) = 0;
  virtual int BeginKind2Section() = 0;
  virtual int BeginKind1Section() = 0;
  virtual int BeginKind3Section() = 0;
  virtual void WriteData(const void* data, unsigned int size) = 0;
  virtual void WriteData(const CStringA& data) = 0;
};

CSpoolDataBuffer* CreateSpoolDataBuffer();
