/*
 * Samples a picture on a coarse grid and writes the solid cells as a thick textured mesh in JSON
 * text. ExtrudePicture first marks the solid cells and sums the colour of the opaque pixels, then
 * emits front and back quads row by row, then walls wherever a solid cell borders an empty one.
 * MeshText gathers it all in one shared vertex list with two index lists, one for the textured
 * faces and one for the sides. Number keeps the text short.
 */
#include "model.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pw::content {

namespace {

// Of a cell's height.
constexpr double OVERLAP = 0.05;

// A position in model units and a place on the picture, with u and v running from 0 to 1 across
// and down it.
struct Vertex {
    double x, y, z, u, v;
};

struct MeshText {
    std::vector<Vertex> vertices;
    // Triangle indices into vertices, three a triangle. They are kept apart because the faces show
    // the picture and the sides take sideColor.
    std::vector<int> faces, sides;

    // A quad from four corners; wound so that its front faces `outward`.
    void Quad(std::vector<int>& list, std::array<Vertex, 4> q, std::array<double, 3> outward) {
        double ax = q[1].x - q[0].x, ay = q[1].y - q[0].y, az = q[1].z - q[0].z;
        double bx = q[2].x - q[0].x, by = q[2].y - q[0].y, bz = q[2].z - q[0].z;
        // The engine's front is clockwise, where (b - a) x (c - a) points at the viewer.
        double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        // Swapping the second and fourth corners reverses the winding but keeps the same quad, and
        // each corner carries its own u and v along. Callers may therefore list corners in either
        // direction round the edge.
        if (nx * outward[0] + ny * outward[1] + nz * outward[2] < 0) std::swap(q[1], q[3]);
        int base = static_cast<int>(vertices.size());
        for (const Vertex& v : q)
            vertices.push_back(v);
        // Two triangles sharing the diagonal from corner 0 to corner 2. Corners are never shared
        // between quads, so base is simply the count before this one.
        for (int i : {0, 1, 2, 0, 2, 3})
            list.push_back(base + i);
    }
};

std::string Number(double v) {
    char buf[32];
    // Tiny values become plain zero, since -0.00003 would otherwise print as "-0.0000" and end up
    // as "-0".
    std::snprintf(buf, sizeof buf, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
    std::string s = buf;
    // The four decimals guarantee a point, which stops the loop: "0.1250" becomes "0.125", and
    // "2.0000" becomes "2." and then "2".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

Result<std::string> ExtrudePicture(const Image& picture, const ModelShape& shape) {
    const int w = picture.Width(), h = picture.Height();
    const int n = std::max(1, shape.cells);
    // Rows follow the picture's proportions to keep cells about square: 40 cells across a 512 x
    // 256 picture give 20 rows. The max keeps a very flat picture at one row.
    const int cols = n, rows = std::max(1, n * h / std::max(1, w));
    // A cell is solid when more than half its pixels are mostly opaque.
    std::vector<char> solid(size_t(cols) * rows, 0);
    double sr = 0, sg = 0, sb = 0, weight = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Computing both bounds from the cell number leaves no gaps or double counting. For
            // 256 pixels in 40 cells, cell 0 covers 0 to 5, cell 1 covers 6 to 11 and cell 39
            // covers 249 to 255.
            int x0 = c * w / cols, x1 = (c + 1) * w / cols;
            int y0 = r * h / rows, y1 = (r + 1) * h / rows;
            int opaque = 0, total = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    Colour p = picture.At(x, y);
                    ++total;
                    if (p.a > 0.5f) {
                        ++opaque;
                        // Weighted by alpha, so fainter pixels pull the average side colour less.
                        // This counts opaque pixels in cells that turn out empty as well.
                        sr += p.r * p.a, sg += p.g * p.a, sb += p.b * p.a, weight += p.a;
                    }
                }
            // A cell can cover no pixels when the grid is finer than the picture; it then counts
            // as empty.
            solid[size_t(r) * cols + c] = total > 0 && opaque * 2 > total;
        }
    // Anything outside the grid is empty. That ends the run loops below at the border and gives
    // cells on the border their outer walls.
    auto at = [&](int r, int c) {
        return r >= 0 && r < rows && c >= 0 && c < cols && solid[size_t(r) * cols + c];
    };
    if (weight == 0) return Failure{"", "the picture has no opaque part to make a model of"};

    // shape.size is the width; the height follows the picture, so 512 x 256 at size 0.25 stands
    // 0.125 high.
    const double width = shape.size, height = shape.size * h / std::max(1, w);
    const double cellW = width / cols, cellH = height / rows;
    const double front = -shape.depth / 2, back = shape.depth / 2;
    // X, Y, U and V take grid lines, not cell centres, and accept fractions: c = 0 is the left
    // edge and c = cols the right.
    auto X = [&](double c) { return -width / 2 + c * cellW; };
    auto Y = [&](double r) { return height / 2 - r * cellH; };  // rows run down the picture
    auto U = [&](double c) { return c / cols; };
    auto V = [&](double r) { return r / rows; };

    MeshText mesh;
    // Front and back: one quad per run of solid cells in a row.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols;) {
            if (!at(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (at(r, end))
                ++end;
            // Rows overlap by a sliver, so that where runs of two rows meet at different
            // corners no hairline of the background shows between them.
            const double top = r == 0 || !at(r - 1, c) ? 0 : OVERLAP;
            const double bottom = r + 1 == rows ? 0 : OVERLAP;
            for (double z : {front, back}) {
                // V moves with the overlap just as Y does, so the picture is not stretched: in row
                // 3 of 40 the lower edge sits at 4.05 / 40 = 0.10125. Front and back use the same
                // u at the same x, so from behind the picture appears mirrored.
                std::array<Vertex, 4> q{
                    {{X(c), Y(r + 1 + bottom), z, U(c), V(r + 1 + bottom)},
                     {X(c), Y(r - top), z, U(c), V(r - top)},
                     {X(end), Y(r - top), z, U(end), V(r - top)},
                     {X(end), Y(r + 1 + bottom), z, U(end), V(r + 1 + bottom)}}};
                mesh.Quad(mesh.faces, q, {0, 0, z < 0 ? -1.0 : 1.0});
            }
            c = end;
        }
    // Sides: edges between solid and empty cells, merged along their runs.
    auto side = [&](double x0, double y0, double x1, double y1, std::array<double, 3> out) {
        // The texture coordinates are unused zeros, as the sides are drawn in one colour.
        std::array<Vertex, 4> q{{{x0, y0, front, 0, 0},
                                 {x0, y0, back, 0, 0},
                                 {x1, y1, back, 0, 0},
                                 {x1, y1, front, 0, 0}}};
        mesh.Quad(mesh.sides, q, out);
    };
    for (int dir : {-1, 1}) {
        for (int r = 0; r < rows; ++r)  // top (dir -1) and bottom (dir 1) edges
            for (int c = 0; c < cols;) {
                if (!(at(r, c) && !at(r + dir, c))) {
                    ++c;
                    continue;
                }
                // The run ends where the cell stops being solid or its neighbour stops being
                // empty, so a straight edge of ten cells makes one quad instead of ten.
                int end = c;
                while (at(r, end) && !at(r + dir, end))
                    ++end;
                double y = dir < 0 ? Y(r) : Y(r + 1);
                side(X(c), y, X(end), y, {0, dir < 0 ? 1.0 : -1.0, 0});
                c = end;
            }
        for (int c = 0; c < cols; ++c)  // left (dir -1) and right (dir 1) edges
            for (int r = 0; r < rows;) {
                if (!(at(r, c) && !at(r, c + dir))) {
                    ++r;
                    continue;
                }
                int end = r;
                while (at(end, c) && !at(end, c + dir))
                    ++end;
                double x = dir < 0 ? X(c) : X(c + 1);
                side(x, Y(r), x, Y(end), {double(dir), 0, 0});
                r = end;
            }
    }

    // Without a given colour, the sides take the average of the opaque pixels at three quarters
    // brightness, fully opaque.
    Colour s = shape.side ? *shape.side
                          : Colour{float(sr / weight * 0.75), float(sg / weight * 0.75),
                                   float(sb / weight * 0.75), 1};
    std::string out = "{\"vertices\":[";
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        out += (i ? ",[" : "[") + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "," +
               Number(v.u) + "," + Number(v.v) + "]";
    }
    // Each call first closes the array before it, the vertices for "faces" and the faces for
    // "sides". The last array is closed by the sideColor text, so the order of these calls
    // matters.
    auto list = [&out](const char* name, const std::vector<int>& indices) {
        out += std::string("],\"") + name + "\":[";
        for (size_t i = 0; i < indices.size(); ++i)
            out += (i ? "," : "") + std::to_string(indices[i]);
    };
    list("faces", mesh.faces);
    list("sides", mesh.sides);
    out += "],\"sideColor\":[" + Number(s.r) + "," + Number(s.g) + "," + Number(s.b) + "," +
           Number(s.a) + "]}\n";
    return out;
}

}  // namespace pw::content
