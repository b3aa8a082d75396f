// CXmlCtxt: document walking, hand-over between objects, writing, and
// malformed input.

#include <kvxspooldata/services/LogReporter.h>
#include <kvxspooldata/services/StringServices.h>
#include <kvxspooldata/services/XmlCtxt.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records every hook call with the tag path, to check the walk's order.
class RecordingCtxt : public CXmlCtxt {
 public:
  std::vector<std::wstring> events;
  int takeOverTag = 0;  // nonzero: OnXmlElementBegin claims elements named "skip"

 protected:
  // Joins tag levels 3 down to 0 and skips empty ones. Level 0 is the current element and higher
  // levels are its ancestors, so only the innermost four show.
  std::wstring Path() const {
    std::wstring path;
    for (int depth = 3; depth >= 0; --depth) {
      if (XmlGetTag(depth).IsEmpty()) continue;
      if (!path.empty()) path += L'/';
      path += XmlGetTag(depth).str();
    }
    return path;
  }
  void Clear() override { events.push_back(L"clear"); }
  void OnXmlText(const wchar_t* text) override { events.push_back(L"text " + Path() + L" [" + text + L"]"); }
  void OnXmlAttrib(const CStringW& name, const CStringW& value) override {
    events.push_back(L"attr " + Path() + L" " + name.str() + L"=" + value.str());
  }
  // A nonzero return claims the element. Its attributes, text and children are then not reported,
  // but its end still is.
  int OnXmlElementBegin() override {
    events.push_back(L"begin " + Path());
    return takeOverTag && XmlGetTag(0) == L"skip";
  }
  void OnXmlElementEnd() override { events.push_back(L"end " + Path()); }
};

// The declaration and comment give no events. Attributes follow their element's begin, each text
// run between child elements is reported on its own, and an empty element gives begin then end.
// The second argument 1 asks for Clear before the walk.
TEST(XmlCtxtLoad, HooksFollowTheDocumentOrderWithTheTagPath) {
  RecordingCtxt ctxt;
  ASSERT_EQ(ctxt.LoadFromXml(L"<?xml version=\"1.0\"?><!-- c --><r a=\"1\" b=\"x y\">t1<c k=\"v\">in</c>t2<e/></r>", 1,
                             1),
            1);
  const std::vector<std::wstring> expected = {
      L"clear",          L"begin r",       L"attr r a=1",  L"attr r b=x y", L"text r [t1]", L"begin r/c",
      L"attr r/c k=v",   L"text r/c [in]", L"end r/c",     L"text r [t2]",  L"begin r/e",   L"end r/e",
      L"end r",
  };
  EXPECT_EQ(ctxt.events, expected);
}

TEST(XmlCtxtLoad, ClearOnlyWhenAsked) {
  RecordingCtxt ctxt;
  // With the second argument 0, Clear is not called.
  ASSERT_EQ(ctxt.LoadFromXml(L"<r/>", 0, 1), 1);
  EXPECT_EQ(ctxt.events, (std::vector<std::wstring>{L"begin r", L"end r"}));
}

TEST(XmlCtxtLoad, ElementClaimedInBeginIsNotWalkedFurther) {
  RecordingCtxt ctxt;
  ctxt.takeOverTag = 1;
  // The claimed "skip" hides its attribute, text and child, yet its end hook runs and the walk
  // goes on with d.
  ASSERT_EQ(ctxt.LoadFromXml(L"<r><skip a=\"1\">x<c/></skip><d/></r>", 0, 1), 1);
  const std::vector<std::wstring> expected = {L"begin r", L"begin r/skip", L"end r/skip", L"begin r/d", L"end r/d",
                                              L"end r"};
  EXPECT_EQ(ctxt.events, expected);
}

// A small device-parameter pair in the shape the Epson objects use: an outer
// object with its own fields that holds an inner one and hands it the
// "Inner" element on load and the pen on save.
class InnerParms : public CXmlCtxt {
 public:
  int paperSource = 2;
  double feedAdjust = 0.0;
  CStringW mode = L"auto";

