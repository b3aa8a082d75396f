/*
 * Writes a job's command parts to a port one after another. It checks for an abort before each
 * write and logs aborts and failed writes under the caller's function name.
 */
#include "devices/epson/EpsonPortParts.h"

#include <kvxspooldata/devices/AbortableWait.h>
#include <kvxspooldata/host/HostInterfaces.h>
#include <kvxspooldata/services/LogReporter.h>

#include <cstdint>

namespace kvx::epson {
namespace {

const wchar_t kSourceFile[] = L"EpsonPortParts";

}  // namespace

bool WriteParts(IPort* port, CAbortable* abort, const std::vector<CStringA>& parts,
                const wchar_t* function) {
  if (port == nullptr) return true;
  bool ok = true;
  for (const CStringA& part : parts) {
    // The part's characters are sent as raw bytes, GetLength of them, with no terminator.
    const auto* data = reinterpret_cast<const std::uint8_t*>(part.GetString());
    const auto size = static_cast<std::uint32_t>(part.GetLength());
    std::uint32_t sent = 0;
    while (sent < size) {
      if (Aborted(abort)) {
        KvxLog(DebugLevels::Trace, kSourceFile, __LINE__, L"%s: the job was aborted", function);
        return false;
      }
      std::uint32_t written = 0;
      const int result = port->Write(data + sent, size - sent, &written);
      // A count above what remained is treated as failure, so sent never passes size and size -
      // sent never wraps.
      if ((result & 1) == 0 || written == 0 || written > size - sent) {
        KvxLog(DebugLevels::Error, kSourceFile, __LINE__, L"***%s: dwToBeWritten=%d dwWritten=%d", function,
               static_cast<int>(size - sent), static_cast<int>(written));
        ok = false;
        break;
      }
      sent += written;
    }
  }
  return ok;
}

}  // namespace kvx::epson
