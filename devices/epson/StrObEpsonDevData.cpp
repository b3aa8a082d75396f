/*
 * Saves and loads a device data record as XML: its own fields become child elements, followed by a
 * DevParms child whose contents the TDevParms member writes and reads. The template is compiled
 * here for CDevParmsDataScTx000 only.
 */
#include <kvxspooldata/devices/epson/StrObEpsonDevData.h>

#include <kvxspooldata/devices/epson/DevParmsDataScTx000.h>

#include "devices/epson/XmlFieldText.h"

namespace {
constexpr const wchar_t* kElement = L"StrObEpsonDevData";
constexpr const wchar_t* kDevParmsElement = L"DevParms";
}  // namespace

template <class TDevParms>
void CStrObEpsonDevData<TDevParms>::OnXmlSave() {
  XmlBeginElement(kElement);
  VisitFields([this](const wchar_t* tag, auto& field) {
    XmlBeginElement(tag);
    XmlSetText(kvx::epson::FieldText(field));
    XmlEndElement();
  });
  XmlBeginElement(kDevParmsElement);
  // m_DevParms writes through this object, so its elements nest inside DevParms.
  m_DevParms.XmlSaveTo(*this);
  XmlEndElement();
  XmlEndElement();
}

template <class TDevParms>
void CStrObEpsonDevData<TDevParms>::OnXmlText(const wchar_t* text) {
  if (XmlGetTag(1) != kElement) return;
  const CStringW& tag = XmlGetTag(0);
  VisitFields([&](const wchar_t* name, auto& field) {
    if (tag == name) kvx::epson::ReadFieldText(text, field);
  });
}

template <class TDevParms>
int CStrObEpsonDevData<TDevParms>::OnXmlElementBegin() {
  if (XmlGetTag(1) != kElement) return 0;
  const CStringW& tag = XmlGetTag(0);
  if (tag == kDevParmsElement) {
    // Returning 1 marks the DevParms element as handled by m_DevParms; every other element returns
    // 0.
    m_DevParms.XmlLoadFrom(*this);
    return 1;
  }
  // A text arrives in pieces that are appended: an element that is there
  // starts its text anew, so an empty element gives an empty text.
  VisitFields([&](const wchar_t* name, auto& field) {
    // Only CStringW fields are cleared here; other field types are left for OnXmlText.
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, CStringW>) {
      if (tag == name) field.Empty();
    }
  });
  return 0;
}

template class CStrObEpsonDevData<CDevParmsDataScTx000>;