 protected:
  // Writes its own element. When called through XmlSaveTo it lands inside whatever element the
  // caller has open.
  void OnXmlSave() override {
    XmlBeginElement(L"InnerParms");
    XmlSetAttrib(L"mode", mode);
    XmlBeginElement(L"PSO");
    XmlSetText(ToString(paperSource));
    XmlEndElement();
    XmlBeginElement(L"PAF");
    XmlSetText(ToString(feedAdjust));
    XmlEndElement();
    XmlEndElement();
  }
  void OnXmlAttrib(const CStringW& name, const CStringW& value) override {
    if (XmlGetTag(0) == L"InnerParms" && name == L"mode") mode = value;
  }
  void OnXmlText(const wchar_t* text) override {
    // The parent check keeps PSO or PAF text from counting when those tag names appear elsewhere.
    if (XmlGetTag(1) != L"InnerParms") return;
    if (XmlGetTag(0) == L"PSO") paperSource = IntFromString(text);
    if (XmlGetTag(0) == L"PAF") feedAdjust = DoubleFromString(text);
  }
};

// Writes and reads its own fields and hands the Inner element to inner in both directions.
class OuterData : public CXmlCtxt {
 public:
  int top = 0;
  CStringW jobName;
  CStringW journal;
  InnerParms inner;
  std::vector<std::wstring> innerPaths;  // paths seen while the inner object was loading

 protected:
  void OnXmlSave() override {
    XmlBeginElement(L"Outer");
    XmlBeginElement(L"TOP");
    XmlSetText(ToString(top));
    XmlEndElement();
    XmlBeginElement(L"JON");
    XmlSetText(jobName);
    XmlEndElement();
    XmlBeginElement(L"JOS");
    XmlSetAttrib(L"note", journal);
    XmlSetText(journal);
    XmlEndElement();
    XmlBeginElement(L"Inner");
    // XmlSaveTo lets inner write into this object's document, inside the Inner element opened just
    // above.
    inner.XmlSaveTo(*this);
    XmlEndElement();
    XmlEndElement();
  }
  void OnXmlText(const wchar_t* text) override {
    if (XmlGetTag(1) != L"Outer") return;
    if (XmlGetTag(0) == L"TOP") top = IntFromString(text);
    // Text is appended, so the field must start empty for the read-back text to equal what was
    // saved.
    if (XmlGetTag(0) == L"JON") jobName += text;
    if (XmlGetTag(0) == L"JOS") journal += text;
  }
  int OnXmlElementBegin() override {
    if (XmlGetTag(1) == L"Outer" && XmlGetTag(0) == L"Inner") {
      // XmlLoadFrom lets inner take over the content of this element. Returning 1 keeps this
      // object from walking it as well.
      inner.XmlLoadFrom(*this);
      return 1;
    }
    return 0;
  }
};

struct TextCase {
  const char* name;
  std::wstring text;
};

// Texts that test escaping and white space: markup characters, "]]>" and a literal "&amp;" must
// come back unchanged, lone \r must survive, and blank-only and empty text must not be trimmed or
// lost.
const TextCase kTexts[] = {
    {"plain", L"Job 12"},
    {"markup characters", L"a<b>&c\"d'e ]]> &amp;"},
    {"line ends", L"line 1\r\nline 2\rline 3\n"},
    {"surrounding blanks", L"  padded\t "},
    {"only white space", L" \t\r\n "},
    {"non-ASCII", L"M\u00fcller \u20ac \U0001F600 \u65e5\u672c"},
    {"empty", L""},
};

