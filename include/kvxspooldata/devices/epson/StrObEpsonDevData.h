// The document of an Epson object that keeps its settings as XML: the page
// geometry and job texts that the job writer fills in, and the device
// options (TDevParms, itself an XML context) that the settings page edits.
//
//   <StrObEpsonDevData>
//     <TOP>..</TOP> <BOT/> <PDX/> <PDY/> <REH/> <REV/> <MSH/> <MSV/> <PWM/>
//     <JON>job name</JON> <JOS>journal</JOS>
//     <DevParms> the device options' own element </DevParms>
//   </StrObEpsonDevData>
//
// Numbers are decimal. Reading takes the elements in any order, ignores
// unknown ones and attributes, and keeps the current value of a missing
// one; a text that is not a number reads as 0, blanks around it do not
// count.
#pragma once

#include <kvxspooldata/platform/CString.h>
#include <kvxspooldata/services/XmlCtxt.h>

template <class TDevParms>
class CStrObEpsonDevData : public CXmlCtxt {
 public:
  CStrObEpsonDevData() = default;
  CStrObEpsonDevData(const CStrObEpsonDevData&) = default;
  CStrObEpsonDevData& operator=(const CStrObEpsonDevData&) = default;
  ~CStrObEpsonDevData() override = default;

  int m_nPageFormatTop = 0;      // TOP: ESC ( c
  int m_nPageFormatBottom = 0;   // BOT: ESC ( c
  int m_nPaperWidth = 0;         // PDX: ESC ( S
  int m_nPaperLength = 0;        // PDY: ESC ( S
  int m_nREH = 0;                // REH: kept, never sent
  int m_nREV = 0;                // REV: kept, never sent
  int m_nUnitDivisorVertical = 0;    // MSV: ESC ( U, ESC ( D
  int m_nUnitDivisorHorizontal = 0;  // MSH: ESC ( U, ESC ( D
  int m_nBorderless = 0;         // PWM: 0 off; borderless cut, and > 0 the borderless page
  CStringW m_strJobName;         // JON
  CStringW m_strJournal;         // JOS: the job writer's journal text
  TDevParms m_DevParms;

  // Calls visit(tag, field) for every field of the outer element in
  // document order (MSH before MSV); field is an int or CStringW lvalue.
  template <class Visit>
  void VisitFields(Visit&& visit);

 protected:
  void OnXmlSave() override;
  void OnXmlText(const wchar_t* text) override;
  int OnXmlElementBegin() override;
};

template <class TDevParms>
template <class Visit>
void CStrObEpsonDevData<TDevParms>::VisitFields(Visit&& visit) {
  visit(L"TOP", m_nPageFormatTop);
  visit(L"BOT", m_nPageFormatBottom);
  visit(L"PDX", m_nPaperWidth);
  visit(L"PDY", m_nPaperLength);
  visit(L"REH", m_nREH);
  visit(L"REV", m_nREV);
  visit(L"MSH", m_nUnitDivisorHorizontal);
  visit(L"MSV", m_nUnitDivisorVertical);
  visit(L"PWM", m_nBorderless);
  visit(L"JON", m_strJobName);
  visit(L"JOS", m_strJournal);
}
