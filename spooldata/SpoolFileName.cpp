// Naming spool files and recognising them.
#include <kvxspooldata/spooldata/SpoolData.h>

#include <memory>

// index is zero-based and the name is one-based, with .kvl used when no extension is given.
// Example: base "job", index 0 and no extension give "job#1.kvl".
CStringW BuildSpoolDataFileName(const wchar_t* base, int index, const wchar_t* extension) {
  CStringW name;
  if (extension && *extension) {
    name.Format(L"%s#%d%s", base ? base : L"", index + 1, extension);
  } else {
    name.Format(L"%s#%d.kvl", base ? base : L"", index + 1);
  }
  return name;
}

BOOL CSpoolData::IsSpoolFile(const wchar_t* path) {
  std::unique_ptr<CSpoolData> container(CreateSpoolData());
  if (container->Open(path) != 0) return FALSE;
  return container->HasStartSection();
}
