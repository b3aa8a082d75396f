// The spool data buffer: a throw-away spool file in the temporary folder.
// Container errors are thrown as a wide text allocated with new[] (the
// catcher deletes it with delete[]); stream and file failures as
// CStringException.
#include <kvxspooldata/platform/File.h>
#include <kvxspooldata/platform/Host.h>
#include <kvxspooldata/platform/StringException.h>
#include <kvxspooldata/spooldata/SpoolData.h>
#include <kvxspooldata/spooldata/SpoolDataBuffer.h>

#include <cstring>
#include <vector>

namespace {

constexpr UINT kCopyBlockSize = 65536;
constexpr DWORD kPathCapacity = 260;

// Copies the text with its terminating null into a new[] array and throws the pointer; a
// 5-character text gives a 6-element array, so the catcher gets a complete string.
[[noreturn]] void ThrowWideText(const CStringW& text) {
  const std::size_t length = static_cast<std::size_t>(text.GetLength()) + 1;
  auto* copy = new wchar_t[length];
  std::memcpy(copy, text.GetString(), length * sizeof(wchar_t));
  throw copy;
}

class CSpoolDataBufferImp : public CSpoolDataBuffer {
 public:
  CSpoolDataBufferImp() = default;
  ~CSpoolDataBufferImp() override;
  CSpoolDataBufferImp(const CSpoolDataBufferImp&) = delete;
  CSpoolDataBufferImp& operator=(const CSpoolDataBufferImp&) = delete;

  void Create() override;
  // Kind 2 and kind 1 sections end the same way, with 0 as the complete argument; only kind 3
  // passes 1.
  int EndKind2Section() override { return Check(Container()->EndSection(0, 0)); }
  int EndKind1Section() override { return Check(Container()->EndSection(0, 0)); }
  int EndKind3Section() override { return Check(Container()->EndSection(1, 0)); }
  int HandOver(CSpoolData* reader) override;
  void CopyFromFile(CFile* file) override;
  // The kind number goes straight to BeginSection; Container() throws first when no container is
  // held, and Check turns a nonzero result into a thrown text.
  int BeginKind2Section() override { return Check(Container()->BeginSection(2)); }
  int BeginKind1Section() override { return Check(Container()->BeginSection(1)); }
  int BeginKind3Section() override { return Check(Container()->BeginSection(3)); }
  void WriteData(const void* data, unsigned int size) override;
  void WriteData(const CStringA& data) override;

 private:
  // The container being written; throws when there is none (before Create,
  // after the hand-over).
  CSpoolData* Container();
  // Throws "SpoolDataBuffer " + the container's error text for an error.
  int Check(int error, CSpoolData* container = nullptr);

  // Null before Create and after HandOver; this buffer deletes it.
  CSpoolData* m_pContainer = nullptr;
  // Set once by Create and never cleared, so a second Create throws even after HandOver, and the
  // destructor always knows which file to remove.
  CStringW m_strPath;
};

CSpoolDataBufferImp::~CSpoolDataBufferImp() {
  // A container still held would keep the file open: it goes first, so that
  // the file can be removed.
  delete m_pContainer;
  m_pContainer = nullptr;
  if (!m_strPath.IsEmpty()) DeleteFileW(m_strPath);
}

CSpoolData* CSpoolDataBufferImp::Container() {
  if (!m_pContainer) ThrowWideText(L"SpoolDataBuffer SpoolData: operation not allowed in this state");
  return m_pContainer;
}

// Returns only for 0; any other code throws with the given container's text, or this buffer's when
// none is given, so callers that return Check's result always return 0.
int CSpoolDataBufferImp::Check(int error, CSpoolData* container) {
  if (error == 0) return 0;
  if (!container) container = m_pContainer;
  ThrowWideText(CStringW(L"SpoolDataBuffer ") + container->GetErrorText());
}

void CSpoolDataBufferImp::Create() {
  // One buffer makes one file: a held container or a remembered path means Create already ran.
  if (m_pContainer || !m_strPath.IsEmpty()) ThrowWideText(L"SpoolDataBuffer SpoolData: operation not allowed in this state");
  // The container exists before the file name is chosen, so when a step below throws it stays held
  // and the destructor deletes it.
  m_pContainer = CreateSpoolData();
  wchar_t folder[kPathCapacity + 1] = {};
  GetOVTempPath(kPathCapacity, folder);
  std::vector<wchar_t> path(kPathCapacity + 1024, L'\0');
  // With 0 as the unique number, GetTempFileNameW creates an empty file with a unique name from
  // the prefix, and the container's Create then uses that file.
  if (GetTempFileNameW(folder, L"SPD", 0, path.data()) == 0) {
    ThrowWideText(CStringW(L"SpoolDataBuffer cannot create a temporary file in ") + folder);
  }
  m_strPath = path.data();
  Check(m_pContainer->Create(m_strPath, L""));
}

// The writing container is deleted first, which releases the file, so the reader can open it; the
// file itself stays and is removed only when this buffer is destroyed.
int CSpoolDataBufferImp::HandOver(CSpoolData* reader) {
  delete m_pContainer;
  m_pContainer = nullptr;
  // Even with a null reader the writing container is already gone, so no more data can be written.
  if (!reader) ThrowWideText(L"SpoolDataBuffer SpoolData: operation not allowed in this state");
  return Check(reader->Open(m_strPath), reader);
}

void CSpoolDataBufferImp::WriteData(const void* data, unsigned int size) {
  // Without a container the bytes are dropped without an error, unlike the section calls, which
  // throw.
  if (!m_pContainer) return;
  try {
    CWriteByteStream* stream = m_pContainer->GetWriteByteStream();
    if (stream) stream->WriteBytes(data, size);
  } catch (const CFileException& error) {
    // File failures keep their cause in the CStringException; any other exception becomes an
    // unknown-exception text with this line.
    ThrowStringException(&error, __LINE__, L"SpoolDataBuffer");
  } catch (...) {
    ThrowStringException(CStringW(L"Unknown Exception in ") + CodeLineInfo(__LINE__, L"SpoolDataBuffer"));
  }
}

void CSpoolDataBufferImp::WriteData(const CStringA& data) {
  WriteData(data.GetString(), static_cast<unsigned int>(data.GetLength()));
}

// Copies the whole file from its start into one kind 1 section in 64 KiB blocks; a read that
// returns 0 bytes ends the copy.
void CSpoolDataBufferImp::CopyFromFile(CFile* file) {
  std::vector<unsigned char> block(kCopyBlockSize);
  BeginKind1Section();
  try {
    file->SeekToBegin();
    for (;;) {
      const UINT got = file->Read(block.data(), kCopyBlockSize);
      if (got == 0) break;
      WriteData(block.data(), got);
    }
  } catch (const CFileException& error) {
    ThrowStringException(&error, __LINE__, L"SpoolDataBuffer");
  }
  // Not reached when a read throws, so the section is then left unended.
  EndKind1Section();
}

}  // namespace

// The caller owns the buffer; deleting it removes the temporary file.
CSpoolDataBuffer* CreateSpoolDataBuffer() { return new CSpoolDataBufferImp(); }
