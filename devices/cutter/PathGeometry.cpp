/*
 * Point geometry for cutter paths. It applies an affine transform to a point in place, and maps a
 * width-by-height rectangle onto a four-cornered shape by weighting the corners bilinearly.
 */
#include <kvxspooldata/devices/cutter/PathGeometry.h>

void CPathPoint::Transform(const CPathTrans& trans) {
  // x' = a·x + b·y + e and y' = c·x + d·y + f. Both use the old coordinates, which is why the
  // results go through temporaries.
  const double x = trans.m_a * m_x + trans.m_b * m_y + trans.m_e;
  const double y = trans.m_c * m_x + trans.m_d * m_y + trans.m_f;
  m_x = x;
  m_y = y;
}

CPathTrans4::CPathTrans4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double height, double width)
    : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_x3(x3), m_y3(y3), m_x4(x4), m_y4(y4), m_dHeight(height),
      m_dWidth(width) {}

CPathPoint CPathTrans4::Map(const CPathPoint& point) const {
  const double w = m_dWidth;
  const double h = m_dHeight;
  // A zero width or height would divide by zero, so every point then maps to the origin.
  if (w == 0 || h == 0) return CPathPoint(0, 0);
  const double x = point.m_x;
  const double y = point.m_y;
  // The weights of the four corners.
  const double w1 = (w - x) * (h - y);
  const double w2 = x * (h - y);
  const double w3 = (w - x) * y;
  const double w4 = x * y;
  const double area = w * h;
  return CPathPoint((w1 * m_x1 + w2 * m_x2 + w3 * m_x3 + w4 * m_x4) / area,
                    (w1 * m_y1 + w2 * m_y2 + w3 * m_y3 + w4 * m_y4) / area);
}
