/*
 * Implements HostStatusSensor on top of a PrinterMibReader that reads through this sensor's own
 * SnmpSession. Each public call takes mutex_, then goes through CachedState or CachedTables. These
 * re-read only when their own timestamp is older than cacheMilliseconds, and the call turns the
 * cached result into the value the interface wants. Both refreshes report to NoteAnswer, which
 * logs each change between answering and silent once. Faults passed to Fault are logged once per
 * distinct text, up to a limit.
 */
#include "SnmpStatusSensor.h"

#include "PrinterMib.h"

#include <kvxspooldata/services/LogReporter.h>

#include <algorithm>
#include <cmath>

namespace kvxsnmp {

namespace {

// Faults are each logged once; a printer that invents new ones on every
// reply stops being heard after this many.
constexpr std::size_t kMaxFaultsLogged = 100;

CStringW Wide(const std::string& text) { return CStringW(kvx::Utf8ToWide(text).c_str()); }

}  // namespace

// Members initialize in declaration order. name_ is taken before target is moved into session_,
// and settings_ is set before session_ reads its timing from it. reader_ gets session_ and a
// callback into Fault.
SnmpStatusSensor::SnmpStatusSensor(SensorTarget target, SensorSettings settings)
    : name_(target.Display()),
      settings_(std::move(settings)),
      session_(std::move(target), SessionTiming{settings_.timeoutMilliseconds, settings_.retries}),
      reader_(session_, [this](const std::string& text) { Fault(text); }) {}

void SnmpStatusSensor::Log(int level, const std::string& text) {
  std::string line = name_ + ": " + text;
  // A log function from the host takes every line; otherwise the line goes to the library's
  // reporter.
  if (settings_.log) {
    settings_.log(level, line);
    return;
  }
  COvLogReporter::Instance()->Report(level, L"SnmpStatusSensor.cpp", __LINE__, Wide(line));
}

void SnmpStatusSensor::Fault(const std::string& text) {
  // Nothing is logged for a text already seen, or once 100 distinct texts have been logged.
  if (faultsLogged_.size() >= kMaxFaultsLogged || !faultsLogged_.insert(text).second) return;
  Log(DebugLevels::Warning, "reply not trusted: " + text);
}

bool SnmpStatusSensor::Fresh(const std::optional<Clock::time_point>& readAt) const {
  // With no read yet, the answer is not fresh. With 500 ms, a read at t serves calls until t+500;
  // a cacheMilliseconds of 0 makes every call read.
  return readAt && Clock::now() - *readAt < std::chrono::milliseconds(settings_.cacheMilliseconds);
}

void SnmpStatusSensor::NoteAnswer(bool answered, const std::string& failure) {
  // Only changes are logged. The first failure warns, and later failures stay quiet until an
  // answer, which logs once at trace level and re-arms the warning.
  if (!answered && !silent_) {
    Log(DebugLevels::Warning, "the printer counts as not ready: " + failure);
    silent_ = true;
  } else if (answered && silent_) {
    Log(DebugLevels::Trace, "the printer answers again");
    silent_ = false;
  }
}

const PrinterState& SnmpStatusSensor::CachedState() {
  // State and tables keep separate timestamps, so either one can be re-read without the other.
  if (!Fresh(stateReadAt_)) {
    state_ = reader_.ReadState();
    stateReadAt_ = Clock::now();
    NoteAnswer(state_.answered, state_.failure);
  }
  return state_;
}

const PrinterTables& SnmpStatusSensor::CachedTables() {
  if (!Fresh(tablesReadAt_)) {
    tables_ = reader_.ReadTables();
    tablesReadAt_ = Clock::now();
    NoteAnswer(tables_.answered, tables_.failure);
  }
  return tables_;
}

PrinterState SnmpStatusSensor::State() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy taken under the lock, so a later refresh on another thread cannot change what
  // the caller holds.
  return CachedState();
}

