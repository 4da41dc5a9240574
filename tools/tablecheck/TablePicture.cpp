/*
 * Turns a level into a list of coloured lines and a finished check into a PNG. drawingOf runs
 * while the level is at hand and keeps only triangle sides, so writeTablePicture later needs
 * nothing but the report. That function paints on one Canvas in a fixed order: density cells,
 * table lines, drain dots, then faults, each layer covering the ones before it. The PNG is encoded
 * in memory first and reaches the disk in one replacement at the end. pictureCanBeWritten stands
 * apart and looks only at the path, before there is anything to draw.
 */
#include "tools/tablecheck/TablePicture.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/FileReplace.h"
#include "table/Level.h"
#include "table/MeshKinds.h"
#include "tools/tablecheck/PictureFrame.h"

namespace {

// Compared with the absolute value of the normal's y, so undersides count as flat too; for a unit
// normal 0.9 means a tilt of up to about 26 degrees.
constexpr float kFlatFace = 0.9f;  // a face whose normal is this near upright is floor, not wall

// Canvas::write hands the pixel vector to the encoder as raw bytes, with rows of width * 3, so
// another member here would skew every row.
struct Rgb {  // three bytes, as a PNG row holds them
    unsigned char r, g, b;
};

constexpr Rgb kBackground{24, 24, 28};
constexpr Rgb kWall{200, 200, 200};
constexpr Rgb kRamp{90, 150, 255};
constexpr Rgb kBumper{255, 160, 40};
constexpr Rgb kFlipper{255, 255, 255};
constexpr Rgb kLauncher{80, 220, 80};
constexpr Rgb kHole{200, 40, 40};
constexpr Rgb kDrain{0, 230, 230};
constexpr Rgb kFault{255, 0, 60};
constexpr Rgb kSlowStep{230, 120, 255};  // a timing fault says little about its place: a dot

class Canvas {
public:
    explicit Canvas(const PictureFrame& picture)
        : frame(picture),
          width(picture.width),
          height(picture.height),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height), kBackground) {}

    int column(float x) const { return frame.column(x); }
    int row(float z) const { return frame.row(z); }

    // Points outside the picture are dropped here, so the drawing methods may run over an edge
    // without checking.
    void put(int x, int y, Rgb colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = colour;
    }

    void line(const Vector3& a, const Vector3& b, Rgb colour) {
        const int x0 = column(a.x), y0 = row(a.z), x1 = column(b.x), y1 = row(b.z);
        // One step per pixel of the longer axis leaves no gaps: from (0,0) to (4,2) there are 4
        // steps and y runs 0, 0, 1, 1, 2. The minimum of 1 keeps the division valid when both ends
        // fall on one pixel.
        const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int k = 0; k <= steps; ++k) {
            put(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps, colour);
        }
    }

    void dot(const Vector3& p, Rgb colour) { dotAt(column(p.x), row(p.z), colour); }

    // (x, y) is the block's low corner, not its centre.
    void dotAt(int x, int y, Rgb colour) {
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) put(x + dx, y + dy, colour);
        }
    }

    void cross(const Vector3& p, Rgb colour) {
        constexpr int kArm = 5;  // pixels
        // The arms are diagonals 11 rows high; the second pixel beside each one thickens it.
        for (int k = -kArm; k <= kArm; ++k) {
            for (int thick = 0; thick < 2; ++thick) {
                put(column(p.x) + k + thick, row(p.z) + k, colour);
                put(column(p.x) + k + thick, row(p.z) - k, colour);
            }
        }
    }

    // corner is the cell's low x and low z, and the fill runs to higher columns and rows from
    // there. The side is cut down to whole pixels.
    void fillCell(const Vector3& corner, float side, Rgb colour) {
        const int x0 = column(corner.x), y0 = row(corner.z);
        const int size = static_cast<int>(side * PictureFrame::kPixelsPerUnit);
        for (int y = y0; y < y0 + size; ++y) {
            for (int x = x0; x < x0 + size; ++x) put(x, y, colour);
        }
    }

    bool write(const std::string& path, std::string& error) const;

private:
    PictureFrame frame;
    int width;
    int height;
    // Must stay declared after width and height, because members are initialised in declaration
    // order and the constructor sizes this from both. Rows follow one another, indexed y * width +
    // x.
    std::vector<Rgb> pixels;
};

// libpng's write callback: the io pointer is the string that encodePng registered, and each chunk
// is added at its end.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// Memory needs no flush, but a null here would make libpng use its default, which treats the io
// pointer as a FILE.
void flushNothing(png_structp) {}

// libpng reports errors by a long jump back here: nothing local changes after setjmp.
bool encodePng(png_structp png, png_infop info, int width, int height, const unsigned char* rgb, std::string* out) {
    // A libpng error in any call below lands here a second time with a nonzero value. The output
    // string belongs to the caller, so the jump passes over no destructor; it may hold part of a
    // picture by then, which the caller drops.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
    png_write_end(png, nullptr);
    return true;
}

bool Canvas::write(const std::string& path, std::string& error) const {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    const bool encoded = png != nullptr && info != nullptr &&
                         encodePng(png, info, width, height, reinterpret_cast<const unsigned char*>(pixels.data()), &bytes);
    // Runs on success and failure alike, and libpng accepts null structs here, so a failed
    // creation needs no path of its own.
    png_destroy_write_struct(&png, &info);
    // This text stands when encoding fails, since replaceFile is then not called and an existing
    // picture stays untouched.
    std::string problem = "it cannot be encoded";
    if (encoded && replaceFile(path.c_str(), bytes, problem)) return true;
    error = "cannot write the picture " + path + ": " + problem;
    return false;
}

