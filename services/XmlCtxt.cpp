// XML loading (tinyxml2) and writing for CXmlCtxt objects.

#include <kvxspooldata/services/XmlCtxt.h>
#include <kvxspooldata/services/LogReporter.h>

#include <tinyxml2.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An element being written.
struct OpenElement {
  CStringW tag;
  // Only the attribute names are kept, for the check against setting one twice.
  std::vector<CStringW> attributes;
  bool startTagOpen = true;  // "<tag ..." written, '>' not yet
  // This suppresses indentation next to text, so mixed content reads back unchanged.
  bool lastWasText = false;  // the last thing written inside was text
};

// Every character from 0xC0 up is accepted, which is broader than the XML name rules for that
// range.
bool IsNameStartChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' || c >= 0xC0;
}

bool IsNameChar(wchar_t c) {
  return IsNameStartChar(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7;
}

bool IsValidName(const CStringW& name) {
  const std::wstring_view text = name.view();
  if (text.empty() || !IsNameStartChar(text[0])) return false;
  for (wchar_t c : text) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

bool IsXmlWhiteSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

// Characters that XML 1.0 does not allow anywhere, not even as references.
bool IsForbiddenChar(wchar_t c) {
  // The c >= 0 test matters where wchar_t is signed.
  return (c >= 0 && c < 0x20 && !IsXmlWhiteSpace(c)) || c == 0xFFFE || c == 0xFFFF;
}

// Writes a decimal reference, so a tab becomes "&#9;".
void AppendReference(std::wstring& out, wchar_t c) {
  out += L"&#";
  out += std::to_wstring(static_cast<unsigned long>(c));
  out += L';';
}

// Escapes text so that the parser gives back exactly these characters.
std::wstring EscapeText(std::wstring_view text, bool attribute) {
  std::wstring out;
  // Empty text does not count as all white space.
  bool allWhiteSpace = !text.empty();
  for (wchar_t c : text) allWhiteSpace = allWhiteSpace && IsXmlWhiteSpace(c);
  for (wchar_t c : text) {
    // For example, element text "  " is written as "&#32;&#32;". In attributes, white-space-only
    // values keep their spaces raw.
    if (allWhiteSpace && !attribute) {
      // The parser drops text that is only white space; references are not.
      AppendReference(out, c);
      continue;
    }
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      // A quote only needs escaping where it would close an attribute value.
      case L'"':
        if (attribute) {
          out += L"&quot;";
        } else {
          out += c;
        }
        break;
      case L'\r': AppendReference(out, c); break;  // a raw one would become a line feed
      case L'\t':
      case L'\n':
        // In attributes the parser turns raw tabs and line feeds into spaces, so these are written
        // as references.
        if (attribute) {
          AppendReference(out, c);
        } else {
          out += c;
        }
        break;
      // Forbidden characters become U+FFFD, so such text does not read back exactly.
      default: out += IsForbiddenChar(c) ? L'\xFFFD' : c; break;
    }
  }
  return out;
}

bool HasOneRootAndNoOuterText(const tinyxml2::XMLDocument& document) {
  int roots = 0;
  for (const tinyxml2::XMLNode* node = document.FirstChild(); node; node = node->NextSibling()) {
    if (node->ToElement()) ++roots;
    // Top-level comments and declarations are allowed, but any top-level text rejects the
    // document.
    if (node->ToText()) return false;
  }
  return roots == 1;
}

void LogXmlError(const wchar_t* what, const CStringW& detail) {
  KvxLog(DebugLevels::Error, L"XmlCtxt", __LINE__, L"***%s%s", what, detail.GetString());
}

}  // namespace

// State shared by the objects taking part in one load or save. tags holds the element path in both
// modes, for XmlGetTag, and current is the element whose content is being walked.
struct CXmlCtxt::Session {
  bool saving = false;
  std::deque<CStringW> tags;  // path from the root; a deque keeps references stable
  // Loading.
  const tinyxml2::XMLElement* current = nullptr;
  // Saving.
  bool indent = false;
  bool rootWritten = false;
  // Once set, every later save call returns at once.
  bool failed = false;
  std::vector<OpenElement> open;
  std::wstring out;

  // Only the first failure is logged; the flag then silences the rest.
  void Fail(const wchar_t* what, const CStringW& detail) {
    if (!failed) LogXmlError(what, detail);
    failed = true;
  }

  // Indents two spaces for each element still open.
  void NewLine() {
    out += L'\n';
    out.append(2 * open.size(), L' ');
  }

