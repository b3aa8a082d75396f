#!/usr/bin/env python3
"""A printer for snmpd's pass_persist: serves the Host Resources MIB's
hrPrinterTable and the Printer MIB's input, marker supplies and alert
tables from a JSON state file that the test rewrites while it runs (read
anew for every request), and appends each answer to a log file.

State file (every key optional):
  {"device": 1,
   "status": 3,                       hrPrinterStatus
   "errors": "40 00",                 hrPrinterDetectedErrorState, hex octets
   "inputs": [{"index": 1, "unit": 4, "max": 50000, "level": 12000,
               "status": 0, "media_name": "Glossy", "media_type": "paper"}],
   "input_rows": 1000,                that many generated input rows instead
   "supplies": [{"index": 1, "class": 3, "description": "Cyan ink",
                 "unit": 15, "max": 1000, "level": 450}],
   "alerts": [{"index": 1, "severity": 3, "description": "Door open"}]}
A value may also be {"type": "string", "value": "..."} to send any type
(pass_persist's type names: integer, gauge, string, octet, objectid, ...).

Usage: printer_mib_agent.py STATE.json LOG
"""
import json
import sys

HR_PRINTER = (1, 3, 6, 1, 2, 1, 25, 3, 5, 1)
PRT_INPUT = (1, 3, 6, 1, 2, 1, 43, 8, 2, 1)
PRT_SUPPLIES = (1, 3, 6, 1, 2, 1, 43, 11, 1, 1)
PRT_ALERT = (1, 3, 6, 1, 2, 1, 43, 18, 1, 1)

INPUT_COLUMNS = {"unit": 8, "max": 9, "level": 10, "status": 11, "media_name": 12, "media_type": 21}
SUPPLY_COLUMNS = {"class": 4, "description": 6, "unit": 7, "max": 8, "level": 9}
ALERT_COLUMNS = {"severity": 2, "description": 8}


def typed(value, default_type):
    if isinstance(value, dict):
        return value["type"], str(value["value"])
    if isinstance(value, str):
        return "string", value
    return default_type, str(value)


def read_state(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def table(state):
    """Every object served, as {oid tuple: (type, value)}."""
    objects = {}
    device = state.get("device", 1)
    if "status" in state:
        objects[HR_PRINTER + (1, device)] = typed(state["status"], "integer")
    if "errors" in state:
        errors = state["errors"]
        objects[HR_PRINTER + (2, device)] = typed(errors, "octet") if isinstance(errors, dict) else ("octet", errors)
    inputs = state.get("inputs", [])
    if "input_rows" in state:
        inputs = [{"index": i, "unit": 8, "max": 500, "level": 100, "status": 0, "media_name": "Tray %d" % i}
                  for i in range(1, state["input_rows"] + 1)]
    for entry, columns, rows in ((PRT_INPUT, INPUT_COLUMNS, inputs),
                                 (PRT_SUPPLIES, SUPPLY_COLUMNS, state.get("supplies", [])),
                                 (PRT_ALERT, ALERT_COLUMNS, state.get("alerts", []))):
        for row in rows:
            for key, column in columns.items():
                if key in row:
                    objects[entry + (column, device, row["index"])] = typed(row[key], "integer")
    return objects


def parse_oid(text):
    return tuple(int(part) for part in text.strip().strip(".").split(".") if part)


def dotted(oid):
    return "." + ".".join(str(part) for part in oid)


def main():
    state_path, log_path = sys.argv[1], sys.argv[2]
    log = open(log_path, "a", buffering=1)
    out = sys.stdout
    for line in sys.stdin:
        command = line.strip()
        if command == "PING":
            out.write("PONG\n")
        elif command in ("get", "getnext"):
            requested = parse_oid(sys.stdin.readline())
            objects = table(read_state(state_path))
            if command == "get":
                found = requested if requested in objects else None
            else:
                later = [oid for oid in objects if oid > requested]
                found = min(later) if later else None
            if found is None:
                out.write("NONE\n")
                log.write("%s %s NONE\n" % (command, dotted(requested)))
            else:
                kind, value = objects[found]
                out.write("%s\n%s\n%s\n" % (dotted(found), kind, value))
                log.write("%s %s %s %s %s\n" % (command, dotted(requested), dotted(found), kind, value))
        elif command == "set":
            sys.stdin.readline()
            sys.stdin.readline()
            out.write("not-writable\n")
        elif command == "":
            continue
        else:
            out.write("NONE\n")
        out.flush()


if __name__ == "__main__":
    main()
