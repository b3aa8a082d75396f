// Services that the Windows original took from the operating system and that
// the host may replace: time and sleeping, user prompts, identification,
// sequential UUIDs and temporary files. Each has a real implementation that is
// installed by default; tests install scripted ones (a clock that only counts,
// a prompt that answers from a list) so that waits take no real time.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/platform/WinTypes.h>

#include <array>
#include <cstdint>
#include <memory>

namespace kvx {

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since an arbitrary fixed point; never goes backwards.
  virtual std::uint64_t NowMilliseconds() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
  // The wall clock: seconds since 1970-01-01 00:00 UTC. The built-in
  // reading is the system's; a clock that a host or a test installs may fix
  // it (time stamps that printers receive).
  virtual std::int64_t UnixTimeSeconds();
};

// Message box buttons and answers (the Windows values).
enum PromptButtons : UINT { MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5 };
// MB_ICONEXCLAMATION is MB_ICONWARNING under its other Windows name.
enum PromptIcon : UINT {
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40
};
enum PromptAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

// Buttons and icon combine as on Windows (MB_OKCANCEL | MB_ICONWARNING);
// C++20 deprecates "|" between two different enumerations without these.
constexpr UINT operator|(PromptButtons buttons, PromptIcon icon) {
  return static_cast<UINT>(buttons) | static_cast<UINT>(icon);
}
constexpr UINT operator|(PromptIcon icon, PromptButtons buttons) { return buttons | icon; }

class IPrompt {
 public:
  virtual ~IPrompt() = default;
  // Shows text with a caption and buttons (MB_* flags) and returns the
  // answer (ID* value).
  virtual int MessageBox(const CStringW& text, const CStringW& caption, UINT type) = 0;
};

class IIdentity {
 public:
  virtual ~IIdentity() = default;
  virtual CStringW UserName() = 0;
  virtual CStringW ComputerName() = 0;
  // "major.minor.build" of the operating system.
  virtual CStringW OsVersion() = 0;
  // The running application's name (caption of message boxes).
  virtual CStringW ApplicationName() = 0;
};

using Uuid = std::array<BYTE, 16>;

class IUuidSource {
 public:
  virtual ~IUuidSource() = default;
  // UUIDs that sort by the order in which they were made.
  virtual Uuid NextSequential() = 0;
  // The same with a way to fail: false when no UUID could be made (uuid is
  // then unspecified). The built-in source never fails.
  virtual bool TryNextSequential(Uuid& uuid);
};

// The services in use. Each accessor returns the installed implementation,
// the real one unless a host or a test installed another.
IClock& Clock();
IPrompt& Prompt();
IIdentity& Identity();
IUuidSource& UuidSource();

// The real clock, whatever is installed: for waits on other processes, which
// take real time even where the installed clock is a virtual one.
std::shared_ptr<IClock> RealClock();

// Install a replacement; returns the previous one so it can be restored.
// Passing null restores the built-in implementation.
std::shared_ptr<IClock> SetClock(std::shared_ptr<IClock> clock);
std::shared_ptr<IPrompt> SetPrompt(std::shared_ptr<IPrompt> prompt);
std::shared_ptr<IIdentity> SetIdentity(std::shared_ptr<IIdentity> identity);
std::shared_ptr<IUuidSource> SetUuidSource(std::shared_ptr<IUuidSource> source);

// Shortcuts used by library code.
inline void Sleep(DWORD milliseconds) { Clock().Sleep(milliseconds); }
int MessageBoxW(const CStringW& text, const CStringW& caption, UINT type);

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in lowercase.
CStringW UuidToString(const Uuid& uuid);

// The RIP's temporary folder, with a trailing '/': the setting made with
// SetTempFolder, else $TMPDIR, else /tmp/.
CStringW TempFolder();
void SetTempFolder(const CStringW& folder);

// Creates a new empty file in folder named prefix + a unique hexadecimal
// number + ".tmp", exclusively (never reusing an existing file) and readable
// only by its owner, and returns its full path. Throws CFileException.
CStringW CreateTempFile(const CStringW& folder, const CStringW& prefix);

}  // namespace kvx

// The Windows-shaped calls that library code may use.
DWORD GetOVTempPath(DWORD size, wchar_t* buffer);
// Creates the file as CreateTempFile does and copies its path into
// tempFileName (at least 260 characters); returns 0 on failure.
UINT GetTempFileNameW(const wchar_t* folder, const wchar_t* prefix, UINT unique, wchar_t* tempFileName);
BOOL DeleteFileW(const wchar_t* path);