  // Ends the start tag of the innermost open element, if still open.
  void SealStartTag() {
    if (!open.empty() && open.back().startTagOpen) {
      out += L'>';
      open.back().startTagOpen = false;
    }
  }
};

// Installs a session on an object for the length of a scope, and puts the
// previous one back even when a hook throws.
class CXmlCtxt::SessionScope {
 public:
  // Storing the previous session lets XmlLoadFrom and XmlSaveTo install a shared session on
  // another object and restore its own afterwards.
  SessionScope(CXmlCtxt& owner, Session* session) : owner_(owner), previous_(owner.session_) {
    owner_.session_ = session;
  }
  ~SessionScope() { owner_.session_ = previous_; }
  SessionScope(const SessionScope&) = delete;
  SessionScope& operator=(const SessionScope&) = delete;

 private:
  CXmlCtxt& owner_;
  Session* previous_;
};

int CXmlCtxt::LoadFromXml(const wchar_t* xml, int clearFirst, int logErrors) {
  // A null text, or an object already inside a load or save, returns 0 without touching the
  // object.
  if (!xml || session_) return 0;
  const std::string utf8 = kvx::WideToUtf8(xml);
  // Whitespace is preserved so that texts read back exactly; whitespace that
  // only separates tags is dropped by the parser in either mode.
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  const tinyxml2::XMLError error = document.Parse(utf8.data(), utf8.size());
  const char* fault = nullptr;
  if (error != tinyxml2::XML_SUCCESS) {
    fault = document.ErrorStr();
  } else if (!HasOneRootAndNoOuterText(document)) {
    // tinyxml2 accepts several top-level elements and text beside them; a
    // well-formed document has one root and nothing else but markup.
    fault = "a document needs exactly one root element and no text outside it";
  }
  if (fault) {
    if (logErrors) LogXmlError(L"LoadFromXml: ", CStringW(fault));
    return 0;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  Session session;
  SessionScope scope(*this, &session);
  // Clearing comes only after a successful parse, so a bad document leaves the object as it was.
  if (clearFirst) Clear();
  WalkElement(root);
  return 1;
}

// Attributes are reported first, in document order, then text and child elements in document
// order. Comments and other node kinds are skipped.
void CXmlCtxt::WalkContent(const tinyxml2::XMLElement* element) {
  for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute;
       attribute = attribute->Next()) {
    OnXmlAttrib(CStringW(attribute->Name()), CStringW(attribute->Value()));
  }
  for (const tinyxml2::XMLNode* node = element->FirstChild(); node; node = node->NextSibling()) {
    if (const tinyxml2::XMLText* text = node->ToText()) {
      const std::wstring wide = kvx::Utf8ToWide(text->Value() ? text->Value() : "");
      OnXmlText(wide.c_str());
    } else if (const tinyxml2::XMLElement* child = node->ToElement()) {
      WalkElement(child);
    }
  }
}

void CXmlCtxt::WalkElement(const tinyxml2::XMLElement* element) {
  Session& session = *session_;
  // The name is pushed before the begin hook, so XmlGetTag(0) gives this element's own name inside
  // the hooks.
  session.tags.emplace_back(element->Name());
  const tinyxml2::XMLElement* parent = session.current;
  session.current = element;
  // tinyxml2 limits the nesting depth of a document it accepts, which bounds
  // this recursion.
  if (!OnXmlElementBegin()) WalkContent(element);
  OnXmlElementEnd();
  session.current = parent;
  session.tags.pop_back();
}

int CXmlCtxt::XmlLoadFrom(CXmlCtxt& source) {
  Session* session = source.session_;
  // Returns 0 unless source is loading and positioned on an element.
  if (!session || session->saving || !session->current) return 0;
  SessionScope scope(*this, session);
  // This object's hooks receive the content of source's current element, and they see the same tag
  // path as source.
  WalkContent(session->current);
  return 1;
}

int CXmlCtxt::SaveToXml(CStringW& xml, int withDeclaration, int indent) {
  // Nested saves on the same object are refused.
  if (session_) return 0;
  Session session;
  session.saving = true;
  session.indent = indent != 0;
  {
    SessionScope scope(*this, &session);
    OnXmlSave();
  }
  // These checks run after the scope closes. An element left open is reported by the innermost
  // tag, and on any failure xml is left unchanged.
  if (!session.failed && !session.open.empty()) session.Fail(L"SaveToXml: element left open: ", session.open.back().tag);
  if (!session.failed && !session.rootWritten) session.Fail(L"SaveToXml: ", CStringW(L"no root element"));
  if (session.failed) return 0;
  std::wstring text;
  if (withDeclaration) {
    text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (session.indent) text += L'\n';
  }
  text += session.out;
  // With indentation on, a line feed follows the declaration and ends the output.
  if (session.indent) text += L'\n';
  xml = CStringW(std::move(text));
  return 1;
}

