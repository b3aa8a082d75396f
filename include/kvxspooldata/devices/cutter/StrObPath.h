// A contour-cutting path: polylines of points and the three command
// templates that turn them into cutter commands, each filled with a point's
// x and y as doubles.
//
// GenRawData takes each polyline in order and each of its points: the point
// is transformed by m_Trans, then, when m_bUseTrans4 is set, mapped through
// m_Trans4; the first point of a polyline fills the move template, the
// second the first-line template, every further one the line template. The
// commands are appended as they are (no escape processing); numbers have a
// decimal point whatever the process's locale. When one of the three
// templates takes anything but at most two doubles, nothing at all is sent
// and an error is logged. The end template is stored for the host only.
//
// Record (version 1; version 0 reads like it): the move, first-line, end and
// line templates, then the polylines (their number, and per polyline the
// number of its points and each point's x and y). A negative count, or one
// larger than the rest of the record can hold, makes Load fail as a record
// cut short does, before anything is allocated for it.
#pragma once

#include <kvxspooldata/devices/cutter/PathGeometry.h>
#include <kvxspooldata/spooldata/StrOb.h>

#include <vector>

class CStrObPath : public CStrObString {
  DECLARE_SERIAL(CStrObPath)

 public:
  static constexpr int VERSION = 1;

  CStrObPath() = default;

  void Save(CWriteByteStream* stream) override;
  void Load(CReadByteStream* stream) override;
  int NeedsPortCommunication() override { return 0; }
  using CStrObString::DoPortCommunication;
  void GenRawData() override;
  // The path's own port slot: does nothing and succeeds.
  virtual int DoPortCommunication(IPort* port);

  // Starts a new polyline with the point.
  void Move(const CPathPoint& point);
  // Appends the point to the last polyline; ignored while there is none.
  void Line(const CPathPoint& point);

  int RecordVersion() const override { return VERSION; }
  void DescribeFields(kvx::RecordVisitor& visitor) override;

  CStringA m_strMoveCmd;
  CStringA m_strEndCmd;
  CStringA m_strFirstLineCmd;
  CStringA m_strLineCmd;
  std::vector<std::vector<CPathPoint>> m_Polylines;

  // Set by the host before output; not persisted.
  CPathTrans m_Trans;
  CPathTrans4 m_Trans4;
  int m_bUseTrans4 = 0;
};