MeshLook lookOf(const Mesh& mesh) {
    if (dynamic_cast<const RampMesh*>(&mesh) != nullptr) return MeshLook::ramp;
    if (dynamic_cast<const BumperMesh*>(&mesh) != nullptr) return MeshLook::bumper;
    if (dynamic_cast<const FlipperMesh*>(&mesh) != nullptr) return MeshLook::flipper;
    if (dynamic_cast<const LauncherMesh*>(&mesh) != nullptr) return MeshLook::launcher;
    if (dynamic_cast<const HoleMesh*>(&mesh) != nullptr) return MeshLook::hole;
    // A mesh of any other class is drawn as wall.
    return MeshLook::wall;
}

Rgb colourOf(MeshLook look) {
    switch (look) {
    case MeshLook::ramp: return kRamp;
    case MeshLook::bumper: return kBumper;
    case MeshLook::flipper: return kFlipper;
    case MeshLook::launcher: return kLauncher;
    case MeshLook::hole: return kHole;
    case MeshLook::wall: break;
    }
    return kWall;
}

// Dark blue through green to yellow as the share of the busiest cell grows (on a log scale).
Rgb heat(double share) {
    // Worked values: share 0 gives (40, 30, 150), 0.5 gives (90, 130, 90) and 1 gives (240, 230,
    // 30).
    const double t = std::clamp(share, 0.0, 1.0);
    const auto channel = [](double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); };
    return {channel(40 + 200 * t * t), channel(30 + 200 * t), channel(90 + 60 * (1 - t) - 60 * t)};
}

void shadeDensity(Canvas& canvas, const DensityGrid& density) {
    const std::int64_t busiest =
        density.counts.empty() ? 0 : *std::max_element(density.counts.begin(), density.counts.end());
    // Covers both an empty grid and one no ball entered; going on would make the scale log1p(0) =
    // 0 and divide by it.
    if (busiest == 0) return;
    // With a busiest cell of 999, a count of 9 gets log 10 / log 1000, a third of the range, where
    // a linear share would be under a hundredth and hardly show.
    const double scale = std::log1p(static_cast<double>(busiest));
    for (int row = 0; row < density.rows; ++row) {
        for (int column = 0; column < density.columns; ++column) {
            const std::int64_t count = density.counts[static_cast<size_t>(row) * density.columns + column];
            // Unvisited cells keep the background; heat(0) would paint them dark blue.
            if (count == 0) continue;
            const Vector3 corner = density.low + Vector3{static_cast<float>(column) * DensityGrid::kCell, 0.0f,
                                                         static_cast<float>(row) * DensityGrid::kCell};
            canvas.fillCell(corner, DensityGrid::kCell, heat(std::log1p(static_cast<double>(count)) / scale));
        }
    }
}

void drawTable(Canvas& canvas, const TableDrawing& drawing) {
    for (const DrawnSide& side : drawing.sides) canvas.line(side.from, side.to, colourOf(side.look));
}

}  // namespace

TableDrawing drawingOf(const Level& level, const BoundingBox& area) {
    TableDrawing drawing;
    drawing.area = area;
    for (const auto& mesh : level.meshes) {
        if (mesh.get() == level.orientation) continue;
        const MeshLook look = lookOf(*mesh);
        for (int i = 0; i < mesh->triangleCount(); ++i) {
            const Triangle& t = mesh->triangle(i);
            // Ramps skip this test because their surface may be nearly level and would vanish from
            // the picture.
            if (look != MeshLook::ramp && std::fabs(t.normal.y) > kFlatFace) continue;  // floor and tops
            drawing.sides.push_back({t.corners[0], t.corners[1], look});
            drawing.sides.push_back({t.corners[1], t.corners[2], look});
            drawing.sides.push_back({t.corners[2], t.corners[0], look});
        }
    }
    return drawing;
}

bool pictureCanBeWritten(const std::string& path, std::string& error) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, which means the current directory.
    const std::string folder = parent.empty() ? "." : parent.string();
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    std::string problem;
    // stat follows symbolic links, so a link to a regular file passes.
    if (exists && !S_ISREG(status.st_mode)) {
        problem = "it is a directory, FIFO or device";
    } else if (access(folder.c_str(), W_OK | X_OK) != 0 && !(exists && access(path.c_str(), W_OK) == 0)) {
        // errno comes from the last access call made: the file's when it exists, otherwise the
        // folder's.
        problem = std::strerror(errno);
    }
    if (problem.empty()) return true;
    error = "cannot write the picture " + path + ": " + problem;
    return false;
}

bool writeTablePicture(const std::string& path, const CheckReport& report, std::string& error) {
    Canvas canvas{PictureFrame(report.drawing.area)};
    shadeDensity(canvas, report.density);
    drawTable(canvas, report.drawing);
    const DrainMarks& drains = report.tally.drains;
    // Starts at -1 because a dot covers two pixels each way: a mark at -1 still colours column or
    // row 0.
    for (int y = -1; y < drains.picture().height; ++y) {
        for (int x = -1; x < drains.picture().width; ++x) {
            if (drains.marked(x, y)) canvas.dotAt(x, y, kDrain);
        }
    }
    for (const BallFault& found : report.tally.faults) {
        const Fault& f = found.fault;
        // A NaN or infinite coordinate has no pixel. Height is not tested, as the view from above
        // ignores it.
        if (!std::isfinite(f.position.x) || !std::isfinite(f.position.z)) continue;
        if (f.kind == FaultKind::slowStep) {
            canvas.dot(f.position, kSlowStep);
        } else {
            canvas.cross(f.position, kFault);
        }
    }
    return canvas.write(path, error);
}
