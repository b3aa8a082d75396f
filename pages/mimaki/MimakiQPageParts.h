// The pieces the Mimaki Q-command pages share: data exchange that keeps a
// stored value without an item, the quality lists built from a pass list,
// and the groups of controls that several pages have (ink layers, drying,
// feed correction, heaters, heater times, vacuum): their exchange, enabling
// rules, journal lines and copying between object and page.
//
// The group templates work on any object or page that has the group's
// members under their record names (m_bSendOverprint, m_nOverprint, ...).
#pragma once

#include <kvxspooldata/pages/ChangeJournal.h>
#include <kvxspooldata/pages/DataExchange.h>
#include <kvxspooldata/pages/mimaki/MimakiQPage.h>

#include "devices/mimaki/MimakiQCommands.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace kvx::mimaki {

using Id = CMimakiQPage::ControlId;

// --- Data exchange -----------------------------------------------------------

// As DDX_Radio, but when no button is chosen (the stored value has none)
// the member keeps its value.
void DDX_RadioKeep(CDataExchange* pDX, int id, int& value);
// As DDX_CBIndex, likewise.
void DDX_CBIndexKeep(CDataExchange* pDX, int id, int& index);
// A combo box whose item i stands for values[i]: it shows the first item of
// the member's value, none when there is none; OK with no item keeps the
// member.
void DDX_CBValue(CDataExchange* pDX, int id, int& value, std::span<const int> values);

// --- Names in the journal ----------------------------------------------------

inline constexpr std::array<const wchar_t*, 4> kDotSizeNames = {L"Variable", L"Small", L"Medium", L"Big"};
inline constexpr std::array<const wchar_t*, 5> kFanLevelNames = {L"Off", L"25%", L"50%", L"75%", L"100%"};

// The name of a list value; a value outside the list appears as its number.
CStringW NameOf(std::span<const wchar_t* const> names, int value);
// "Unidirectional" for 1, else "Bidirectional".
const wchar_t* DirectionName(int direction);

// --- Quality lists -----------------------------------------------------------

// One item per entry of a pass or mode list: string 20747 ("%d Pass") in the
// page's language with the pass count as sent, " HiSpeed" added where the
// rule gives the high-speed flag; without a rule the entry is the count.
// values holds what the page stores for each item: the entry's number, or
// its index.
struct QualityList {
  std::vector<CStringW> items;
  std::vector<int> values;
};
enum class QualityValue { EntryNumber, Index };
QualityList MakeQualityList(const CStringW& list, std::optional<HighSpeedRule> rule, QualityValue stored,
                            const CStringW& language);

// A line with the pass count as sent when the stored pass value changed,
// formatted with format ("%d Pass\n"), or with highSpeedFormat when given
// and the new value is a high-speed one.
void JournalPasses(ChangeJournal& j, int before, int after, HighSpeedRule rule, const wchar_t* format,
                   const wchar_t* highSpeedFormat = nullptr);

// --- Groups of controls ------------------------------------------------------

inline constexpr CheckRule kOverprintRules[] = {{Id::IDC_OVERPRINT, Id::IDC_SEND_OVERPRINT},
                                                {Id::IDC_OVERPRINT_SPIN, Id::IDC_SEND_OVERPRINT}};
inline constexpr CheckRule kDryingRules[] = {{Id::IDC_DRYTIME_SCAN, Id::IDC_SEND_DRYTIME_SCAN},
                                             {Id::IDC_DRYTIME_END, Id::IDC_SEND_DRYTIME_END}};
inline constexpr CheckRule kFeedCorrectionRules[] = {{Id::IDC_FEED_CORRECTION, Id::IDC_SEND_FEED_CORRECTION}};
inline constexpr CheckRule kHeaterRules[] = {
    {Id::IDC_PRE_HEATER, Id::IDC_HEATER},   {Id::IDC_PRE_HEATER_TEMP, Id::IDC_PRE_HEATER, Id::IDC_HEATER},
    {Id::IDC_PRINT_HEATER, Id::IDC_HEATER}, {Id::IDC_PRINT_HEATER_TEMP, Id::IDC_PRINT_HEATER, Id::IDC_HEATER},
    {Id::IDC_AFTER_HEATER, Id::IDC_HEATER}, {Id::IDC_AFTER_HEATER_TEMP, Id::IDC_AFTER_HEATER, Id::IDC_HEATER},
};
inline constexpr CheckRule kHeaterTimeRules[] = {
    {Id::IDC_STANDBY, Id::IDC_HEATER},
    {Id::IDC_STANDBY_TIME, Id::IDC_STANDBY, Id::IDC_HEATER},
    {Id::IDC_OFF_TIME, Id::IDC_HEATER},
    {Id::IDC_OFF_TIME_MINUTES, Id::IDC_OFF_TIME, Id::IDC_HEATER},
};
inline constexpr CheckRule kVacuumRules[] = {{Id::IDC_VACUUM_LEVEL, Id::IDC_VACUUM}};
// The JV33's white-ink group: print order and layer mode follow the check.
inline constexpr CheckRule kWhiteInkRules[] = {{Id::IDC_PRINT_ORDER, Id::IDC_WHITE_INK},
                                               {Id::IDC_LAYER_MODE, Id::IDC_WHITE_INK}};

