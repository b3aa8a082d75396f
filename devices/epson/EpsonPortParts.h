// Sending an Epson command run to the port in the parts GenRawData joins.
#pragma once

#include <kvxspooldata/platform/CString.h>

#include <vector>

class IPort;
class CAbortable;

namespace kvx::epson {

// Writes each part whole, in order, looping while bytes remain. A write that
// fails (bit 0 of its result clear), or succeeds without taking a byte,
// ends that part; the next part is still tried. An empty part is not
// written. Returns false when any part failed or the job was aborted
// (checked before the first write and before each write; an aborted job
// stops writing). A null port writes nothing and returns true.
bool WriteParts(IPort* port, CAbortable* abort, const std::vector<CStringA>& parts,
                const wchar_t* function);

}  // namespace kvx::epson
