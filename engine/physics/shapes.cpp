/*
 * Provides the geometry for ray casts and overlap tests on oriented boxes and capsules. Box tests
 * mostly work in the box's own frame, where it becomes axis-aligned; capsule tests reduce to
 * closest points on a segment, compared with a radius. Ray functions return -1 for a miss and rely
 * on a unit direction, so that the ray parameter is a distance. The functions keep no state;
 * results come back through return values and output parameters.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

Aabb Obb::Bounds() const {
    glm::vec3 e(0.0f);
    // Sums each axis's absolute reach along world x, y and z. A box with half extents of 1 turned
    // 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    for (int i = 0; i < 3; ++i) e += glm::abs(axes[i]) * half[i];
    return {center - e, center + e};
}

Aabb Capsule::Bounds() const {
    return {glm::min(a, b) - glm::vec3(radius), glm::max(a, b) + glm::vec3(radius)};
}

namespace geom {
namespace {
constexpr float kEps = 1e-6f;

// Dot products undo the rotation only because the axes are unit and perpendicular.
glm::vec3 ToLocal(const Obb& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}
glm::vec3 ToWorldDir(const Obb& box, const glm::vec3& v) {
    return box.axes[0] * v.x + box.axes[1] * v.y + box.axes[2] * v.z;
}

// Smallest t >= 0 where the ray meets the sphere, or -1.
float RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    const float h = b * b - cc;
    if (h < 0.0f) return -1.0f;
    // Only the nearer root counts, so a ray starting inside the sphere gets a negative t and
    // misses. The formula has no division because d is unit.
    const float t = -b - std::sqrt(h);
    return t >= 0.0f ? t : -1.0f;
}
}  // namespace

// Clips the ray against the three pairs of parallel faces: tmin is the latest entry, tmax the
// earliest exit, and the box is missed once entry passes exit.
float RayObb(const glm::vec3& origin, const glm::vec3& dir, const Obb& box, glm::vec3* normal) {
    const glm::vec3 o = ToLocal(box, origin);
    const glm::vec3 d(glm::dot(dir, box.axes[0]), glm::dot(dir, box.axes[1]),
                      glm::dot(dir, box.axes[2]));
    float tmin = -std::numeric_limits<float>::infinity(),
          tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces cannot cross them, so it misses outright or this axis sets
        // no limit; skipping also avoids dividing by nearly zero.
        if (std::abs(d[i]) < kEps) {
            if (o[i] < -box.half[i] || o[i] > box.half[i]) return -1.0f;
            continue;
        }
        float t1 = (-box.half[i] - o[i]) / d[i], t2 = (box.half[i] - o[i]) / d[i];
        // The sign picks the face entered. With o = 5, d = -1 and half = 1, t1 = 6 and t2 = 4; the
        // swap makes entry 4, through the positive face.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1.0f;
    }
    if (tmin < 0.0f || axis < 0) return -1.0f;  // starts inside, or behind
    if (normal) *normal = box.axes[axis] * sign;
    return tmin;
}

glm::vec3 ClosestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment shrunk to a point would divide by zero below.
    if (len2 < kEps) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float RayCapsule(const glm::vec3& origin, const glm::vec3& dir, const Capsule& cap,
                 glm::vec3* normal) {
    const float r = cap.radius;
    // Rejects inside starts up front, since the side and end spheres are tested separately and an
    // inner surface could otherwise count as a hit.
    if (glm::length(origin - ClosestPointOnSegment(cap.a, cap.b, origin)) <= r) return -1.0f;
    float best = std::numeric_limits<float>::infinity();
    const glm::vec3 ba = cap.b - cap.a, oa = origin - cap.a;
    const float baba = glm::dot(ba, ba);
    if (baba > kEps) {
        const float bard = glm::dot(ba, dir), baoa = glm::dot(ba, oa), rdoa = glm::dot(dir, oa),
                    oaoa = glm::dot(oa, oa);
        const float A = baba - bard * bard;
        // A is near zero when the ray runs along the capsule's axis; only the end spheres can then
        // be met first.
        if (A > kEps) {
            const float B = baba * rdoa - baoa * bard;
            const float C = baba * oaoa - baoa * baoa - r * r * baba;
            const float h = B * B - A * C;
            if (h >= 0.0f) {
                const float t = (-B - std::sqrt(h)) / A;
                const float y = baoa + t * bard;
                // y is the hit's position along the axis scaled by the segment length, so 0 to
                // baba covers the straight side. Hits beyond it are left to the end spheres.
                if (t >= 0.0f && y > 0.0f && y < baba) best = t;
            }
        }
    }
    for (const glm::vec3& c : {cap.a, cap.b})
        if (float t = RaySphere(origin, dir, c, r); t >= 0.0f && t < best) best = t;
    if (!std::isfinite(best)) return -1.0f;
    if (normal) {
        const glm::vec3 p = origin + dir * best;
        const glm::vec3 n = p - ClosestPointOnSegment(cap.a, cap.b, p);
        *normal = glm::length(n) > kEps ? glm::normalize(n) : -dir;
    }
    return best;
}

void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // Segments of near-zero length are handled as points, because a and e are divisors further on.
    if (a <= kEps && e <= kEps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            // For parallel segments denom vanishes and many pairs are equally close, so s starts
            // at 0 and t follows from it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool CapsuleObb(const Capsule& cap, const Obb& box, Contact& out) {
    // In the box's frame the box is an AABB; alternate closest-point projections between
    // the segment and the box (both convex, so this converges to the closest pair).
    const glm::vec3 a = ToLocal(box, cap.a), b = ToLocal(box, cap.b);
    const glm::vec3 h = box.half;
    glm::vec3 p = ClosestPointOnSegment(a, b, glm::vec3(0.0f));
    glm::vec3 q = glm::clamp(p, -h, h);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 np = ClosestPointOnSegment(a, b, q);
        const glm::vec3 nq = glm::clamp(np, -h, h);
        // Must be measured before p is overwritten, or the difference would always be zero.
        const bool settled = glm::dot(np - p, np - p) < 1e-10f;
        p = np;
        q = nq;
        if (settled) break;
    }
    const glm::vec3 diff = p - q;
    const float d2 = glm::dot(diff, diff);
    // Shapes that merely touch do not count as overlapping, so a reported depth is positive.
    if (d2 >= cap.radius * cap.radius) return false;
    if (d2 > 1e-10f) {
        const float d = std::sqrt(d2);
        out.normal = ToWorldDir(box, diff / d);
        out.depth = cap.radius - d;
        return true;
    }
    // The segment reaches inside the box: leave through the nearest face.
    int axis = 0;
    float least = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i)
        if (float gap = h[i] - std::abs(p[i]); gap < least) {
            least = gap;
            axis = i;
        }
    glm::vec3 n(0.0f);
    n[axis] = p[axis] >= 0.0f ? 1.0f : -1.0f;
    out.normal = ToWorldDir(box, n);
    // The segment point must first reach the face and then clear it by the radius: 0.2 below the
    // face with radius 0.5 gives depth 0.7.
    out.depth = cap.radius + least;
    return true;
}

bool CapsuleCapsule(const Capsule& c1, const Capsule& c2, Contact& out) {
    glm::vec3 p, q;
    ClosestSegmentSegment(c1.a, c1.b, c2.a, c2.b, p, q);
    const glm::vec3 diff = p - q;
    const float r = c1.radius + c2.radius;
    const float d2 = glm::dot(diff, diff);
    if (d2 >= r * r) return false;
    const float d = std::sqrt(d2);
    // Crossing segments give no direction to push along, so x is chosen to avoid dividing by zero.
    out.normal = d > kEps ? diff / d : glm::vec3(1.0f, 0.0f, 0.0f);
    out.depth = r - d;
    return true;
}

bool ObbObb(const Obb& a, const Obb& b) {
    // Separating axes: 3 + 3 face normals and their 9 cross products.
    const glm::vec3 t = b.center - a.center;
    const auto separated = [&](const glm::vec3& axis) {
        const float len2 = glm::dot(axis, axis);
        // Parallel edges give a near-zero cross product, which separates nothing; the face normals
        // decide instead.
        if (len2 < kEps) return false;
        float ra = 0.0f, rb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        // The axis need not be unit, as both sides scale with its length. The strict comparison
        // makes touching boxes overlap, unlike the capsule tests.
        return std::abs(glm::dot(t, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

}  // namespace geom
}  // namespace eng
