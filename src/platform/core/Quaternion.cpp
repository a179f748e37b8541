/*
 * Makes, blends and applies rotations held as quaternions. The builders work with half angles and
 * answer identity when an axis or direction has no length. Since q and -q are the same rotation,
 * angle measurement ignores the sign and blending flips one end to take the shorter way. Rotating
 * a vector assumes a unit quaternion, and the blends normalise their result to keep to that.
 * EulerAngles undoes Euler, up to equivalent angles in [0, 360).
 */
#include "platform/core/Quaternion.h"

namespace platform {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f,
          hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first: z, then x, then y. EulerAngles decodes this same order, so
    // the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3{}) return identity();
    float h = deg * Mathf::Deg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
    // Columns are the rotated axes; standard matrix to quaternion conversion.
    float m00 = right.x, m01 = up.x, m02 = fwd.x;
    float m10 = right.y, m11 = up.y, m12 = fwd.y;
    float m20 = right.z, m21 = up.z, m22 = fwd.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by a component well away from zero. Identity has trace 3, so s = 4 and w
    // = 1; a half turn about x has trace -1 and takes the next branch, where s = 4 and x = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
} // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3{}) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3{}) {
        // Forward parallel to up: turn about x so that forward points along it.
        return FromToRotation(Vector3::forward(), f);
    }
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3{} || b == Vector3{}) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions leave both the cross product and 1 + d near zero, so a perpendicular
    // axis is picked: from right, or from up when a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d are the half-angle sine and cosine times one common factor: for
    // 90 degrees both have size 1, and normalising gives 0.707 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a, b));
    // Closer than about 0.16 degrees counts as equal, which RotateTowards uses to finish exactly
    // on its target.
    return d > 0.999999f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The sine of theta nears zero here, so dividing by it would be unstable; over so small an arc
    // a straight blend is close enough.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d), s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the min stops overshoot. A negative limit
    // turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m < 1e-12f ? identity() : Quaternion{x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Adding 360 to a tiny negative can round to exactly 360 in float, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz, in double: near x = ±90 degrees the float ones lose the
    // small z turn. x comes from atan2 of sin x over cos x, which stays exact where asin does not.
    double qx = x, qy = y, qz = z, qw = w;
    double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm < 1e-12) return {0, 0, 0};
    qx /= norm, qy /= norm, qz /= norm, qw /= norm;
    double m12 = 2 * (qy * qz - qw * qx);
    double m02 = 2 * (qx * qz + qw * qy), m22 = 1 - 2 * (qx * qx + qy * qy);
    double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz);
    // This is the size of cos x, so x comes out within 90 degrees of zero: Euler(120, 0, 0) reads
    // back as about (60, 180, 180), the same rotation.
    double cx = std::sqrt(m10 * m10 + m11 * m11);
    double ex = std::atan2(-m12, cx), ey, ez;
    if (cx > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only the y and z turns together are defined; fold the z turn into y.
        double m01 = 2 * (qx * qy - qw * qz), m00 = 1 - 2 * (qy * qy + qz * qz);
        // At x = 90 the entries hold y - z, and at x = -90 they hold y + z, so Euler(90, 50, 20)
        // reads back as about (90, 30, 0).
        ey = std::atan2(-m12 > 0 ? m01 : -m01, m00);
        ez = 0;
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {Wrap360(static_cast<float>(ex * toDeg)), Wrap360(static_cast<float>(ey * toDeg)),
            Wrap360(static_cast<float>(ez * toDeg))};
}

} // namespace platform
