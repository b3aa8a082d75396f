/*
 * Holds a path as a list of polylines and turns it into command text. Move starts a new polyline
 * and Line extends the last one. DescribeFields passes the command templates and the points to a
 * record visitor, which Save and Load use through SaveRecord and LoadRecord. GenRawData transforms
 * each point and formats it with one of three stored templates, chosen by the point's place in its
 * polyline.
 */
#include <kvxspooldata/devices/cutter/StrObPath.h>

#include "devices/StoredTemplate.h"

IMPLEMENT_SERIAL(CStrObPath, CStrObString, 1)

namespace {

const wchar_t kGenRawData[] = L"CStrObPath::GenRawData";
const wchar_t kNothingSent[] = L"nothing is sent";

}  // namespace

void CStrObPath::DescribeFields(kvx::RecordVisitor& visitor) {
  // Records of version 0 hold the same fields as version 1.
  visitor.Field("m_strMoveCmd", m_strMoveCmd, 0);
  visitor.Field("m_strFirstLineCmd", m_strFirstLineCmd, 0);
  visitor.Field("m_strEndCmd", m_strEndCmd, 0);
  visitor.Field("m_strLineCmd", m_strLineCmd, 0);

  // The record holds the points' coordinates only; the visitor reads or
  // fills that plain form.
  kvx::PointLists points;
  points.reserve(m_Polylines.size());
  for (const std::vector<CPathPoint>& polyline : m_Polylines) {
    std::vector<kvx::PointValue>& line = points.emplace_back();
    line.reserve(polyline.size());
    for (const CPathPoint& point : polyline) line.push_back({point.m_x, point.m_y});
  }
  // When saving, the visitor reads points; when loading, it fills them. The copy back below then
  // replaces m_Polylines, so both directions share one path.
  visitor.Field("m_Polylines", points, 0);
  std::vector<std::vector<CPathPoint>> polylines;
  polylines.reserve(points.size());
  for (const std::vector<kvx::PointValue>& line : points) {
    std::vector<CPathPoint>& polyline = polylines.emplace_back();
    polyline.reserve(line.size());
    for (const kvx::PointValue& point : line) polyline.emplace_back(point.x, point.y);
  }
  m_Polylines = std::move(polylines);
}

void CStrObPath::Save(CWriteByteStream* stream) { SaveRecord(stream); }

void CStrObPath::Load(CReadByteStream* stream) { LoadRecord(stream, L"CStrObPath::Load", __LINE__); }

int CStrObPath::DoPortCommunication(IPort*) { return 1; }

void CStrObPath::Move(const CPathPoint& point) { m_Polylines.push_back({point}); }

void CStrObPath::Line(const CPathPoint& point) {
  // A Line before any Move has no polyline to join and is dropped.
  if (!m_Polylines.empty()) m_Polylines.back().push_back(point);
}

void CStrObPath::GenRawData() {
  // Cleared first, so a template that fails the checks below leaves no output.
  RawData().Empty();
  if (!kvx::AcceptStoredTemplate(m_strMoveCmd, "ff", kGenRawData, "m_strMoveCmd", kNothingSent) ||
      !kvx::AcceptStoredTemplate(m_strFirstLineCmd, "ff", kGenRawData, "m_strFirstLineCmd", kNothingSent) ||
      !kvx::AcceptStoredTemplate(m_strLineCmd, "ff", kGenRawData, "m_strLineCmd", kNothingSent)) {
    return;
  }
  CStringA commands;
  for (const std::vector<CPathPoint>& polyline : m_Polylines) {
    for (std::size_t i = 0; i < polyline.size(); ++i) {
      CPathPoint point = polyline[i];
      point.Transform(m_Trans);
      if (m_bUseTrans4) point = m_Trans4.Map(point);
      // Example: a polyline of three points uses the move, first-line and line templates in turn;
      // a one-point polyline gives only a move.
      const CStringA& command = i == 0 ? m_strMoveCmd : i == 1 ? m_strFirstLineCmd : m_strLineCmd;
      commands.AppendFormat(command.GetString(), point.m_x, point.m_y);
    }
  }
  RawData() = commands;
}