void CXmlCtxt::XmlSaveTo(CXmlCtxt& target) {
  Session* session = target.session_;
  if (!session || !session->saving) {
    LogXmlError(L"XmlSaveTo: ", CStringW(L"the target is not saving"));
    return;
  }
  SessionScope scope(*this, session);
  // This object's OnXmlSave writes into the target's output at the target's current nesting.
  OnXmlSave();
}

void CXmlCtxt::XmlBeginElement(const CStringW& tag) {
  if (!session_ || !session_->saving) {
    LogXmlError(L"XmlBeginElement outside a save: ", tag);
    return;
  }
  Session& s = *session_;
  if (s.failed) return;
  if (!IsValidName(tag)) return s.Fail(L"XmlBeginElement: invalid tag: ", tag);
  // A second top-level element fails the save, matching the one-root rule on loading.
  if (s.open.empty() && s.rootWritten) return s.Fail(L"XmlBeginElement: second root element: ", tag);
  if (!s.open.empty()) {
    s.SealStartTag();
    // No line break is added after text inside the parent, so that text reads back unchanged.
    if (s.indent && !s.open.back().lastWasText) s.NewLine();
    s.open.back().lastWasText = false;
  }
  s.out += L'<';
  s.out += tag.view();
  s.open.push_back(OpenElement{tag});
  s.tags.push_back(tag);
}

void CXmlCtxt::XmlSetAttrib(const CStringW& name, const CStringW& value) {
  if (!session_ || !session_->saving) {
    LogXmlError(L"XmlSetAttrib outside a save: ", name);
    return;
  }
  Session& s = *session_;
  if (s.failed) return;
  if (!IsValidName(name)) return s.Fail(L"XmlSetAttrib: invalid name: ", name);
  // Attributes are accepted only while the start tag is open, that is, before any child or text.
  if (s.open.empty() || !s.open.back().startTagOpen) return s.Fail(L"XmlSetAttrib: no element to take it: ", name);
  OpenElement& element = s.open.back();
  for (const CStringW& existing : element.attributes) {
    if (existing == name) return s.Fail(L"XmlSetAttrib: attribute set twice: ", name);
  }
  element.attributes.push_back(name);
  s.out += L' ';
  s.out += name.view();
  s.out += L"=\"";
  s.out += EscapeText(value.view(), true);
  s.out += L'"';
}

void CXmlCtxt::XmlSetText(const CStringW& text) {
  if (!session_ || !session_->saving) {
    LogXmlError(L"XmlSetText outside a save", CStringW());
    return;
  }
  Session& s = *session_;
  if (s.failed) return;
  if (s.open.empty()) return s.Fail(L"XmlSetText: text outside the root element", CStringW());
  // Because empty text does not seal the start tag, an element given only empty text is written as
  // "<a/>".
  if (text.IsEmpty()) return;  // an empty text adds nothing to the element
  s.SealStartTag();
  s.out += EscapeText(text.view(), false);
  s.open.back().lastWasText = true;
}

void CXmlCtxt::XmlEndElement() {
  if (!session_ || !session_->saving) {
    LogXmlError(L"XmlEndElement outside a save", CStringW());
    return;
  }
  Session& s = *session_;
  if (s.failed) return;
  if (s.open.empty()) return s.Fail(L"XmlEndElement: no element is open", CStringW());
  // The element is copied because pop_back destroys the original.
  const OpenElement element = s.open.back();
  s.open.pop_back();
  if (element.startTagOpen) {
    // Nothing was written inside the element, so it closes itself as "<tag/>".
    s.out += L"/>";
  } else {
    if (s.indent && !element.lastWasText) s.NewLine();
    s.out += L"</";
    s.out += element.tag.view();
    s.out += L'>';
  }
  s.tags.pop_back();
  // The root counts as written once the stack is empty again.
  if (s.open.empty()) s.rootWritten = true;
}

// Depth 0 is the innermost tag; in the path root/a/b, depth 2 gives root. An out-of-range depth,
// or no session, returns a static empty string. The returned reference lasts until that tag is
// popped, since a deque keeps references stable when pushing at the back.
const CStringW& CXmlCtxt::XmlGetTag(int depth) const {
  static const CStringW kNoTag;
  if (!session_ || depth < 0 || static_cast<std::size_t>(depth) >= session_->tags.size()) return kNoTag;
  return session_->tags[session_->tags.size() - 1 - static_cast<std::size_t>(depth)];
}