// Ink layers, 1 to 9.
template <class Page>
void ExchangeOverprint(CDataExchange* pDX, Page& p) {
  DDX_Check(pDX, Id::IDC_SEND_OVERPRINT, p.m_bSendOverprint);
  DDX_Text(pDX, Id::IDC_OVERPRINT, p.m_nOverprint);
  DDV_MinMaxInt(pDX, p.m_nOverprint, 1, 9);
}
template <class To, class From>
void CopyOverprint(To& to, const From& from) {
  to.m_bSendOverprint = from.m_bSendOverprint;
  to.m_nOverprint = from.m_nOverprint;
}
template <class Object, class Page>
void JournalOverprint(ChangeJournal& j, const Object& o, const Page& p) {
  j.Flag(L"SendOverprint %s\n", o.m_bSendOverprint, p.m_bSendOverprint);
  j.Number(L"Overprint %d\n", o.m_nOverprint, p.m_nOverprint);
}

// Drying per scan 0 to 99 (tenths), before cutting 0 to 999 (seconds).
template <class Page>
void ExchangeDrying(CDataExchange* pDX, Page& p) {
  DDX_Check(pDX, Id::IDC_SEND_DRYTIME_SCAN, p.m_bSendDryTimeScan);
  DDX_Text(pDX, Id::IDC_DRYTIME_SCAN, p.m_nDryTimeScan);
  DDV_MinMaxInt(pDX, p.m_nDryTimeScan, 0, 99);
  DDX_Check(pDX, Id::IDC_SEND_DRYTIME_END, p.m_bSendDryTimeEnd);
  DDX_Text(pDX, Id::IDC_DRYTIME_END, p.m_nDryTimeEnd);
  DDV_MinMaxInt(pDX, p.m_nDryTimeEnd, 0, 999);
}
template <class To, class From>
void CopyDrying(To& to, const From& from) {
  to.m_bSendDryTimeScan = from.m_bSendDryTimeScan;
  to.m_nDryTimeScan = from.m_nDryTimeScan;
  to.m_bSendDryTimeEnd = from.m_bSendDryTimeEnd;
  to.m_nDryTimeEnd = from.m_nDryTimeEnd;
}
template <class Object, class Page>
void JournalDrying(ChangeJournal& j, const Object& o, const Page& p) {
  j.Flag(L"SendDryTimeScan %s\n", o.m_bSendDryTimeScan, p.m_bSendDryTimeScan);
  j.Number(L"DryTimeScan %d\n", o.m_nDryTimeScan, p.m_nDryTimeScan);
  j.Flag(L"SendDryTimeEnd %s\n", o.m_bSendDryTimeEnd, p.m_bSendDryTimeEnd);
  j.Number(L"DryTimeEnd %d\n", o.m_nDryTimeEnd, p.m_nDryTimeEnd);
}

// Media feed correction, -255 to 255.
template <class Page>
void ExchangeFeedCorrection(CDataExchange* pDX, Page& p) {
  DDX_Check(pDX, Id::IDC_SEND_FEED_CORRECTION, p.m_bSendFeedCorrection);
  DDX_Text(pDX, Id::IDC_FEED_CORRECTION, p.m_nFeedCorrection);
  DDV_MinMaxInt(pDX, p.m_nFeedCorrection, -255, 255);
}
template <class To, class From>
void CopyFeedCorrection(To& to, const From& from) {
  to.m_bSendFeedCorrection = from.m_bSendFeedCorrection;
  to.m_nFeedCorrection = from.m_nFeedCorrection;
}
template <class Object, class Page>
void JournalFeedCorrection(ChangeJournal& j, const Object& o, const Page& p) {
  j.Flag(L"SendFeedCorrection %s\n", o.m_bSendFeedCorrection, p.m_bSendFeedCorrection);
  j.Number(L"FeedCorrection %d\n", o.m_nFeedCorrection, p.m_nFeedCorrection);
}