// Each text goes into element text, an attribute and the inner object's attribute, with and
// without indentation and declaration. Indenting must add no white space to what reads back.
TEST(XmlCtxtRoundTrip, FieldsReadBackExactly) {
  for (int indent = 0; indent < 2; ++indent) {
    for (int declaration = 0; declaration < 2; ++declaration) {
      for (const TextCase& c : kTexts) {
        OuterData written;
        written.top = -1234;
        written.jobName = c.text.c_str();
        written.journal = c.text.c_str();
        written.inner.paperSource = 4;
        written.inner.feedAdjust = -0.7;
        written.inner.mode = c.text.c_str();
        CStringW xml;
        // The arguments are the output string, the declaration flag and the indent flag. 1 means
        // success.
        ASSERT_EQ(written.SaveToXml(xml, declaration, indent), 1) << c.name;

        OuterData read;
        ASSERT_EQ(read.LoadFromXml(xml, 1, 1), 1) << c.name << "\n" << CStringA(xml).str();
        EXPECT_EQ(read.top, -1234);
        EXPECT_EQ(read.jobName, c.text.c_str()) << c.name << "\n" << CStringA(xml).str();
        EXPECT_EQ(read.journal, c.text.c_str()) << c.name << "\n" << CStringA(xml).str();
        EXPECT_EQ(read.inner.paperSource, 4);
        EXPECT_EQ(read.inner.feedAdjust, -0.7);
        EXPECT_EQ(read.inner.mode, c.text.c_str()) << c.name << "\n" << CStringA(xml).str();
      }
    }
  }
}

TEST(XmlCtxtRoundTrip, IndentedTextShape) {
  OuterData data;
  data.top = 5;
  data.jobName = L"J";
  CStringW xml;
  ASSERT_EQ(data.SaveToXml(xml, 1, 1), 1);
  // Indentation is two spaces per level with a newline after each line. An element with neither
  // text nor children is self-closed, and an empty attribute is written as "".
  EXPECT_EQ(xml,
            L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            L"<Outer>\n"
            L"  <TOP>5</TOP>\n"
            L"  <JON>J</JON>\n"
            L"  <JOS note=\"\"/>\n"
            L"  <Inner>\n"
            L"    <InnerParms mode=\"auto\">\n"
            L"      <PSO>2</PSO>\n"
            L"      <PAF>0</PAF>\n"
            L"    </InnerParms>\n"
            L"  </Inner>\n"
            L"</Outer>\n");
}

TEST(XmlCtxtRoundTrip, CharactersXmlCannotCarryBecomeReplacementCharacters) {
  OuterData written;
  // Six characters including control characters and a null, which XML cannot carry. Each comes
  // back as U+FFFD.
  written.jobName = CStringW(std::wstring(L"a\x01" L"b\0c\x1F", 6));
  CStringW xml;
  ASSERT_EQ(written.SaveToXml(xml, 1, 0), 1);
  OuterData read;
  ASSERT_EQ(read.LoadFromXml(xml, 1, 1), 1) << CStringA(xml).str();
  EXPECT_EQ(read.jobName, L"a\xFFFD" L"b\xFFFD" L"c\xFFFD");
}

// During a hand-over the inner object sees the tag stack of the whole document, not a stack rooted
// at its own element.
TEST(XmlCtxtLoad, HandedOverElementSeesTheFullPath) {
  class PathInner : public CXmlCtxt {
   public:
    std::vector<std::wstring> seen;

   protected:
    void OnXmlText(const wchar_t* text) override {
      seen.push_back(XmlGetTag(2).str() + L"/" + XmlGetTag(1).str() + L"/" + XmlGetTag(0).str() + L"=" + text);
    }
  };
  class PathOuter : public CXmlCtxt {
   public:
    PathInner inner;
    std::vector<std::wstring> own;

   protected:
    void OnXmlText(const wchar_t* text) override { own.push_back(text); }
    int OnXmlElementBegin() override {
      if (XmlGetTag(0) != L"Inner") return 0;
      EXPECT_EQ(inner.XmlLoadFrom(*this), 1);
      return 1;
    }
  };
  PathOuter outer;
  ASSERT_EQ(outer.LoadFromXml(L"<Outer>o<Inner>i<P>1</P></Inner></Outer>", 1, 1), 1);
  EXPECT_EQ(outer.own, (std::vector<std::wstring>{L"o"}));
  // "i" lies only two levels deep, so level 2 is empty and the entry starts with "/". The outer
  // object gets only its own text "o".
  EXPECT_EQ(outer.inner.seen, (std::vector<std::wstring>{L"/Outer/Inner=i", L"Outer/Inner/P=1"}));
}

