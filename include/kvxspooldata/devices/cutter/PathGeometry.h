// The geometry of a cut path: points, the affine transformation the host
// sets before output, and the four-corner (bilinear) mapping that corrects a
// print whose corners were measured on the cutter.
#pragma once

#include <kvxspooldata/platform/Object.h>

class CPathTrans;

// A point of a polyline.
class CPathPoint : public CObject {
 public:
  CPathPoint() = default;
  CPathPoint(double x, double y) : m_x(x), m_y(y) {}

  // Applies the transformation to the point in place.
  virtual void Transform(const CPathTrans& trans);

  double m_x = 0;
  double m_y = 0;
};

// x' = a*x + b*y + e, y' = c*x + d*y + f.
class CPathTrans {
 public:
  // The identity.
  CPathTrans() = default;
  CPathTrans(double a, double b, double c, double d, double e, double f)
      : m_a(a), m_b(b), m_c(c), m_d(d), m_e(e), m_f(f) {}

  double m_a = 1;
  double m_b = 0;
  double m_c = 0;
  double m_d = 1;
  double m_e = 0;
  double m_f = 0;
};

// Maps the rectangle from (0, 0) to (W, H) onto the quadrilateral with the
// corners P1 (for (0, 0)), P2 (for (W, 0)), P3 (for (0, H)) and P4 (for
// (W, H)), interpolating bilinearly in between.
class CPathTrans4 {
 public:
  // Width and height 0: every point maps to (0, 0).
  CPathTrans4() = default;
  CPathTrans4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double height,
              double width);

  // The mapped point; (0, 0) when the width or the height is 0.
  CPathPoint Map(const CPathPoint& point) const;

  double m_x1 = 0, m_y1 = 0;
  double m_x2 = 0, m_y2 = 0;
  double m_x3 = 0, m_y3 = 0;
  double m_x4 = 0, m_y4 = 0;
  double m_dHeight = 0;
  double m_dWidth = 0;
};
