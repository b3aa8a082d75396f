/*
 * Lists what sets the Mimaki port-dialogue classes apart. Each class has a record, given as its
 * persisted fields in order, each with the layout version that added it. Each class also has one
 * PortDialogueClass row holding that record, its layout version, which parts of the dialogue it
 * has, and its status-monitor id. TS300P and UCJV300 share kTrailerRecord, so a change to it
 * reaches both classes.
 */
#include "devices/mimaki/MimakiPortDialogueClasses.h"

#include <kvxspooldata/devices/mimaki/StrObMimakiJV300.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiTS300P.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiUCJV300.h>
#include <kvxspooldata/devices/mimaki/StrObMimakiUJV100.h>

namespace kvx::mimaki {
namespace {

using enum PortDialogueField;

// One line per layout version.
constexpr PortDialogueRecordEntry kJV300Record[] = {
    {Command, 1}, {Value1, 1}, {Value2, 1}, {MultiplyByCopies, 1},
    {SleepSeconds, 2},
    {Format, 3}, {PortParameter, 3}, {PortParameterValue, 3},
    {RowShiftRequest, 4}, {RowShiftReplyLength, 4}, {RowShift, 4},
};

// TS300P and UCJV300.
constexpr PortDialogueRecordEntry kTrailerRecord[] = {
    {Command, 1}, {Value1, 1}, {Value2, 1}, {MultiplyByCopies, 1}, {Format, 1}, {PortParameter, 1},
    {PortParameterValue, 1},
    {SleepSeconds, 2},
    {RowShiftRequest, 3}, {RowShiftReplyLength, 3}, {RowShift, 3},
    {Trailer, 4},
};

// Every field dates from version 1, and there are no row-shift or trailer fields, matching the
// false row-shift and trailer flags of its row.
constexpr PortDialogueRecordEntry kUJV100Record[] = {
    {Command, 1}, {Value1, 1}, {Value2, 1}, {MultiplyByCopies, 1}, {SleepSeconds, 1}, {Format, 1},
    {PortParameter, 1}, {PortParameterValue, 1},
};

}  // namespace

// The class differences:    layout version                record          row shift trailer size check monitor id
constinit const PortDialogueClass kJV300Dialogue{CStrObMimakiJV300::VERSION,     kJV300Record,   true,  false, true,  3};
// The TS300P and UCJV300 rows differ only in their layout version.
constinit const PortDialogueClass kTS300PDialogue{CStrObMimakiTS300P::VERSION,   kTrailerRecord, true,  true,  false, 3};
constinit const PortDialogueClass kUCJV300Dialogue{CStrObMimakiUCJV300::VERSION, kTrailerRecord, true,  true,  false, 3};
constinit const PortDialogueClass kUJV100Dialogue{CStrObMimakiUJV100::VERSION,   kUJV100Record,  false, false, true,  3};

}  // namespace kvx::mimaki
