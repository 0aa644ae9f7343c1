// The GLSL ES 1.00 back end: textures (mipmaps built as GLU builds them), meshes and glyphs in vertex
// buffers, quads and text lines as triangles.
#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

#include "render/gles2/gles2.h"
#include "render/mesh_parts.h"

namespace gles2 {

namespace {

// One built mesh; its vertex buffer holds the distinct vertices when indexBuffer is set, or every
// vertex in triangle order when it is 0.
struct GpuMesh {
    GLuint buffer = 0;
    GLuint indexBuffer = 0;       // each distinct vertex once in `buffer`, drawn through these indices
    int32_t vertexCount = 0;      // whole triangles only
    std::vector<MeshPart> parts;  // runs of triangles, left out of a draw when out of view
    float lastNormal[3] = {0, 0, 1};
    float lastTexCoord[2] = {0, 0};
    bool leavesAttributes = false;  // the mesh has a last vertex whose attributes stay current
};

// All 256 glyphs in one buffer, six vertices each (two triangles) of x, y, s, t; advance moves the
// pen after each glyph.
struct GlyphSet {
    GLuint buffer = 0;
    float advance = 0;
};

// Handles are index plus one; a deleted entry is reset but kept, so its handle stays out of use
// and draws of it do nothing.
std::vector<GpuMesh> meshes;      // handle - 1
// Refilled on each draw as pairs of first vertex and count, and kept between draws to reuse its
// storage.
std::vector<int32_t> ranges;      // a draw's runs in view
std::vector<GlyphSet> glyphSets;  // handle - 1
// Names made by newTexture and not yet deleted.
std::set<TextureId> withImage;

// The power of two GLU rescales a side to: halving until 1, or until 3, which goes up to 4.
int32_t nearestPower(int32_t value) {
    // For example 5 gives 4, 6 and 7 give 8 (through 3), 12 gives 16, and 0 or 1 gives 1.
    int32_t power = 1;
    while (value > 1) {
        if (value == 3) return power * 4;
        value >>= 1;
        power *= 2;
    }
    return power;
}

// Each target pixel averages the source pixels its area covers.
std::vector<uint8_t> rescale(const uint8_t* rgb, int32_t w, int32_t h, int32_t tw, int32_t th) {
    std::vector<uint8_t> out(size_t(tw) * th * 3);
    for (int32_t y = 0; y < th; ++y)
        for (int32_t x = 0; x < tw; ++x) {
            // Each target pixel spans at least one source pixel, so upscaling repeats pixels;
            // scaling 6 wide to 4 maps target column 1 to source columns 1 and 2.
            const int32_t x0 = x * w / tw, x1 = std::max(x0 + 1, (x + 1) * w / tw);
            const int32_t y0 = y * h / th, y1 = std::max(y0 + 1, (y + 1) * h / th);
            for (int c = 0; c < 3; ++c) {
                uint32_t sum = 0;
                for (int32_t sy = y0; sy < y1; ++sy)
                    for (int32_t sx = x0; sx < x1; ++sx) sum += rgb[(size_t(sy) * w + sx) * 3 + c];
                const uint32_t n = uint32_t((x1 - x0) * (y1 - y0));
                // Adding half of n rounds to nearest: a sum of 5 over 2 pixels gives 3.
                out[(size_t(y) * tw + x) * 3 + c] = uint8_t((sum + n / 2) / n);
            }
        }
    return out;
}

// The next mipmap level: 2x2 blocks averaged with rounding, or pairs once a side is 1.
std::vector<uint8_t> halve(const std::vector<uint8_t>& rgb, int32_t w, int32_t h) {
    // Sides arrive as powers of two from renderUploadMipmapped, so 2x and 2x+1 stay inside the
    // source.
    const int32_t hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    std::vector<uint8_t> out(size_t(hw) * hh * 3);
    for (int32_t y = 0; y < hh; ++y)
        for (int32_t x = 0; x < hw; ++x)
            for (int c = 0; c < 3; ++c) {
                // A side already at 1 keeps its coordinate instead of doubling it.
                const int32_t sx = w > 1 ? 2 * x : x, sy = h > 1 ? 2 * y : y;
                auto at = [&](int32_t px, int32_t py) {
                    return uint32_t(rgb[(size_t(py) * w + px) * 3 + c]);
                };
                uint32_t value;
                // The pair cases have no rounding term, so 1 and 2 average to 1.
                if (w > 1 && h > 1)
                    value = (at(sx, sy) + at(sx + 1, sy) + at(sx, sy + 1) + at(sx + 1, sy + 1) + 2) / 4;
                else if (w > 1)
                    value = (at(sx, sy) + at(sx + 1, sy)) / 2;
                else
                    value = (at(sx, sy) + at(sx, sy + 1)) / 2;
                out[(size_t(y) * hw + x) * 3 + c] = uint8_t(value);
            }
    return out;
}

// Uploads act on the bound texture, so the new name is bound first; an alignment of 1 reads rows
// of any width tightly packed.
TextureId newTexture() {
    GLuint name = 0;
    es.GenTextures(1, &name);
    gles2::renderBindTexture(name);
    es.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    withImage.insert(name);
    return name;
}

// endText restores the matrix but sets BLEND_OFF rather than any earlier mode.
void beginText(const TextPlacement& at) {
    gles2::renderBlend(BLEND_TEXT);
    gles2::renderPushMatrix();
    gles2::renderLoadIdentity();
    gles2::renderTranslate(at.x, at.y, 0);
    gles2::renderScale(at.scaleX, at.scaleY, at.scaleZ);
}

void endText() {
    gles2::renderPopMatrix();
    gles2::renderBlend(BLEND_OFF);
}

// Interleaves whole triangles (position, normal, texture coordinate).
std::vector<float> interleave(const MeshArrays* groups, int32_t groupCount, bool wholeTrianglesOnly) {
    std::vector<float> out;
    for (int32_t g = 0; g < groupCount; ++g) {
        const MeshArrays& group = groups[g];
        // With wholeTrianglesOnly, a group of 8 vertices gives 6; the 2 left over would form no
        // triangle.
        const int32_t count =
            wholeTrianglesOnly ? group.vertexCount - group.vertexCount % 3 : group.vertexCount;
        for (int32_t i = 0; i < count; ++i) {
            out.insert(out.end(), group.positions + 3 * i, group.positions + 3 * i + 3);
            out.insert(out.end(), group.normals + 3 * i, group.normals + 3 * i + 3);
            out.insert(out.end(), group.texCoords + 2 * i, group.texCoords + 2 * i + 2);
        }
    }
    return out;
}

// One interleaved vertex, compared and hashed by its bits.
struct VertexKey {
    // Points into the interleaved array, which must outlive the map; bitwise equality treats 0.0
    // and -0.0 as different vertices.
    const float* v;
    bool operator==(const VertexKey& o) const {
        return std::memcmp(v, o.v, MESH_VERTEX_FLOATS * sizeof(float)) == 0;
    }
};
struct VertexHash {
    size_t operator()(const VertexKey& k) const {
        uint32_t bits[MESH_VERTEX_FLOATS];
        std::memcpy(bits, k.v, sizeof bits);
        size_t h = 0;
        // Folds the eight words in order, so the same values in another order hash differently.
        for (uint32_t b : bits) h = h * 0x9E3779B97F4A7C15ull + b;
        return h;
    }
};

// Each distinct vertex once, in the order first met, and the triangles as indices into them; false
// when there are too many for 16-bit indices (which every ES 2 context takes).
bool shareVertices(const std::vector<float>& vertices, std::vector<float>* distinct,
                   std::vector<uint16_t>* indices) {
    const size_t count = vertices.size() / MESH_VERTEX_FLOATS;
    std::unordered_map<VertexKey, uint16_t, VertexHash> seen;
    seen.reserve(count);
    std::vector<size_t> firsts;
    indices->reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const VertexKey key = {vertices.data() + i * MESH_VERTEX_FLOATS};
        auto found = seen.find(key);
        if (found == seen.end()) {
            // Checked before adding, so 65536 distinct vertices fit (indices 0 to 65535) and the
            // 65537th fails.
            if (firsts.size() > 0xFFFF) return false;
            found = seen.emplace(key, uint16_t(firsts.size())).first;
            firsts.push_back(i);
        }
        // One index per input vertex, in order, so a run's first vertex and count address the
        // index buffer just as they would the unshared vertices.
        indices->push_back(found->second);
    }
    distinct->reserve(firsts.size() * MESH_VERTEX_FLOATS);
    // Copies the first occurrence of each distinct vertex, matching the numbers handed out above.
    for (size_t i : firsts)
        distinct->insert(distinct->end(), vertices.begin() + i * MESH_VERTEX_FLOATS,
                         vertices.begin() + (i + 1) * MESH_VERTEX_FLOATS);
    return true;
}

}  // namespace

