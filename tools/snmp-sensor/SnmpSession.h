// One SNMP session with a printer through net-snmp: GETNEXT requests with a
// time-out and retries, answers copied out into plain values. The session
// is opened at the first request and again after a failed open, so that a
// printer whose name does not resolve yet is "no answer", not an error.
#pragma once

#include "PrinterMib.h"
#include "SensorTarget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvxsnmp {

struct SnmpValue {
  enum class Kind { Missing, Integer, Octets, Other };
  Kind kind = Kind::Missing;  // Missing: noSuchObject, noSuchInstance, endOfMibView
  std::int64_t integer = 0;   // INTEGER, Gauge32, Counter32, Unsigned32, TimeTicks
  std::string octets;         // OCTET STRING, at most kMaxOctets of it
  std::size_t octetLength = 0;  // the length the printer sent
  int asnType = 0;
};

struct SnmpBinding {
  Oid name;
  SnmpValue value;
};

struct SessionTiming {
  int timeoutMilliseconds = 1000;
  int retries = 2;
};

class SnmpSession {
 public:
  // The octets copied out of one value; the rest is dropped.
  static constexpr std::size_t kMaxOctets = 4096;

  SnmpSession(SensorTarget target, const SessionTiming& timing);
  ~SnmpSession();
  SnmpSession(const SnmpSession&) = delete;
  SnmpSession& operator=(const SnmpSession&) = delete;

  // GETNEXT of every name in one request; out gets one binding per name, in
  // order. An error reply that means "past the end" (noSuchName of SNMPv1)
  // gives Missing values. False, with error set, on no answer, an error
  // reply or a reply that does not match the request.
  bool GetNext(const std::vector<Oid>& names, std::vector<SnmpBinding>* out, std::string* error);

 private:
  bool Open(std::string* error);

  SensorTarget target_;
  SessionTiming timing_;
  void* handle_ = nullptr;
};

}  // namespace kvxsnmp