PrinterTables SnmpStatusSensor::Tables() {
  std::lock_guard<std::mutex> lock(mutex_);
  return CachedTables();
}

// No lock is taken here because GetLoadedMediaId takes mutex_ itself, and std::mutex is not
// recursive.
CStringW SnmpStatusSensor::GetMediaName() { return GetLoadedMediaId(0); }

int SnmpStatusSensor::GetRemainingMediaLength() {
  std::lock_guard<std::mutex> lock(mutex_);
  return RemainingMediaLength(CachedTables());
}

CStringW SnmpStatusSensor::GetLoadedMediaId(int index) {
  std::lock_guard<std::mutex> lock(mutex_);
  const PrinterTables& tables = CachedTables();
  // A negative index, or one past the inputs read (including when there are none), gives an empty
  // string.
  if (index < 0 || static_cast<std::size_t>(index) >= tables.inputs.size()) return CStringW();
  return Wide(tables.inputs[static_cast<std::size_t>(index)].Media());
}

int SnmpStatusSensor::IsPrinterReady() {
  std::lock_guard<std::mutex> lock(mutex_);
  return IsReady(CachedState()) ? 1 : 0;
}

int SnmpStatusSensor::GetJobState() {
  std::lock_guard<std::mutex> lock(mutex_);
  return CachedState().printerStatus == mib::kStatusPrinting ? 1 : 0;
}

int SnmpStatusSensor::GetPrinterState() {
  std::lock_guard<std::mutex> lock(mutex_);
  const PrinterState& state = CachedState();
  // An unanswered state reports kStatusUnknown rather than the last status read.
  return state.answered ? state.printerStatus : mib::kStatusUnknown;
}

int SnmpStatusSensor::AreHeatersReady() {
  std::lock_guard<std::mutex> lock(mutex_);
  const PrinterState& state = CachedState();
  return state.answered && state.printerStatus != mib::kStatusWarmup ? 1 : 0;
}

int SnmpStatusSensor::IsMediaNearEnd() {
  std::lock_guard<std::mutex> lock(mutex_);
  const PrinterState& state = CachedState();
  // Both caches may refresh here. The state reference stays valid, since refreshing the tables
  // writes only tables_.
  return kvxsnmp::IsMediaNearEnd(state, CachedTables()) ? 1 : 0;
}

void SnmpStatusSensor::SetJobParameter(int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log(DebugLevels::Trace, "SetJobParameter(" + std::to_string(value) + ") has no SNMP counterpart");
}

int SnmpStatusSensor::CheckInkForJob(const CStringW&, const CStringW&, int, double amount1, double amount2,
                                     double amount3, double amount4, std::vector<CStringW>& channels,
                                     std::vector<int>& flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The objects' amounts are not tied to particular supplies: every consumed
  // supply must hold the largest of them.
  double need = 0;
  // need is the largest finite amount and never below 0: 2.5, NaN, 4 and -1 give 4.
  for (double amount : {amount1, amount2, amount3, amount4}) {
    if (std::isfinite(amount)) need = std::max(need, amount);
  }
  channels.clear();
  flags.clear();
  int result = 1;
  // Only consumed supplies are listed and judged. With none, channels stays empty and the result
  // is 1.
  for (const PrinterSupply& supply : CachedTables().supplies) {
    if (supply.supplyClass != mib::kSupplyConsumed) continue;
    bool isShort = IsSupplyShort(supply, need);
    channels.push_back(Wide(supply.description));
    flags.push_back(isShort ? 1 : 0);
    if (isShort) result = 0;
  }
  return result;
}

void SnmpStatusSensor::SetJobInfo(const CStringW&, const CStringW&, const CStringW&) {
  std::lock_guard<std::mutex> lock(mutex_);
  Log(DebugLevels::Trace, "SetJobInfo has no SNMP counterpart");
}

}  // namespace kvxsnmp
