/*
 * Formats vectors and quaternions as text through one shared formatter, and inverts 4 x 4
 * matrices. The inverse is computed directly from determinants, without pivoting, and takes
 * projections as well as placements.
 */
#include "platform/core/math.h"

#include <cstdio>

namespace pw {

namespace {

std::string Bracketed(std::initializer_list<float> values) {
    std::string out = "(";
    for (float v : values) {
        // Room for 31 characters; snprintf cuts a longer number, such as one near the float
        // maximum, instead of writing past the end.
        char buf[32];
        // -0.001 shows as 0.00, not -0.00.
        std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v) < 0.005f ? 0.0f : v);
        if (out.size() > 1) out += ", ";
        out += buf;
    }
    return out + ")";
}

}  // namespace

std::string ToString(Vector3 v) {
    return Bracketed({v.x, v.y, v.z});
}
std::string ToString(Quaternion q) {
    return Bracketed({q.x, q.y, q.z, q.w});
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactors by 2 x 2 sub-determinants of the upper and lower row pairs.
    const float(&a)[4][4] = m;
    // s0 to s5 come from rows 0 and 1, c0 to c5 from rows 2 and 3, both over the column pairs 01,
    // 02, 03, 12, 13, 23.
    float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each s is multiplied by the c of the two other columns, hence the indices adding up to 5.
    // For a diagonal of 2, 3, 4, 1, s0 is 6 and c5 is 4, giving 24.
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    Matrix4x4 r;
    // Compared with exactly 0, since small determinants are ordinary: a uniform scale of 0.001 has
    // one of about 1e-9. A new matrix starts as the identity, so it has to be cleared.
    if (det == 0) {
        for (auto& row : r.m)
            for (float& v : row)
                v = 0;
        return r;
    }
    float k = 1 / det;
    // Entry [i][j] leaves out row j and column i, with signs alternating like a chessboard. So the
    // first two columns use the c terms and the last two the s terms. In the example above, [0][0]
    // is 3 * 4 / 24 = 0.5, the inverse of 2.
    r.m[0][0] = (a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k;
    r.m[0][1] = (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k;
    r.m[0][2] = (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k;
    r.m[0][3] = (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k;
    r.m[1][0] = (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k;
    r.m[1][1] = (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k;
    r.m[1][2] = (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k;
    r.m[1][3] = (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k;
    r.m[2][0] = (a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k;
    r.m[2][1] = (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k;
    r.m[2][2] = (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k;
    r.m[2][3] = (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k;
    r.m[3][0] = (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k;
    r.m[3][1] = (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k;
    r.m[3][2] = (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k;
    r.m[3][3] = (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k;
    return r;
}

}  // namespace pw
