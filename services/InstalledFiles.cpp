// Paths of installed files, confined to the installation root.

#include <kvxspooldata/services/InstalledFiles.h>
#include <kvxspooldata/services/LogReporter.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#ifndef KVX_INSTALL_RESOURCE_DIR
// The compile-time fallback root, used only when neither SetInstallationRoot nor the
// KVX_INSTALL_ROOT environment variable supplies one; a build can define the macro to change it.
#define KVX_INSTALL_RESOURCE_DIR "/usr/share/kvxspooldata"
#endif

namespace {

// Guards g_root; every read and write of it in this file happens under this lock.
std::mutex g_root_mutex;
CStringW g_root;  // set by SetInstallationRoot; empty for the default

// Read again on every call, not cached, so a change to KVX_INSTALL_ROOT takes effect at the next
// lookup; an empty variable counts as unset.
CStringW DefaultRoot() {
  const char* env = std::getenv("KVX_INSTALL_ROOT");
  if (env && *env) return CStringW(env);
  return CStringW(KVX_INSTALL_RESOURCE_DIR);
}

// Logs the refusal at Error level; every caller then returns an empty path.
void Refuse(const CStringW& relative, const wchar_t* reason) {
  KvxLog(DebugLevels::Error, L"InstalledFiles", __LINE__,
         L"***BuildInstalledFilesPathName: \"%s\" refused: %s", relative.GetString(), reason);
}

// Joins root and the normalised components of relative; empty when refused.
CStringW Confine(const CStringW& relative) {
  std::wstring text = relative.str();
  if (text.find(L'\0') != std::wstring::npos) {
    Refuse(relative, L"holds a zero character");
    return CStringW();
  }
  // Backslashes become slashes so both separators split the same way, for example "a\b" is treated
  // as "a/b".
  for (wchar_t& c : text) {
    if (c == L'\\') c = L'/';
  }
  // A leading drive letter such as "C:" is refused like a leading slash.
  const bool hasDrive = text.size() >= 2 && text[1] == L':' &&
                        ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z'));
  if ((!text.empty() && text[0] == L'/') || hasDrive) {
    Refuse(relative, L"absolute path");
    return CStringW();
  }
  std::vector<std::wstring_view> parts;
  std::wstring_view rest(text);
  while (!rest.empty()) {
    const std::size_t slash = rest.find(L'/');
    const std::wstring_view part = rest.substr(0, slash);
    rest = slash == std::wstring_view::npos ? std::wstring_view() : rest.substr(slash + 1);
    // Empty parts from doubled slashes and "." are dropped, and ".." removes the last kept part:
    // "a/./b//c" gives a, b, c, while "a/../../b" is refused at the second "..".
    if (part.empty() || part == L".") continue;
    if (part == L"..") {
      if (parts.empty()) {
        Refuse(relative, L"leaves the installation folder");
        return CStringW();
      }
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  // Also reached by "", "." or "a/..".
  if (parts.empty()) {
    Refuse(relative, L"names no file");
    return CStringW();
  }
  CStringW root = kvx::InstallationRoot();
  if (root.IsEmpty()) {
    Refuse(relative, L"no installation folder is known");
    return CStringW();
  }
  std::wstring path = root.str();
  while (path.size() > 1 && path.back() == L'/') path.pop_back();
  for (std::wstring_view part : parts) {
    if (path.back() != L'/') path += L'/';
    path += part;
  }
  return CStringW(path);
}

}  // namespace

CStringW BuildInstalledFilesPathName(const wchar_t* relative) {
  if (!relative) {
    Refuse(CStringW(), L"no name");
    return CStringW();
  }
  return Confine(CStringW(relative));
}

CStringW BuildInstalledFilesPathName(const CStringW& relative) { return Confine(relative); }

namespace kvx {

// Setting an empty root brings back the default lookup.
void SetInstallationRoot(const CStringW& root) {
  std::lock_guard<std::mutex> lock(g_root_mutex);
  g_root = root;
}

// g_root is copied while the lock is held; the default is worked out after the lock is released.
CStringW InstallationRoot() {
  {
    std::lock_guard<std::mutex> lock(g_root_mutex);
    if (!g_root.IsEmpty()) return g_root;
  }
  return DefaultRoot();
}

}  // namespace kvx
