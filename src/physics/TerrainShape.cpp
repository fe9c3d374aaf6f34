/*
 * Turns a list of heights or a grayscale image into a level collision surface and answers height
 * and containment queries on it. Waking fills one square grid of samples, already multiplied by
 * size.y, and notes its lowest and highest values. The queries, the collision volume, its vertical
 * offset and the exported grid work from that state, so the shape must wake first. Fewer than 2
 * samples a side means there is no surface.
 */
#include "physics/TerrainShape.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "physics/PhysicsImpl.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>

namespace ts {

TS_COMPONENT(TerrainShape) {
    Shape::DescribeShape(t);
    t.field("heights", &TerrainShape::heights);
    t.field("resolution", &TerrainShape::resolution);
    t.field("size", &TerrainShape::size);
    t.field("heightmap", &TerrainShape::heightmap);
}

namespace {

// A heightmap's limits: 4097 samples a side is a 16-million-cell grid.
constexpr int kMaxHeightmapSide = 4097;
constexpr uintmax_t kMaxHeightmapFileBytes = 64u * 1024u * 1024u;

// A height field that owns its samples (declared first, so built first).
struct OwnedSamples {
    std::vector<float> data;
};
struct OwnedHeightfield : OwnedSamples, btHeightfieldTerrainShape {
    // Bullet keeps the pointer to the samples instead of copying them, so they must live as long
    // as the shape. The final arguments make y the up axis and choose the cell diagonal that
    // gridHeight follows.
    OwnedHeightfield(int n, std::vector<float> samples, float lowest, float highest)
        : OwnedSamples{std::move(samples)},
          btHeightfieldTerrainShape(n, n, data.data(), lowest, highest, 1, false) {}
};

} // namespace

void TerrainShape::awake() {
    samples_.clear();
    samplesPerSide_ = 0;
    if (readSamples()) {
        const auto [lo, hi] = std::minmax_element(samples_.begin(), samples_.end());
        lowest_ = *lo;
        highest_ = *hi;
    } else {
        samples_.clear();
        samplesPerSide_ = 0;
    }
    // The samples and their bounds must be ready before the shape is registered, because the
    // volume is built from them.
    Shape::awake();
}

bool TerrainShape::readSamples() {
    const std::string where = "TerrainShape on '" + object().path() + "': ";
    // Written as a negated test so that a NaN width or depth is rejected too.
    if (!(size.x > 0.0f && size.z > 0.0f)) {
        Log::Error(where + "size needs a positive width and depth");
        return false;
    }
    if (!heightmap.empty())
        return readHeightmap();
    int n = resolution;
    if (n == 0 && heights.empty()) {
        samples_.assign(4, 0.0f); // no data: a flat field
        samplesPerSide_ = 2;
        return true;
    }
    // The rounded root is only a guess that the next check confirms: 9 values give 3 and pass, 10
    // also give 3 but fail.
    if (n == 0)
        n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(heights.size()))));
    if (n < 2 || heights.size() != static_cast<size_t>(n) * n) {
        Log::Error(where + "heights holds " + std::to_string(heights.size()) +
                   " values; resolution " + std::to_string(n) + " needs its square, 4 or more");
        return false;
    }
    samplesPerSide_ = n;
    // A NaN or infinite height would spoil the lowest and highest values, so it becomes 0.
    for (float h : heights)
        samples_.push_back((std::isfinite(h) ? h : 0.0f) * size.y);
    return true;
}