bool textureComplete(TextureId texture) {
    return withImage.count(texture) != 0;
}

TextureId renderUploadMipmapped(int32_t width, int32_t height, const uint8_t* rgb) {
    const TextureId name = newTexture();
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Sides become powers of two; 100 by 50 becomes 128 by 64, which gives eight levels down to 1
    // by 1.
    int32_t w = nearestPower(width), h = nearestPower(height);
    // Sizes that are already powers are copied so that each level can be replaced by the next.
    std::vector<uint8_t> level = w == width && h == height
                                     ? std::vector<uint8_t>(rgb, rgb + size_t(width) * height * 3)
                                     : rescale(rgb, width, height, w, h);
    // Every level down to 1 by 1 is uploaded, because the mipmapped minification filter samples
    // the whole chain.
    for (GLint index = 0;; ++index) {
        es.TexImage2D(GL_TEXTURE_2D, index, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        level = halve(level, w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return name;
}

TextureId renderUploadClamped(int32_t width, int32_t height, const uint8_t* rgb) {
    const TextureId name = newTexture();
    // One level with linear filtering and edge clamping, which ES 2 needs to sample a side that is
    // not a power of two.
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    es.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    es.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void renderDeleteTexture(TextureId texture) {
    if (texture == NO_TEXTURE) return;
    // Dropped from the image set and the bound-texture record before GL deletes the name.
    withImage.erase(texture);
    forgetTexture(texture);
    GLuint name = texture;
    es.DeleteTextures(1, &name);
}

// Vertices shared between triangles are sent once and shaded once: the vertex stage runs on the
// game's thread, and a town's grid of quads shares about a third of its vertices.
MeshHandle renderBuildMesh(const MeshArrays* groups, int32_t groupCount) {
    GpuMesh mesh;
    // Partial triangles at a group's end are dropped here, as GL 1.x draws nothing for them.
    const std::vector<float> vertices = interleave(groups, groupCount, true);
    mesh.vertexCount = int32_t(vertices.size() / MESH_VERTEX_FLOATS);
    // Taken from the groups, so the current normal and texture coordinate after a draw match
    // immediate mode.
    mesh.leavesAttributes = lastAttributes(groups, groupCount, mesh.lastNormal, mesh.lastTexCoord);
    mesh.parts = splitIntoParts(groups, groupCount);
    std::vector<float> distinct;
    std::vector<uint16_t> indices;
    const bool shared = shareVertices(vertices, &distinct, &indices);
    es.GenBuffers(1, &mesh.buffer);
    // Handle 0 means failure; draw and delete ignore it.
    if (mesh.buffer == 0) return 0;
    if (shared) es.GenBuffers(1, &mesh.indexBuffer);
    useBuffers(mesh.buffer, mesh.indexBuffer);
    // If sharing succeeded but no index buffer was made, the full vertex list is uploaded and
    // drawn unindexed.
    const std::vector<float>& uploaded = mesh.indexBuffer != 0 ? distinct : vertices;
    es.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(uploaded.size() * sizeof(float)), uploaded.data(),
                  GL_STATIC_DRAW);
    if (mesh.indexBuffer != 0)
        es.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                      GL_STATIC_DRAW);
    meshes.push_back(mesh);
    // The nth mesh built gets handle n; handles are never reused.
    return MeshHandle(meshes.size());
}

void renderDrawMesh(MeshHandle handle) {
    if (handle == 0 || handle > meshes.size()) return;
    const GpuMesh& mesh = meshes[handle - 1];
    if (mesh.buffer == 0) return;
    float clip[16];
    clipMatrix(clip);
    // Both paths take the same first and count, since indices follow vertex order one to one.
    visibleRanges(mesh.parts, clip, &ranges);
    for (size_t r = 0; r < ranges.size(); r += 2) {
        if (mesh.indexBuffer != 0) {
            drawIndexed(mesh.buffer, mesh.indexBuffer, GL_UNSIGNED_SHORT, ranges[r], ranges[r + 1]);
        } else {
            useBuffers(mesh.buffer, 0);
            // With the mesh buffer bound, the null base reads from its start: 8 floats per vertex,
            // position, normal, then texture coordinate.
            drawVertices(nullptr, MESH_VERTEX_FLOATS, 3, true, true, ranges[r], ranges[r + 1]);
        }
    }
    // Leaves the last vertex's normal and texture coordinate current, as after GL 1.x's
    // immediate-mode vertices.
    if (mesh.leavesAttributes) setCurrentAttributes(mesh.lastNormal, mesh.lastTexCoord);
}

void renderDeleteMesh(MeshHandle handle) {
    if (handle == 0 || handle > meshes.size()) return;
    GpuMesh& mesh = meshes[handle - 1];
    // Each buffer is dropped from the binding record before deletion; the entry is then reset, so
    // later draws stop at buffer 0.
    for (GLuint* buffer : {&mesh.buffer, &mesh.indexBuffer})
        if (*buffer != 0) {
            forgetBuffer(*buffer);
            es.DeleteBuffers(1, buffer);
        }
    mesh = GpuMesh();
}

// Sent from client memory on each call, whole triangles only, then the last vertex's attributes
// are made current.
void renderDrawTriangles(const MeshArrays* groups, int32_t groupCount) {
    const std::vector<float> vertices = interleave(groups, groupCount, true);
    drawVertices(vertices.data(), MESH_VERTEX_FLOATS, 3, true, true, 0,
                 int32_t(vertices.size() / MESH_VERTEX_FLOATS));
    float normal[3], texCoord[2];
    if (lastAttributes(groups, groupCount, normal, texCoord)) setCurrentAttributes(normal, texCoord);
}

void renderDrawQuads(const float* positions, const float* texCoords, int32_t cornerCount) {
    // Five floats per corner with texture coordinates (x, y, z, s, t), otherwise three.
    const int32_t floats = texCoords ? 5 : 3;
    std::vector<float> corners;
    corners.reserve(size_t(cornerCount) * floats);
    for (int32_t i = 0; i < cornerCount; ++i) {
        corners.insert(corners.end(), positions + 3 * i, positions + 3 * i + 3);
        if (texCoords) corners.insert(corners.end(), texCoords + 2 * i, texCoords + 2 * i + 2);
    }
    // Each quad of four corners becomes two triangles, so 8 corners give 12 vertices.
    const std::vector<float> triangles = quadsToTriangles(corners.data(), floats, cornerCount);
    // No normals are sent, so the current normal applies.
    drawVertices(triangles.data(), floats, 3, false, texCoords != nullptr, 0,
                 int32_t(triangles.size()) / floats);
    // The last corner's texture coordinate stays current, as after the corners sent one by one.
    if (texCoords && cornerCount > 0) setCurrentAttributes(nullptr, texCoords + 2 * (cornerCount - 1));
}

GlyphSetHandle renderBuildGlyphs(const float* positions, const float* texCoords, float advance) {
    std::vector<float> corners;
    corners.reserve(256 * 4 * 4);
    // 256 glyphs of 4 corners each, with 2 position and 2 texture floats per corner.
    for (int32_t i = 0; i < 256 * 4; ++i) {
        corners.insert(corners.end(), positions + 2 * i, positions + 2 * i + 2);
        corners.insert(corners.end(), texCoords + 2 * i, texCoords + 2 * i + 2);
    }
    // The 1024 corners become 1536 vertices, six per glyph, so glyph c starts at vertex 6c.
    const std::vector<float> triangles = quadsToTriangles(corners.data(), 4, 256 * 4);
    GlyphSet set;
    set.advance = advance;
    es.GenBuffers(1, &set.buffer);
    if (set.buffer == 0) return 0;
    useBuffers(set.buffer, 0);
    es.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(float)), triangles.data(),
                  GL_STATIC_DRAW);
    glyphSets.push_back(set);
    return GlyphSetHandle(glyphSets.size());
}

