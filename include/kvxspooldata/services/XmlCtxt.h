// Base class for objects that load and save themselves as an XML document.
//
// Loading: LoadFromXml parses the whole document first (tinyxml2); only a
// well-formed document is then walked, element by element in document order,
// calling the hooks of this object:
//   for each element:  OnXmlElementBegin(), then, unless it returned nonzero,
//                      OnXmlAttrib(name, value) for each attribute in order and
//                      the element's content in order (OnXmlText for each
//                      piece of text, the hooks of each child element);
//                      finally OnXmlElementEnd().
// During a hook, XmlGetTag(0) is the current element's tag, XmlGetTag(1) its
// parent's, and so on up to the root; a depth beyond the root gives "".
// A subclass may hand an element to another object: inside
// OnXmlElementBegin it calls other.XmlLoadFrom(*this), which delivers the
// element's attributes and content to other's hooks, and returns nonzero so
// that they are not delivered here as well. The tag path is shared, so the
// other object sees the full path from the root.
//
// Saving: SaveToXml calls OnXmlSave(), which writes the content with
// XmlBeginElement, XmlSetAttrib, XmlSetText and XmlEndElement. A subclass
// writes an object it holds into the same document with
// held.XmlSaveTo(*this). The document needs exactly one root element, and
// attributes must be set before the element's first text or child.
//
// Text form: UTF-8 declaration, optional two-blank indentation that is only
// ever placed between tags, "&", "<", ">" (and '"' in attributes) as
// entities, a carriage return (and in attributes a tab and a line feed) as a
// character reference, text made only of white space entirely as character
// references, so that every text and attribute reads back exactly as it was
// written. Characters that XML 1.0 cannot carry at all (the zero character,
// the other control characters below U+0020, U+FFFE, U+FFFF) are written as
// U+FFFD.
//
// The parse state exists only during LoadFromXml and SaveToXml; copying or
// assigning a CXmlCtxt copies nothing (subclasses copy their fields).
#pragma once

#include <kvxspooldata/platform/CString.h>

namespace tinyxml2 {
class XMLElement;
}

class CXmlCtxt {
 public:
  CXmlCtxt() = default;
  CXmlCtxt(const CXmlCtxt&) {}
  CXmlCtxt& operator=(const CXmlCtxt&) { return *this; }
  virtual ~CXmlCtxt() = default;

  // Parses xml and walks it as described above. clearFirst nonzero calls
  // Clear() after a successful parse, before the walk. Returns 1 on success;
  // 0 for null, malformed or empty text (the object is left untouched then,
  // and the parser's message is logged as an error when logErrors is
  // nonzero), or when called during another load or save of this object.
  int LoadFromXml(const wchar_t* xml, int clearFirst, int logErrors);

  // Writes the document of OnXmlSave() into xml, with an XML declaration when
  // withDeclaration is nonzero and indented when indent is nonzero. Returns
  // 1 on success; 0 (xml unchanged, the fault logged) when OnXmlSave wrote no
  // root element or more than one, left an element open, ended one that was
  // not open, used an invalid name, set an attribute twice or after content.
  int SaveToXml(CStringW& xml, int withDeclaration, int indent);

  // Takes over the element that source is walking: its attributes and
  // content go to this object's hooks. Returns 1, or 0 when source is not in
  // the middle of a load.
  int XmlLoadFrom(CXmlCtxt& source);

  // Writes this object's content (OnXmlSave) into the document target is
  // saving, at target's current position. Logs an error and writes nothing
  // when target is not saving.
  void XmlSaveTo(CXmlCtxt& target);

 protected:
  // Writing; valid only while this object is saving (inside OnXmlSave).
  void XmlBeginElement(const CStringW& tag);
  void XmlSetAttrib(const CStringW& name, const CStringW& value);
  void XmlSetText(const CStringW& text);
  void XmlEndElement();

  // The tag at depth in the current path (0 = current element). The
  // reference stays valid until the walk leaves that element.
  const CStringW& XmlGetTag(int depth) const;

  // The hooks. OnXmlSave writes the content; Clear resets the fields before a
  // load; the others are described above. OnXmlElementBegin returns nonzero
  // when the element was taken over.
  virtual void OnXmlSave() {}
  virtual void Clear() {}
  virtual void OnXmlText(const wchar_t* text) { (void)text; }
  virtual void OnXmlAttrib(const CStringW& name, const CStringW& value) {
    (void)name;
    (void)value;
  }
  virtual int OnXmlElementBegin() { return 0; }
  virtual void OnXmlElementEnd() {}

 private:
  struct Session;
  class SessionScope;
  void WalkContent(const tinyxml2::XMLElement* element);
  void WalkElement(const tinyxml2::XMLElement* element);
  Session* session_ = nullptr;  // the load or save in progress, shared with helpers
};
