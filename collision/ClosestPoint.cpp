#include "collision/ClosestPoint.h"

namespace {

// A point in double precision, for the products that cancel.
struct Wide {
    double x, y, z;

    Wide operator-(const Wide& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Wide operator+(const Wide& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Wide operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Wide& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector3 single() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

Wide wide(const Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

Vector3 closestPointOnTriangle(const Vector3& point, const Vector3& corner0, const Vector3& corner1,
                               const Vector3& corner2) {
    const Wide p = wide(point);
    const Wide a = wide(corner0);
    const Wide b = wide(corner1);
    const Wide c = wide(corner2);
    const Wide ab = b - a;
    const Wide ac = c - a;
    // Corner a's region.
    const Wide ap = p - a;
    const double d1 = ab.dot(ap);
    const double d2 = ac.dot(ap);
    if (d1 <= 0.0 && d2 <= 0.0) return corner0;
    // Corner b's region.
    const Wide bp = p - b;
    const double d3 = ab.dot(bp);
    const double d4 = ac.dot(bp);
    if (d3 >= 0.0 && d4 <= d3) return corner1;
    // Side ab's region.
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return (a + ab * (d1 / (d1 - d3))).single();
    // Corner c's region.
    const Wide cp = p - c;
    const double d5 = ab.dot(cp);
    const double d6 = ac.dot(cp);
    if (d6 >= 0.0 && d5 <= d6) return corner2;
    // Side ac's region.
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return (a + ac * (d2 / (d2 - d6))).single();
    // Side bc's region.
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
        return (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))).single();
    }
    // The face.
    const double area = va + vb + vc;
    if (!(area > 0.0)) return corner0;  // a triangle with no area: its corner will do
    const double scale = 1.0 / area;
    return (a + ab * (vb * scale) + ac * (vc * scale)).single();
}