bool TerrainShape::readHeightmap() {
    const std::string where =
        "TerrainShape on '" + object().path() + "': heightmap '" + heightmap.path + "' ";
    const std::string file = engine().assets().resolve(heightmap.path);
    int w = 0, h = 0, channels = 0;
    // Sizes are checked before the pixels are read: a small file may declare a huge image.
    std::error_code ec;
    if (!file.empty() && std::filesystem::file_size(file, ec) > kMaxHeightmapFileBytes) {
        Log::Error(where + "is larger than 64 MiB");
        return false;
    }
    if (!file.empty() && stbi_info(file.c_str(), &w, &h, &channels) &&
        (w > kMaxHeightmapSide || h > kMaxHeightmapSide)) {
        Log::Error(where + "is " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels; at most " + std::to_string(kMaxHeightmapSide) + " on a side");
        return false;
    }
    // Asking for one 16-bit channel turns colour and 8-bit images into the same 0 to 65535 range.
    stbi_us* pixels = file.empty() ? nullptr : stbi_load_16(file.c_str(), &w, &h, &channels, 1);
    if (!pixels) {
        Log::Error(where + (file.empty() ? "does not exist" : "cannot be read as an image"));
        return false;
    }
    const bool square = w == h && w >= 2;
    if (square) {
        samplesPerSide_ = w;
        // With 3 rows, grid row 0 is read from image row 2; a pixel of 65535 becomes size.y.
        samples_.resize(static_cast<size_t>(w) * w);
        // Image rows run from the far edge (+z) down; grid rows from the near edge (-z) up.
        for (int r = 0; r < w; ++r)
            for (int c = 0; c < w; ++c)
                samples_[static_cast<size_t>(r) * w + c] =
                    pixels[static_cast<size_t>(w - 1 - r) * w + c] / 65535.0f * size.y;
    } else {
        Log::Error(where + "is " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels; it must be square, 2 x 2 or more");
    }
    stbi_image_free(pixels);
    return square;
}

float TerrainShape::gridHeight(float u, float v) const {
    const int n = samplesPerSide_;
    u = std::clamp(u, 0.0f, static_cast<float>(n - 1));
    v = std::clamp(v, 0.0f, static_cast<float>(n - 1));
    // The last sample belongs to the cell before it: with n = 3, u = 2 gives c = 1 and fu = 1, so
    // reading one column further stays inside the grid.
    const int c = std::min(static_cast<int>(u), n - 2);
    const int r = std::min(static_cast<int>(v), n - 2);
    const float fu = u - c, fv = v - r;
    auto at = [&](int dc, int dr) { return samples_[static_cast<size_t>(r + dr) * n + c + dc]; };
    // The same two triangles as the collision surface.
    if (fu + fv <= 1.0f)
        return at(0, 0) + (at(1, 0) - at(0, 0)) * fu + (at(0, 1) - at(0, 0)) * fv;
    // The far triangle is measured back from its own corner. Both formulas agree on the diagonal:
    // with corners 0, 2 (next column), 4 (next row) and 10, the middle is 3 either way.
    return at(1, 1) + (at(0, 1) - at(1, 1)) * (1.0f - fu) + (at(1, 0) - at(1, 1)) * (1.0f - fv);
}

float TerrainShape::heightAt(float x, float z) const {
    const Vec3 scale = WorldScale(object());
    const Vec3 origin = object().position() + center * scale;
    if (samplesPerSide_ < 2)
        return origin.y;
    const float cells = static_cast<float>(samplesPerSide_ - 1);
    // Column cells / 2 lies at the centre: 5 samples over a width of 100 put a point 25 to the
    // right at 25 / 100 * 4 + 2 = 3.
    const float u = (x - origin.x) / (size.x * scale.x) * cells + 0.5f * cells;
    const float v = (z - origin.z) / (size.z * scale.z) * cells + 0.5f * cells;
    return origin.y + gridHeight(u, v) * scale.y;
}

bool TerrainShape::contains(const Vec3& worldPoint) const {
    const Vec3 scale = WorldScale(object());
    const Vec3 origin = object().position() + center * scale;
    // The extent has to be tested here because heightAt clamps to the nearest edge and would give
    // ground beyond the grid.
    const Vec3 half = glm::abs(size * scale) * 0.5f;
    return samplesPerSide_ >= 2 && std::abs(worldPoint.x - origin.x) <= half.x &&
           std::abs(worldPoint.z - origin.z) <= half.z &&
           worldPoint.y < heightAt(worldPoint.x, worldPoint.z);
}

bool TerrainShape::containsLocal(const Vec3& local) const {
    // Goes back to world space because the surface ignores the object's rotation, which the local
    // frame does not.
    return contains(object().transformPoint(local + center));
}

// Samples from 2 to 8 at a vertical scale of 2 give an offset of 10.
Vec3 TerrainShape::collisionOffset(const Vec3& scale) const {
    // Bullet centres a height field between its lowest and highest samples.
    return Vec3(0.0f, 0.5f * (lowest_ + highest_) * scale.y, 0.0f);
}

std::unique_ptr<btCollisionShape> TerrainShape::buildCollisionShape(const Vec3& scale, bool) const {
    if (samplesPerSide_ < 2)
        return nullptr;
    const float cells = static_cast<float>(samplesPerSide_ - 1);
    auto field = std::make_unique<OwnedHeightfield>(samplesPerSide_, samples_, lowest_, highest_);
    // Bullet spaces samples one unit apart, so a width of 100 over 4 cells needs a scaling of 25.
    // Height takes the object's scale alone, as size.y is already in the samples.
    field->setLocalScaling(btVector3(size.x * std::abs(scale.x) / cells, std::abs(scale.y),
                                     size.z * std::abs(scale.z) / cells));
    return field;
}

std::optional<HeightGrid> TerrainGridOf(const Object& object) {
    const TerrainShape* shape = object.getComponent<TerrainShape>();
    // The size is tested again because it is a public field that may have changed since waking,
    // and the step divides by it.
    if (!shape || shape->sampleResolution() < 2 || !(shape->size.x > 0.0f && shape->size.z > 0.0f))
        return std::nullopt;
    const int n = shape->sampleResolution();
    // The grid is centred on the object (plus the shape's centre), rows along z.
    HeightGrid grid;
    grid.resolution = n;
    grid.origin = {shape->center.x - shape->size.x / 2, shape->center.z - shape->size.z / 2};
    grid.extent = {shape->size.x, shape->size.z};
    const Vec2 step = grid.extent / static_cast<float>(n - 1);
    // The samples are captured by copy, so the function stays valid after the shape is gone or
    // wakes again.
    grid.heightAt = [samples = shape->samples(), n, step, origin = grid.origin,
                     lift = shape->center.y](float x, float z) {
        // Takes the nearest sample without blending: from origin -50 with step 25, x = -10 gives
        // 1.6 and so column 2. Points outside use the edge.
        const int i = std::clamp(static_cast<int>(std::lround((x - origin.x) / step.x)), 0, n - 1);
        const int j = std::clamp(static_cast<int>(std::lround((z - origin.y) / step.y)), 0, n - 1);
        return lift + samples[static_cast<size_t>(j) * n + i];
    };
    return grid;
}

} // namespace ts