// A load sets only the fields whose elements appear at the expected place. All others keep their
// earlier values.
TEST(XmlCtxtLoad, MissingElementsKeepTheirValues) {
  OuterData data;
  data.top = 7;
  data.inner.paperSource = 3;
  ASSERT_EQ(data.LoadFromXml(L"<Outer><JON>x</JON><Unknown><TOP>99</TOP></Unknown></Outer>", 1, 1), 1);
  EXPECT_EQ(data.top, 7);  // the nested TOP has another parent
  EXPECT_EQ(data.jobName, L"x");
  EXPECT_EQ(data.inner.paperSource, 3);
}

// XmlLoadFrom returns 0 unless the other object is in the middle of a load.
TEST(XmlCtxtLoad, LoadFromOutsideALoadFails) {
  InnerParms inner;
  OuterData outer;
  EXPECT_EQ(inner.XmlLoadFrom(outer), 0);
}

// Same sink swap as the log reporter tests, so each failure's single log record can be counted.
class XmlCtxtErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = COvLogReporter::Instance()->SetSink(sink_);
    COvLogReporter::ReleaseInstance();
  }
  void TearDown() override {
    COvLogReporter::Instance()->SetSink(previous_);
    COvLogReporter::ReleaseInstance();
  }
  std::shared_ptr<CMemoryLogSink> sink_ = std::make_shared<CMemoryLogSink>();
  std::shared_ptr<ILogSink> previous_;
};

TEST_F(XmlCtxtErrorTest, MalformedDocumentsChangeNothing) {
  std::wstring deep;
  // 500 nested levels, expected to be refused like the malformed documents below.
  for (int i = 0; i < 500; ++i) deep += L"<a>";
  for (int i = 0; i < 500; ++i) deep += L"</a>";
  // No root, unclosed or mismatched tags (case matters), bad attribute syntax, a second root, text
  // outside the root, a tag that starts with a digit, and an open comment.
  const std::wstring documents[] = {
      L"",
      L"   ",
      L"not xml",
      L"<Outer>",
      L"<Outer><TOP>1</Outer>",
      L"<Outer></outer>",
      L"<Outer a=\"1></Outer>",
      L"<Outer a=1/>",
      L"<Outer><TOP>1</TOP></Outer><Second/>",
      L"text<Outer/>",
      L"<Outer/>trailing",
      L"<1bad/>",
      L"<Outer><!-- open comment </Outer>",
      deep,
  };
  for (const std::wstring& document : documents) {
    RecordingCtxt ctxt;
    sink_->Clear();
    // A failed load returns 0, calls no hook, not even Clear, and logs one record. Even errors
    // near the end may not leave hooks already run.
    EXPECT_EQ(ctxt.LoadFromXml(document.c_str(), 1, 1), 0) << CStringA(document.c_str()).str().substr(0, 60);
    EXPECT_TRUE(ctxt.events.empty()) << CStringA(document.c_str()).str().substr(0, 60);
    EXPECT_EQ(sink_->Records().size(), 1u) << CStringA(document.c_str()).str().substr(0, 60);
  }
  RecordingCtxt quiet;
  sink_->Clear();
  // A third argument of 0 suppresses the error record. A null document also fails.
  EXPECT_EQ(quiet.LoadFromXml(L"<a>", 1, 0), 0);
  EXPECT_TRUE(sink_->Records().empty());
  EXPECT_EQ(quiet.LoadFromXml(nullptr, 1, 1), 0);
}

