/*
 * Builds the output for a port URI and ties a virtual printer's time to a print. ConnectPrinter
 * owns either a file or TCP device or a virtual printer and points port at it. WireVirtualTime
 * records each virtual wait and turns the passing of virtual time into an abort.
 */
#include "PrinterConnection.h"

#include "FilePort.h"
#include "TcpPort.h"

#include <optional>

namespace kvxspool {

namespace {
// The virtual time a user takes to answer a prompt of the virtual printer:
// a dialogue that asks again and again still reaches the time limit.
constexpr std::uint64_t kPromptAnswerMilliseconds = 1000;
}  // namespace

// port points into the owned object. Moving the unique_ptr keeps that object's address, so port
// stays valid after the return.
PrinterConnection ConnectPrinter(const PortUri& uri, const PortSettings& settings) {
  PrinterConnection connection;
  switch (uri.kind) {
    case PortUri::Kind::File:
      connection.devicePort = std::make_unique<FilePort>(uri.path, settings);
      connection.port = connection.devicePort.get();
      break;
    case PortUri::Kind::Tcp:
      connection.devicePort = std::make_unique<TcpPort>(uri.host, uri.service, settings);
      connection.port = connection.devicePort.get();
      break;
    case PortUri::Kind::Sim:
      connection.sim = std::make_unique<SimPrinter>(uri.path);
      connection.port = &connection.sim->Port();
      break;
  }
  return connection;
}

void WireVirtualTime(SimPrinter& sim, JobAbort& abort, ToolPrompt& prompt) {
  std::uint64_t limit = sim.TimeLimitMilliseconds();
  VirtualClock* virtualClock = sim.Clock().get();
  Transcript* transcript = &sim.Record();
  // Shared, so the copies of abortWhenDue in both listeners fire the scripted abort only once.
  auto scriptedAbort = std::make_shared<std::optional<std::uint64_t>>(sim.AbortAtMilliseconds());
  auto abortWhenDue = [virtualClock, transcript, scriptedAbort, &abort] {
    if (!*scriptedAbort || virtualClock->NowMillisecondsConst() < **scriptedAbort) return;
    transcript->Add(Json{{"call", "Abort"}, {"ms", **scriptedAbort}});
    abort.Abort("the virtual printer's abort at " + std::to_string(**scriptedAbort) + " ms (abort_at_ms)");
    scriptedAbort->reset();
  };
  // Checked at once, so an abort_at_ms of 0 aborts before the first call.
  abortWhenDue();
  auto timePassed = [virtualClock, limit, abortWhenDue, &abort] {
    abortWhenDue();
    // Strictly past the limit: with a limit of 5000, 5000 ms passes and 5001 ms aborts.
    if (virtualClock->NowMillisecondsConst() > limit) {
      abort.Abort("the virtual printer's time limit of " + std::to_string(limit) + " ms was reached");
    }
  };
  virtualClock->SetSleepListener([transcript, timePassed](DWORD milliseconds) {
    transcript->Add(Json{{"call", "Sleep"}, {"ms", milliseconds}});
    timePassed();
  });
  prompt.SetAfterAnswer([virtualClock, timePassed] {
    // Each answer costs 1000 virtual ms, so a prompt that keeps repeating still reaches the limit.
    virtualClock->Advance(kPromptAnswerMilliseconds);
    timePassed();
  });
}

}  // namespace kvxspool