// The heater group: pre-, print and after-heater, 20 to 50 degrees.
template <class Page>
void ExchangeHeaters(CDataExchange* pDX, Page& p) {
  DDX_Check(pDX, Id::IDC_HEATER, p.m_bUseHeaterGlobal);
  DDX_Check(pDX, Id::IDC_PRE_HEATER, p.m_bUsePreHeater);
  DDX_Text(pDX, Id::IDC_PRE_HEATER_TEMP, p.m_nPreHeaterTemp);
  DDV_MinMaxInt(pDX, p.m_nPreHeaterTemp, 20, 50);
  DDX_Check(pDX, Id::IDC_PRINT_HEATER, p.m_bUsePrintHeater);
  DDX_Text(pDX, Id::IDC_PRINT_HEATER_TEMP, p.m_nPrintHeaterTemp);
  DDV_MinMaxInt(pDX, p.m_nPrintHeaterTemp, 20, 50);
  DDX_Check(pDX, Id::IDC_AFTER_HEATER, p.m_bUseAfterHeater);
  DDX_Text(pDX, Id::IDC_AFTER_HEATER_TEMP, p.m_nAfterHeaterTemp);
  DDV_MinMaxInt(pDX, p.m_nAfterHeaterTemp, 20, 50);
}
template <class To, class From>
void CopyHeaters(To& to, const From& from) {
  to.m_bUseHeaterGlobal = from.m_bUseHeaterGlobal;
  to.m_bUsePreHeater = from.m_bUsePreHeater;
  to.m_nPreHeaterTemp = from.m_nPreHeaterTemp;
  to.m_bUsePrintHeater = from.m_bUsePrintHeater;
  to.m_nPrintHeaterTemp = from.m_nPrintHeaterTemp;
  to.m_bUseAfterHeater = from.m_bUseAfterHeater;
  to.m_nAfterHeaterTemp = from.m_nAfterHeaterTemp;
}
template <class Object, class Page>
void JournalHeaters(ChangeJournal& j, const Object& o, const Page& p) {
  j.Flag(L"UseHeaterGlobal %s\n", o.m_bUseHeaterGlobal, p.m_bUseHeaterGlobal);
  j.Flag(L"UsePreHeater %s\n", o.m_bUsePreHeater, p.m_bUsePreHeater);
  j.Number(L"PreHeaterTemp %d\n", o.m_nPreHeaterTemp, p.m_nPreHeaterTemp);
  j.Flag(L"UsePrintHeater %s\n", o.m_bUsePrintHeater, p.m_bUsePrintHeater);
  j.Number(L"PrintHeaterTemp %d\n", o.m_nPrintHeaterTemp, p.m_nPrintHeaterTemp);
  j.Flag(L"UseAfterHeater %s\n", o.m_bUseAfterHeater, p.m_bUseAfterHeater);
  j.Number(L"AfterHeaterTemp %d\n", o.m_nAfterHeaterTemp, p.m_nAfterHeaterTemp);
}

// Heater stand-by and off time, 0 to 90 minutes.
template <class Page>
void ExchangeHeaterTimes(CDataExchange* pDX, Page& p) {
  DDX_Check(pDX, Id::IDC_STANDBY, p.m_bUseStandByTime);
  DDX_Text(pDX, Id::IDC_STANDBY_TIME, p.m_nStandByTime);
  DDV_MinMaxInt(pDX, p.m_nStandByTime, 0, 90);
  DDX_Check(pDX, Id::IDC_OFF_TIME, p.m_bUseOFFTime);
  DDX_Text(pDX, Id::IDC_OFF_TIME_MINUTES, p.m_nOFFTime);
  DDV_MinMaxInt(pDX, p.m_nOFFTime, 0, 90);
}
template <class To, class From>
void CopyHeaterTimes(To& to, const From& from) {
  to.m_bUseStandByTime = from.m_bUseStandByTime;
  to.m_nStandByTime = from.m_nStandByTime;
  to.m_bUseOFFTime = from.m_bUseOFFTime;
  to.m_nOFFTime = from.m_nOFFTime;
}
template <class Object, class Page>
void JournalHeaterTimes(ChangeJournal& j, const Object& o, const Page& p) {
  j.Flag(L"UseStandByTime %s\n", o.m_bUseStandByTime, p.m_bUseStandByTime);
  j.Number(L"StandByTime %d\n", o.m_nStandByTime, p.m_nStandByTime);
  j.Flag(L"UseOFFTime %s\n", o.m_bUseOFFTime, p.m_bUseOFFTime);
  j.Number(L"OFFTime %d\n", o.m_nOFFTime, p.m_nOFFTime);
}

