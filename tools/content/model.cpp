#include "model.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace pw::content {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double ISO = 0.5;           // the opacity the outline follows
constexpr double SIMPLIFY = 0.2;      // cells: how far the outline may leave the traced one
constexpr double MIN_AREA = 1.5;      // cells: specks smaller than this make no side
constexpr double FACE_OPAQUE = 0.01;  // a face quad is kept where its picture shows at all
constexpr double EDGE_PIXELS = 1.5;   // the picture's soft edge, inside its outline

struct Point {
    double x, y;
};

// A position in model units and a place on the picture, with u and v running from 0 to 1 across
// and down it.
struct Vertex {
    double x, y, z, u, v;
};

struct Grid {
    int cols, rows;
    std::vector<double> cover;   // each cell's mean opacity, rows x cols
    std::vector<double> corner;  // (rows + 1) x (cols + 1): the mean of the cells round it

    double Corner(int r, int c) const {
        if (r < 0 || c < 0 || r > rows || c > cols) return 0;
        return corner[size_t(r) * (cols + 1) + c];
    }
    // Between the corners, bilinear; (x, y) in cells.
    double At(double x, double y) const {
        int c = static_cast<int>(std::floor(x)), r = static_cast<int>(std::floor(y));
        double fx = x - c, fy = y - r;
        return (Corner(r, c) * (1 - fx) + Corner(r, c + 1) * fx) * (1 - fy) +
               (Corner(r + 1, c) * (1 - fx) + Corner(r + 1, c + 1) * fx) * fy;
    }
};

Grid Trace(const Image& picture, int cells, double& sr, double& sg, double& sb, double& weight) {
    const int w = picture.Width(), h = picture.Height();
    Grid g;
    g.cols = std::max(1, cells);
    g.rows = std::max(1, g.cols * h / std::max(1, w));
    g.cover.assign(size_t(g.rows) * g.cols, 0);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            int x0 = c * w / g.cols, x1 = std::max(x0 + 1, (c + 1) * w / g.cols);
            int y0 = r * h / g.rows, y1 = std::max(y0 + 1, (r + 1) * h / g.rows);
            double sum = 0;
            int total = 0;
            for (int y = y0; y < y1 && y < h; ++y)
                for (int x = x0; x < x1 && x < w; ++x) {
                    Colour p = picture.At(x, y);
                    ++total;
                    sum += p.a;
                    sr += p.r * p.a, sg += p.g * p.a, sb += p.b * p.a, weight += p.a;
                }
            g.cover[size_t(r) * g.cols + c] = total ? sum / total : 0;
        }
    g.corner.assign(size_t(g.rows + 1) * (g.cols + 1), 0);
    auto cell = [&g](int r, int c) {
        return r < 0 || c < 0 || r >= g.rows || c >= g.cols ? 0.0 : g.cover[size_t(r) * g.cols + c];
    };
    // A corner on the picture's border has empty cells beyond it, so it never passes
    // one half and every outline closes inside the grid.
    for (int r = 0; r <= g.rows; ++r)
        for (int c = 0; c <= g.cols; ++c)
            g.corner[size_t(r) * (g.cols + 1) + c] =
                (cell(r - 1, c - 1) + cell(r - 1, c) + cell(r, c - 1) + cell(r, c)) / 4;
    return g;
}

// The outlines where the opacity crosses ISO (marching squares), as closed loops in
// cells, each with the opaque side on the same hand.
std::vector<std::vector<Point>> Outlines(const Grid& g) {
    const int stride = g.cols + 1;
    auto hEdge = [stride](int r, int c) { return (r * stride + c) * 2; };
    auto vEdge = [stride](int r, int c) { return (r * stride + c) * 2 + 1; };
    std::map<int, int> next;
    std::map<int, Point> at;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const std::array<std::array<int, 2>, 4> corners{
                {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}}};
            const std::array<int, 4> edges{hEdge(r, c), vEdge(r, c + 1), hEdge(r + 1, c),
                                           vEdge(r, c)};
            struct Crossing {
                int id;
                bool exit;
            };
            std::vector<Crossing> crossings;
            double centre = 0;
            for (int k = 0; k < 4; ++k) {
                const auto [ar, ac] = corners[k];
                const auto [br, bc] = corners[(k + 1) % 4];
                const double a = g.Corner(ar, ac), b = g.Corner(br, bc);
                centre += a / 4;
                if ((a > ISO) == (b > ISO)) continue;
                const double t = (ISO - a) / (b - a);
                at[edges[k]] = {ac + (bc - ac) * t, ar + (br - ar) * t};
                crossings.push_back({edges[k], a > ISO});
            }
            const int n = static_cast<int>(crossings.size());
            // Two crossings, or four at a saddle: there the middle decides whether the
            // opaque corners join (each exit goes to the next entry) or not (to the
            // entry before it).
            const bool joined = n == 4 && centre > ISO;
            for (int k = 0; k < n; ++k) {
                if (!crossings[k].exit) continue;
                const int other = joined ? (k + 1) % n : (k + n - 1) % n;
                next[crossings[k].id] = crossings[other].id;
            }
        }
    std::vector<std::vector<Point>> loops;
    std::map<int, bool> seen;
    for (const auto& [start, unused] : next) {
        if (seen[start]) continue;
        std::vector<Point> loop;
        for (int id = start; !seen[id];) {
            seen[id] = true;
            loop.push_back(at[id]);
            auto it = next.find(id);
            if (it == next.end()) break;
            id = it->second;
        }
        if (loop.size() >= 3) loops.push_back(std::move(loop));
    }
    return loops;
}