TEST_F(XmlCtxtErrorTest, FaultyWritingFailsWithoutOutput) {
  // Each fault is a writing mistake: no root, element left open, an end too many, two roots, an
  // invalid tag, an attribute after text, a duplicate attribute, text outside any element, an
  // invalid attribute name, and an attribute after a child element.
  struct Writer : CXmlCtxt {
    int fault = 0;
    void OnXmlSave() override {
      switch (fault) {
        case 0: break;  // no root element
        case 1: XmlBeginElement(L"a"); break;  // left open
        case 2:
          XmlBeginElement(L"a");
          XmlEndElement();
          XmlEndElement();
          break;
        case 3:
          XmlBeginElement(L"a");
          XmlEndElement();
          XmlBeginElement(L"b");
          XmlEndElement();
          break;
        case 4:
          XmlBeginElement(L"bad tag");
          XmlEndElement();
          break;
        case 5:
          XmlBeginElement(L"a");
          XmlSetText(L"t");
          XmlSetAttrib(L"k", L"v");
          XmlEndElement();
          break;
        case 6:
          XmlBeginElement(L"a");
          XmlSetAttrib(L"k", L"v");
          XmlSetAttrib(L"k", L"w");
          XmlEndElement();
          break;
        case 7:
          XmlSetText(L"outside");
          break;
        case 8:
          XmlBeginElement(L"a");
          XmlSetAttrib(L"1k", L"v");
          XmlEndElement();
          break;
        case 9:
          XmlBeginElement(L"a");
          XmlBeginElement(L"b");
          XmlSetText(L"x");
          XmlEndElement();
          XmlSetAttrib(L"k", L"v");
          XmlEndElement();
          break;
      }
    }
  };
  for (int fault = 0; fault <= 9; ++fault) {
    Writer writer;
    writer.fault = fault;
    CStringW xml(L"unchanged");
    sink_->Clear();
    // A failed save returns 0, leaves the target string as it was and logs one record.
    EXPECT_EQ(writer.SaveToXml(xml, 1, 1), 0) << fault;
    EXPECT_EQ(xml, L"unchanged") << fault;
    EXPECT_EQ(sink_->Records().size(), 1u) << fault;
  }
}

TEST_F(XmlCtxtErrorTest, SavingIntoAnObjectThatIsNotSavingWritesNothing) {
  InnerParms inner;
  OuterData outer;
  // Saving into an object that is not saving writes nothing and logs one record.
  inner.XmlSaveTo(outer);
  EXPECT_EQ(sink_->Records().size(), 1u);
  CStringW xml;
  ASSERT_EQ(outer.SaveToXml(xml, 0, 0), 1);  // the failed call left no state behind
}

// An exception from a hook leaves LoadFromXml. The next load must still work, and texts ends at 2
// because the hook ran once per load.
TEST(XmlCtxtLoad, AHookThatThrowsLeavesTheObjectUsable) {
  struct Thrower : CXmlCtxt {
    bool armed = true;
    int texts = 0;
    void OnXmlText(const wchar_t*) override {
      ++texts;
      if (armed) throw std::runtime_error("stop");
    }
  };
  Thrower thrower;
  EXPECT_THROW(thrower.LoadFromXml(L"<a>x</a>", 1, 1), std::runtime_error);
  thrower.armed = false;
  EXPECT_EQ(thrower.LoadFromXml(L"<a>x</a>", 1, 1), 1);
  EXPECT_EQ(thrower.texts, 2);
}

// Copy assignment carries the subclass fields, including the nested inner object, and the copy can
// save at once.
TEST(XmlCtxtCopy, CopyingKeepsSubclassFieldsAndNoParseState) {
  OuterData a;
  a.top = 3;
  a.inner.paperSource = 5;
  OuterData b;
  b = a;
  EXPECT_EQ(b.top, 3);
  EXPECT_EQ(b.inner.paperSource, 5);
  CStringW xml;
  EXPECT_EQ(b.SaveToXml(xml, 0, 0), 1);
}

}  // namespace
