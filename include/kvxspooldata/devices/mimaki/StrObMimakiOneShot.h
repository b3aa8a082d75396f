// The Mimaki objects that send their command run through the port themselves
// (JV5, JV34, TS500, CJV150300, C_JV300PLUS), and only once: GenRawData
// builds the run only while m_bGenerated is 0 and then sets it, so the raw
// data that the host fetches after DoPortCommunication is empty and nothing
// reaches the printer twice. Load (and a new object) starts again with 0.
#pragma once

#include <kvxspooldata/spooldata/StrOb.h>

class CStrObMimakiOneShot : public CStrObString {
  DECLARE_DYNAMIC(CStrObMimakiOneShot)

 public:
  int NeedsPortCommunication() override { return 1; }
  // Null port or an aborted job: 0, nothing sent. Otherwise sets the port
  // parameters (when the model has them and the text is not empty) and
  // commits them, then writes the raw data (GenRawData: the run, or nothing
  // once it was built) in one Write and returns bit 0 of its result; a short
  // write is logged.
  int DoPortCommunication(IPort* port, CAbortable* abort) override;
  // The run once; empty raw data at every later call until Load.
  void GenRawData() final;

  // Not persisted, not copied: set once the run was built.
  int m_bGenerated = 0;

 protected:
  // What the models' sending differs in.
  struct SendTraits {
    const wchar_t* sourceFile;    // for the log, "StrObMimakiJV5"
    const wchar_t* function;      // "CStrObMimakiJV5::DoPortCommunication"
    bool logsWriteResult;         // the short-write log names the write's result too
  };
  virtual const SendTraits& Traits() const = 0;
  // The stored port parameters, or null for a model without them.
  virtual const CStringW* PortParameterText() const { return nullptr; }
  virtual int PortParameterValue() const { return 0; }
  // The run as command text with escapes (preProcess turns it into bytes).
  virtual void BuildCommandText(CStringA& text) = 0;
};