double Distance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len < 1e-12) return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

void Simplify(const std::vector<Point>& in, size_t from, size_t to, std::vector<char>& keep) {
    if (to <= from + 1) return;
    double worst = 0;
    size_t at = from;
    for (size_t i = from + 1; i < to; ++i)
        if (double d = Distance(in[i], in[from], in[to % in.size()]); d > worst) worst = d, at = i;
    if (worst <= SIMPLIFY) return;
    keep[at] = 1;
    Simplify(in, from, at, keep);
    Simplify(in, at, to, keep);
}

// Fewer corners where the outline runs straight (Douglas-Peucker, closed).
std::vector<Point> Simplified(const std::vector<Point>& loop) {
    size_t far = 0;
    double best = -1;
    for (size_t i = 0; i < loop.size(); ++i)
        if (double d = std::hypot(loop[i].x - loop[0].x, loop[i].y - loop[0].y); d > best)
            best = d, far = i;
    std::vector<char> keep(loop.size(), 0);
    keep[0] = keep[far] = 1;
    Simplify(loop, 0, far, keep);
    Simplify(loop, far, loop.size(), keep);
    std::vector<Point> out;
    for (size_t i = 0; i < loop.size(); ++i)
        if (keep[i]) out.push_back(loop[i]);
    return out;
}