void renderDrawGlyphs(GlyphSetHandle handle, const TextPlacement& at, const char* text, int32_t length) {
    if (handle == 0 || handle > glyphSets.size()) return;
    const GlyphSet& set = glyphSets[handle - 1];
    beginText(at);
    for (int32_t i = 0; i < length; ++i) {
        useBuffers(set.buffer, 0);
        // The byte is read unsigned, so 128 to 255 pick the upper glyphs; 'A' (65) draws vertices
        // 390 to 395.
        drawVertices(nullptr, 4, 2, false, true, 6 * int32_t(uint8_t(text[i])), 6);
        // Moves the pen by the advance after each glyph, as each glyph list of the GL 1.x back end
        // does.
        translateModelView(set.advance, 0, 0);
    }
    endText();
}

void renderDrawTextQuads(const TextPlacement& at, const float* positions, const float* texCoords,
                         int32_t cornerCount) {
    std::vector<float> corners;
    corners.reserve(size_t(cornerCount) * 4);
    for (int32_t i = 0; i < cornerCount; ++i) {
        corners.insert(corners.end(), positions + 2 * i, positions + 2 * i + 2);
        corners.insert(corners.end(), texCoords + 2 * i, texCoords + 2 * i + 2);
    }
    // Built on each call, four floats per corner: x, y, then s, t.
    const std::vector<float> triangles = quadsToTriangles(corners.data(), 4, cornerCount);
    beginText(at);
    drawVertices(triangles.data(), 4, 2, false, true, 0, int32_t(triangles.size()) / 4);
    endText();
}

}  // namespace gles2