// The vacuum fan: its switch and the level list.
template <class Page>
void ExchangeVacuum(CDataExchange* pDX, Page& p) {
  DDX_Check(pDX, Id::IDC_VACUUM, p.m_bUseAbsorbationFan);
  DDX_CBIndexKeep(pDX, Id::IDC_VACUUM_LEVEL, p.m_nAbsorbationFanLevel);
}
template <class To, class From>
void CopyVacuum(To& to, const From& from) {
  to.m_bUseAbsorbationFan = from.m_bUseAbsorbationFan;
  to.m_nAbsorbationFanLevel = from.m_nAbsorbationFanLevel;
}

// The JV33's white-ink group: the check, print order and layer mode (shown
// only for a printer with white ink).
template <class Page>
void ExchangeWhiteInk(CDataExchange* pDX, Page& p) {
  DDX_Check(pDX, Id::IDC_WHITE_INK, p.m_bUseWhiteInk);
  DDX_CBIndexKeep(pDX, Id::IDC_PRINT_ORDER, p.m_nPrintOrder);
  DDX_CBIndexKeep(pDX, Id::IDC_LAYER_MODE, p.m_nLayerMode);
}
template <class To, class From>
void CopyWhiteInk(To& to, const From& from) {
  to.m_bUseWhiteInk = from.m_bUseWhiteInk;
  to.m_nPrintOrder = from.m_nPrintOrder;
  to.m_nLayerMode = from.m_nLayerMode;
}
template <class Object, class Page>
void JournalVacuumLevel(ChangeJournal& j, const Object& o, const Page& p, std::span<const wchar_t* const> names) {
  j.Choice(L"UseAbsorbationFanLevel %s\n", o.m_nAbsorbationFanLevel != p.m_nAbsorbationFanLevel,
           NameOf(names, p.m_nAbsorbationFanLevel));
}
template <class Object, class Page>
void JournalVacuum(ChangeJournal& j, const Object& o, const Page& p, std::span<const wchar_t* const> names) {
  j.Flag(L"UseAbsorbationFan %s\n", o.m_bUseAbsorbationFan, p.m_bUseAbsorbationFan);
  JournalVacuumLevel(j, o, p, names);
}

// The JV33's settings from ink layers to the after-heater, as one group:
// the pages of the JV33, JV5, TS3 and CJV show them in this order.
template <class Page>
void ExchangeInkToHeaters(CDataExchange* pDX, Page& p) {
  ExchangeOverprint(pDX, p);
  ExchangeDrying(pDX, p);
  ExchangeFeedCorrection(pDX, p);
  ExchangeHeaters(pDX, p);
}
template <class To, class From>
void CopyInkToHeaters(To& to, const From& from) {
  CopyOverprint(to, from);
  CopyDrying(to, from);
  CopyFeedCorrection(to, from);
  CopyHeaters(to, from);
}
template <class Object, class Page>
void JournalInkToHeaters(ChangeJournal& j, const Object& o, const Page& p) {
  JournalOverprint(j, o, p);
  JournalDrying(j, o, p);
  JournalFeedCorrection(j, o, p);
  JournalHeaters(j, o, p);
}

// "%d Pass\n" for a quality column that changed, when the pass list has
// exactly the three entries low, medium and high: the new column's entry.
void JournalPassListEntry(ChangeJournal& j, const CStringW& passList, int before, int after);

// The direction radio (bidirectional, unidirectional) and the dot-size radio.
template <class Object, class Page>
void JournalDotSize(ChangeJournal& j, const Object& o, const Page& p) {
  j.Choice(L"Dotsize %s\n", o.m_nDotSize != p.m_nDotSize, NameOf(kDotSizeNames, p.m_nDotSize));
}
template <class Object, class Page>
void JournalDirection(ChangeJournal& j, const Object& o, const Page& p) {
  j.Choice(L"PrintDirection %s\n", o.m_nDirection != p.m_nDirection, DirectionName(p.m_nDirection));
}

}  // namespace kvx::mimaki