double Area(const std::vector<Point>& loop) {
    double a = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point p = loop[i], q = loop[(i + 1) % loop.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

struct MeshText {
    std::vector<Vertex> vertices;
    // Triangle indices into vertices, three a triangle. They are kept apart because the faces show
    // the picture and the sides take sideColor.
    std::vector<int> faces, sides;

    int Add(Vertex v) {
        vertices.push_back(v);
        return static_cast<int>(vertices.size()) - 1;
    }
    // A triangle wound so that its front faces `outward`.
    void Triangle(std::vector<int>& list, int a, int b, int c, std::array<double, 3> outward) {
        const Vertex &p = vertices[a], &q = vertices[b], &r = vertices[c];
        double ax = q.x - p.x, ay = q.y - p.y, az = q.z - p.z;
        double bx = r.x - p.x, by = r.y - p.y, bz = r.z - p.z;
        // The engine's front is clockwise, where (b - a) x (c - a) points at the viewer.
        double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        if (nx * outward[0] + ny * outward[1] + nz * outward[2] < 0) std::swap(b, c);
        list.insert(list.end(), {a, b, c});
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
    double sr = 0, sg = 0, sb = 0, weight = 0;
    const Grid grid = Trace(picture, shape.cells, sr, sg, sb, weight);
    std::vector<std::vector<Point>> loops;
    for (const std::vector<Point>& traced : Outlines(grid)) {
        std::vector<Point> loop = Simplified(traced);
        if (loop.size() >= 3 && std::abs(Area(loop)) >= MIN_AREA) loops.push_back(std::move(loop));
    }
    if (weight == 0 || loops.empty())
        return Failure{"", "the picture has no opaque part to make a model of"};

    const int w = picture.Width(), h = picture.Height();
    const double width = shape.size, height = shape.size * h / std::max(1, w);
    const double cellW = width / grid.cols, cellH = height / grid.rows;
    const double half = shape.depth / 2;
    auto X = [&](double c) { return -width / 2 + c * cellW; };
    auto Y = [&](double r) { return height / 2 - r * cellH; };  // rows run down the picture

    MeshText mesh;
    // Front and back: the picture on one quad round the part where it shows; outside its
    // outline the picture is clear, and the model's faces draw after its sides.
    int top = grid.rows, bottom = 0, left = grid.cols, right = 0;
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c)
            if (grid.cover[size_t(r) * grid.cols + c] > FACE_OPAQUE) {
                top = std::min(top, r), bottom = std::max(bottom, r + 1);
                left = std::min(left, c), right = std::max(right, c + 1);
            }
    for (double z : {-half, half}) {
        auto vertex = [&](int r, int c) {
            return mesh.Add({X(c), Y(r), z, double(c) / grid.cols, double(r) / grid.rows});
        };
        const int a = vertex(top, left), b = vertex(top, right), d = vertex(bottom, right),
                  e = vertex(bottom, left);
        const double out = z < 0 ? -1.0 : 1.0;
        mesh.Triangle(mesh.faces, a, b, d, {0, 0, out});
        mesh.Triangle(mesh.faces, a, d, e, {0, 0, out});
    }
    // Sides: rings round each outline from the front's edge to the back's, swelling out
    // by `bulge` at mid-depth, so that they read as a round edge.
    const int rings = std::max(2, shape.rings);
    for (const std::vector<Point>& loop : loops) {
        const size_t n = loop.size();
        // The outward normal of each edge, in cells; which hand is outward is tried
        // once on the picture, a little way off the longest edge.
        std::vector<Point> edge(n);
        size_t longest = 0;
        for (size_t i = 0; i < n; ++i) {
            const Point p = loop[i], q = loop[(i + 1) % n];
            const double dx = q.x - p.x, dy = q.y - p.y, len = std::max(1e-12, std::hypot(dx, dy));
            edge[i] = {dy / len, -dx / len};
            const Point l = loop[longest], m = loop[(longest + 1) % n];
            if (len > std::hypot(m.x - l.x, m.y - l.y)) longest = i;
        }
        const Point p = loop[longest], q = loop[(longest + 1) % n];
        const Point mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
        const double sign =
            grid.At(mid.x + edge[longest].x * 0.5, mid.y + edge[longest].y * 0.5) >
                    grid.At(mid.x - edge[longest].x * 0.5, mid.y - edge[longest].y * 0.5)
                ? -1.0
                : 1.0;
        std::vector<int> base(rings + 1);
        std::vector<std::array<double, 2>> normal(n);  // model space, per corner
        for (size_t i = 0; i < n; ++i) {
            const Point a = edge[(i + n - 1) % n], b = edge[i];
            double nx = (a.x + b.x) * sign, ny = -(a.y + b.y) * sign;  // y turns upwards
            const double len = std::hypot(nx, ny);
            normal[i] = len > 1e-9 ? std::array<double, 2>{nx / len, ny / len}
                                   : std::array<double, 2>{b.x * sign, -b.y * sign};
        }
        // The rings start a little inside the outline, under the picture's own soft
        // edge, so that edge shows the side's colour through it, not what lies behind.
        const double inset = EDGE_PIXELS * width / std::max(1, w);
        for (int k = 0; k <= rings; ++k) {
            const double phi = -PI / 2 + PI * k / rings;
            const double out = (shape.bulge + inset) * std::cos(phi) - inset,
                         z = half * std::sin(phi);
            base[k] = static_cast<int>(mesh.vertices.size());
            for (size_t i = 0; i < n; ++i)
                mesh.Add({X(loop[i].x) + normal[i][0] * out, Y(loop[i].y) + normal[i][1] * out, z,
                          0, 0});
        }
        for (int k = 0; k < rings; ++k) {
            const double phi = -PI / 2 + PI * (k + 0.5) / rings;
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + 1) % n;
                const double ex = edge[i].x * sign, ey = -edge[i].y * sign;
                const std::array<double, 3> outward{ex * std::cos(phi), ey * std::cos(phi),
                                                    std::sin(phi)};
                const int a = base[k] + int(i), b = base[k] + int(j), c = base[k + 1] + int(j),
                          d = base[k + 1] + int(i);
                mesh.Triangle(mesh.sides, a, b, c, outward);
                mesh.Triangle(mesh.sides, a, c, d, outward);
            }
        }
    }

    Colour s = shape.side ? *shape.side
                          : Colour{float(sr / weight * 0.85), float(sg / weight * 0.85),
                                   float(sb / weight * 0.85), 1};
    std::string out = "{\"vertices\":[";
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        out += (i ? ",[" : "[") + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "," +
               Number(v.u) + "," + Number(v.v) + "]";
    }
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
