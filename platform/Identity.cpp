// The built-in identity: user, computer, operating system and application,
// as the system reports them.
#include "platform/Identity.h"

#include <kvxspooldata/platform/Host.h>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/ServiceSlot.h"

namespace kvx {
namespace detail {

// For example "6.1.0-18-amd64" gives 6.1.0; "5.15" reads 5 and 15, stops at the end and gives
// 5.15.0; null or "abc" gives 0.0.0.
CStringW OsVersionFromRelease(const char* release) {
  unsigned long parts[3] = {0, 0, 0};
  const char* p = release ? release : "";
  for (int i = 0; i < 3; ++i) {
    // Requires a digit first, so the leading space or sign that strtoul would accept ends the
    // parse.
    if (*p < '0' || *p > '9') break;
    char* end = nullptr;
    parts[i] = std::strtoul(p, &end, 10);
    p = end;
    if (*p != '.') break;
    ++p;
  }
  CStringW version;
  version.Format(L"%lu.%lu.%lu", parts[0], parts[1], parts[2]);
  return version;
}

}  // namespace detail

namespace {

class SystemIdentity : public IIdentity {
 public:
  CStringW UserName() override {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it gives no size, and the buffer then starts at 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int result;
    // On ERANGE the buffer doubles, e.g. 16384, 32768 and on up to 1 MiB; after that the last
    // result stands.
    while ((result = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
    }
    // When the user has no entry or the lookup fails, the USER variable is used, and an empty name
    // when that is unset too.
    if (result == 0 && found && found->pw_name) return CStringW(found->pw_name);
    const char* user = std::getenv("USER");
    return user ? CStringW(user) : CStringW();
  }

  CStringW ComputerName() override {
    char name[256] = {};
    // Passing one byte less than the buffer keeps its last byte zero, so a cut-off name is still
    // terminated.
    if (::gethostname(name, sizeof name - 1) != 0) return CStringW();
    return CStringW(name);
  }

  CStringW OsVersion() override {
    struct utsname info {};
    // A failing uname gives the same 0.0.0 as a release that cannot be parsed.
    if (::uname(&info) != 0) return CStringW(L"0.0.0");
    return detail::OsVersionFromRelease(info.release);
  }

  // The short program name that glibc keeps for the process, without the directory part.
  CStringW ApplicationName() override { return CStringW(program_invocation_short_name); }
};

std::shared_ptr<IIdentity> BuiltInIdentity() {
  static const std::shared_ptr<IIdentity> identity = std::make_shared<SystemIdentity>();
  return identity;
}

detail::ServiceSlot<IIdentity>& IdentitySlot() {
  static detail::ServiceSlot<IIdentity> slot(BuiltInIdentity);
  return slot;
}

}  // namespace

IIdentity& Identity() { return IdentitySlot().Get(); }

std::shared_ptr<IIdentity> SetIdentity(std::shared_ptr<IIdentity> identity) {
  return IdentitySlot().Set(std::move(identity));
}

}  // namespace kvx
