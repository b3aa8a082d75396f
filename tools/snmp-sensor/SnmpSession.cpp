/*
 * Keeps one net-snmp session for one SensorTarget. The first GetNext opens it through Open, which
 * builds a netsnmp_session from the target (the community for v1/v2c; for v3 the user, the
 * security level and keys derived from the passwords), passes it to snmp_sess_open and wipes the
 * temporary copies of secrets. GetNext sends a single GETNEXT PDU, checks the reply against the
 * request and copies each variable into SnmpBinding values, so that no net-snmp memory outlives
 * the call. The destructor closes the handle and wipes the secrets kept in the target.
 */
#include "SnmpSession.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <cstring>
#include <mutex>

namespace kvxsnmp {

namespace {

// net-snmp's global state: set up once, reading no configuration files, no
// MIB files and no persistent state, so that what the sensor does depends
// on its URI and auth file alone.
void InitNetSnmp() {
  // call_once runs the setup once per process, even when sensors are built at the same time on
  // several threads.
  static std::once_flag once;
  std::call_once(once, [] {
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_set_mib_directory("");
    ::setenv("MIBS", "", 0);
    // Runs after all the flags, so they already hold when net-snmp starts up.
    init_snmp("kvxspool");
  });
}

// Wipes a secret's bytes before its memory is given back.
void Wipe(std::string& secret) {
  // Unlike a plain memset on a string that is about to be cleared, explicit_bzero is not dropped
  // by the optimizer as a dead store.
  if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

// Fills the USM fields of session. The protocol OIDs are heap copies from snmp_duplicate_objid,
// which Open frees, and the keys are derived from the passwords with generate_Ku. Any auth
// protocol other than MD5, SHA-256 or SHA-512 maps to SHA-1, which is what "SHA" means. On failure
// the caller frees whatever OIDs were already set.
bool SetAuth(netsnmp_session& session, const SensorTarget& target, std::string* error) {
  const oid* protocol = usmHMACSHA1AuthProtocol;
  std::size_t length = OID_LENGTH(usmHMACSHA1AuthProtocol);
  if (target.authProtocol == "MD5") {
    protocol = usmHMACMD5AuthProtocol;
    length = OID_LENGTH(usmHMACMD5AuthProtocol);
  } else if (target.authProtocol == "SHA-256") {
    protocol = usmHMAC192SHA256AuthProtocol;
    length = OID_LENGTH(usmHMAC192SHA256AuthProtocol);
  } else if (target.authProtocol == "SHA-512") {
    protocol = usmHMAC384SHA512AuthProtocol;
    length = OID_LENGTH(usmHMAC384SHA512AuthProtocol);
  }
  session.securityAuthProto = snmp_duplicate_objid(protocol, length);
  session.securityAuthProtoLen = length;
  // This is in and out: it gives generate_Ku the buffer's capacity and receives the length of the
  // derived key.
  session.securityAuthKeyLen = USM_AUTH_KU_LEN;
  // A local copy, because target is const and the copy has to be wiped after use.
  std::string password = target.authPassword;
  int result = generate_Ku(session.securityAuthProto, static_cast<u_int>(session.securityAuthProtoLen),
                           reinterpret_cast<const u_char*>(password.data()), password.size(),
                           session.securityAuthKey, &session.securityAuthKeyLen);
  Wipe(password);
  if (result != SNMPERR_SUCCESS) {
    *error = "cannot derive the SNMPv3 authentication key";
    return false;
  }
  if (target.privProtocol.empty()) return true;
  // Any privacy protocol other than "DES" uses AES.
  const oid* privacy = target.privProtocol == "DES" ? usmDESPrivProtocol : usmAESPrivProtocol;
  std::size_t privacyLength =
      target.privProtocol == "DES" ? OID_LENGTH(usmDESPrivProtocol) : OID_LENGTH(usmAESPrivProtocol);
  session.securityPrivProto = snmp_duplicate_objid(privacy, privacyLength);
  session.securityPrivProtoLen = privacyLength;
  session.securityPrivKeyLen = USM_PRIV_KU_LEN;
  password = target.privPassword;
  // As USM does, the privacy key is derived with the authentication protocol's hash; only the
  // password differs.
  result = generate_Ku(session.securityAuthProto, static_cast<u_int>(session.securityAuthProtoLen),
                       reinterpret_cast<const u_char*>(password.data()), password.size(), session.securityPrivKey,
                       &session.securityPrivKeyLen);
  Wipe(password);
  if (result != SNMPERR_SUCCESS) {
    *error = "cannot derive the SNMPv3 privacy key";
    return false;
  }
  return true;
}

// Returns the session's last error as text. The library allocates the text, so it is freed once
// copied; the numeric error codes are not used.
std::string SessionError(void* handle) {
  char* text = nullptr;
  int libraryError = 0;
  int systemError = 0;
  snmp_sess_error(handle, &systemError, &libraryError, &text);
  std::string message = text ? text : "unknown SNMP error";
  SNMP_FREE(text);
  return message;
}

// Copies one variable into an SnmpValue that owns its data. asnType keeps the raw type for every
// kind, so an Other value still tells what it was.
SnmpValue CopyValue(const netsnmp_variable_list& variable) {
  SnmpValue value;
  value.asnType = variable.type;
  switch (variable.type) {
    case SNMP_NOSUCHOBJECT:
    case SNMP_NOSUCHINSTANCE:
    case SNMP_ENDOFMIBVIEW:
      value.kind = SnmpValue::Kind::Missing;
      break;
    case ASN_INTEGER:
      value.kind = SnmpValue::Kind::Integer;
      // A null value pointer gives 0 instead of being dereferenced.
      value.integer = variable.val.integer ? *variable.val.integer : 0;
      break;
    case ASN_GAUGE:
    case ASN_COUNTER:
    case ASN_TIMETICKS:
      value.kind = SnmpValue::Kind::Integer;
      // The unsigned 32-bit types pass through uint32_t so that they read back non-negative: a
      // stored -1 becomes 4294967295.
      value.integer = variable.val.integer ? static_cast<std::uint32_t>(*variable.val.integer) : 0;
      break;
    case ASN_OCTET_STR:
      value.kind = SnmpValue::Kind::Octets;
      // octetLength keeps the length that was sent, while octets holds at most kMaxOctets: a
      // 5000-byte string keeps 4096 bytes and reports 5000.
      value.octetLength = variable.val_len;
      if (variable.val.string) {
        value.octets.assign(reinterpret_cast<const char*>(variable.val.string),
                            std::min<std::size_t>(variable.val_len, SnmpSession::kMaxOctets));
      }
      break;
    default:
      value.kind = SnmpValue::Kind::Other;
      break;
  }
  return value;
}

}  // namespace

SnmpSession::SnmpSession(SensorTarget target, const SessionTiming& timing)
    : target_(std::move(target)), timing_(timing) {
  // Contacts no printer; the session opens at the first GetNext.
  InitNetSnmp();
}

SnmpSession::~SnmpSession() {
  if (handle_) snmp_sess_close(handle_);
  Wipe(target_.community);
  Wipe(target_.authPassword);
  Wipe(target_.privPassword);
}

bool SnmpSession::Open(std::string* error) {
  // An open handle is reused. After a failed open handle_ stays null, so the next request tries
  // again.
  if (handle_) return true;
  netsnmp_session session;
  snmp_sess_init(&session);
  // peername points into peer, and community and user are likewise locals. They must live until
  // snmp_sess_open below.
  std::string peer = target_.PeerName();
  session.peername = peer.data();
  // net-snmp takes the timeout in microseconds: 1000 ms becomes 1,000,000.
  session.timeout = static_cast<long>(timing_.timeoutMilliseconds) * 1000;
  session.retries = timing_.retries;
  // Copies, so that target_ keeps its own values and the bytes handed to net-snmp can be wiped
  // afterwards.
  std::string community = target_.community;
  std::string user = target_.user;
  switch (target_.version) {
    case SnmpVersion::V1:
    case SnmpVersion::V2c:
      session.version = target_.version == SnmpVersion::V1 ? SNMP_VERSION_1 : SNMP_VERSION_2c;
      session.community = reinterpret_cast<u_char*>(community.data());
      session.community_len = community.size();
      break;
    case SnmpVersion::V3:
      session.version = SNMP_VERSION_3;
      session.securityName = user.data();
      session.securityNameLen = user.size();
      // No auth protocol gives noAuthNoPriv, auth without privacy gives authNoPriv, and both give
      // authPriv.
      session.securityLevel = target_.authProtocol.empty()   ? SNMP_SEC_LEVEL_NOAUTH
                              : target_.privProtocol.empty() ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                                             : SNMP_SEC_LEVEL_AUTHPRIV;
      if (!target_.authProtocol.empty() && !SetAuth(session, target_, error)) {
        SNMP_FREE(session.securityAuthProto);
        SNMP_FREE(session.securityPrivProto);
        return false;
      }
      break;
  }
  // snmp_sess_open copies what it keeps.
  handle_ = snmp_sess_open(&session);
  // Frees the OID copies and zeroes the derived keys whether or not the open worked.
  SNMP_FREE(session.securityAuthProto);
  SNMP_FREE(session.securityPrivProto);
  explicit_bzero(session.securityAuthKey, sizeof session.securityAuthKey);
  explicit_bzero(session.securityPrivKey, sizeof session.securityPrivKey);
  Wipe(community);
  if (!handle_) {
    *error = "cannot open an SNMP session: " + std::string(snmp_api_errstring(snmp_errno));
    return false;
  }
  return true;
}

bool SnmpSession::GetNext(const std::vector<Oid>& names, std::vector<SnmpBinding>* out, std::string* error) {
  out->clear();
  if (!Open(error)) return false;
  netsnmp_pdu* request = snmp_pdu_create(SNMP_MSG_GETNEXT);
  for (const Oid& name : names) {
    std::vector<oid> wide(name.begin(), name.end());
    snmp_add_null_var(request, wide.data(), wide.size());
  }
  netsnmp_pdu* response = nullptr;
  // All names go into one PDU as null-valued variables, so the printer answers them in one round
  // trip.
  int status = snmp_sess_synch_response(handle_, request, &response);
  if (status == STAT_TIMEOUT) {
    if (response) snmp_free_pdu(response);
    *error = "no answer within " + std::to_string(timing_.timeoutMilliseconds) + " ms (" +
             std::to_string(timing_.retries) + " retries)";
    return false;
  }
  if (status != STAT_SUCCESS || !response) {
    if (response) snmp_free_pdu(response);
    *error = SessionError(handle_);
    return false;
  }
  bool ok = true;
  if (response->errstat == SNMP_ERR_NOSUCHNAME) {
    // SNMPv1's way of saying that a GETNEXT went past the last object.
    for (const Oid& name : names) out->push_back({name, SnmpValue{}});
  } else if (response->errstat != SNMP_ERR_NOERROR) {
    *error = "error reply: " + std::string(snmp_errstring(static_cast<int>(response->errstat)));
    ok = false;
  } else {
    for (netsnmp_variable_list* variable = response->variables; variable; variable = variable->next_variable) {
      SnmpBinding binding;
      // A name longer than MAX_OID_LEN, or with a sub-identifier above 32 bits, is kept as an
      // empty name rather than cut short; its value is still copied.
      bool fits = variable->name_length <= MAX_OID_LEN;
      for (std::size_t i = 0; fits && i < variable->name_length; ++i) {
        if (variable->name[i] > UINT32_MAX) fits = false;
        binding.name.push_back(static_cast<std::uint32_t>(variable->name[i]));
      }
      if (!fits) binding.name.clear();
      binding.value = CopyValue(*variable);
      out->push_back(std::move(binding));
      // Stops after one extra binding. With 3 names and a reply of 10 variables, 4 are collected
      // and the check below fails with "reply with 4 values for a request of 3".
      if (out->size() > names.size()) break;
    }
    if (out->size() != names.size()) {
      *error = "reply with " + std::to_string(out->size()) + " values for a request of " +
               std::to_string(names.size());
      ok = false;
    }
  }
  // Reached by both the success path and the error-reply paths, so the response is freed either
  // way.
  snmp_free_pdu(response);
  return ok;
}

}  // namespace kvxsnmp
