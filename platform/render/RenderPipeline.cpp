/*
 * Paints what a camera sees into a render texture on the CPU. Draw gathers the renderers the
 * camera shows, sorts them far to near, turns each into a Prepared item with its vertices in
 * target pixels, and drops those that cannot reach the target. Execute then blends each item, by
 * row copies when an orthographic quad matches its texture texel for pixel, otherwise triangle by
 * triangle. BlendOf picks the blend from the material's shader name. When the camera clears and
 * the inputs equal those recorded on the target, nothing is repainted.
 */
#include "platform/render/RenderPipeline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/LayerRows.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace Platform::RenderPipeline {

namespace {

// Created on first use, so a SetBlend made during static initialisation finds it ready. Map
// entries keep their address while others come and go, which lets a Blend point at its function.
std::map<std::string, BlendFunction, std::less<>>& Blends() {
    static std::map<std::string, BlendFunction, std::less<>> blends;
    return blends;
}

// Both belong to the latest Draw; one that skips painting restores them from the target's record.
int g_lastDrawn = 0;
int g_lastCopied = 0;
// Moves on with every SetBlend: a shader's blend may change in place.
uint64_t g_blendsVersion = 0;

enum class BlendKind { ALPHA, LAYER, MASK, CUSTOM };

struct Blend {
    BlendKind kind = BlendKind::ALPHA;
    const BlendFunction* custom = nullptr;
};

// Registered functions are looked up first, so SetBlend can replace even the two built-in layer
// shaders. No material, or a shader name not known here, means ordinary alpha blending.
Blend BlendOf(const Material* material) {
    if (!material)
        return {};
    const std::string& shader = material->GetShaderName();
    auto it = Blends().find(shader);
    if (it != Blends().end())
        return {BlendKind::CUSTOM, &it->second};
    if (shader == K_LAYER_SHADER)
        return {BlendKind::LAYER, nullptr};
    if (shader == K_LAYER_MASK_SHADER)
        return {BlendKind::MASK, nullptr};
    return {};
}

Color Apply(const Blend& blend, const Color& source, const Color& destination) {
    switch (blend.kind) {
        case BlendKind::LAYER:
            return LayerBlend(source, destination);
        case BlendKind::MASK:
            return MaskBlend(source, destination);
        case BlendKind::CUSTOM:
            return (*blend.custom)(source, destination);
        case BlendKind::ALPHA:
        default:
            return AlphaBlend(source, destination);
    }
}

// A vertex in target pixels. Texture coordinates are kept multiplied by invZ because that product,
// unlike the coordinates themselves, varies linearly across the screen under perspective.
struct Projected {
    glm::vec2 screen;  // pixels
    float invZ = 0.0f;
    glm::vec2 uvOverZ;
};

// Holds the mesh by shared pointer, which keeps the raw mesh pointer in Prepared valid until Draw
// returns.
struct Item {
    Renderer* renderer;
    std::shared_ptr<Mesh> mesh;
    float depth;
};

bool Finite(const glm::vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Twice the signed area of the triangle a, b, p: positive when p lies left of the line from a to
// b, with y up. For (0,0), (4,0), (0,4) it gives 16.
float Edge(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// With counter-clockwise corners (y up), pixels exactly on a left or top
// edge belong to the triangle and those on the other edges do not, so two
// triangles sharing an edge never both cover a pixel.
bool TopLeft(const glm::vec2& from, const glm::vec2& to) {
    // Counter-clockwise with y up, left edges run downwards and top edges run leftwards: from
    // (4,2) to (0,2), d is (-4,0), a top edge.
    const glm::vec2 d = to - from;
    return d.y < 0.0f || (d.y == 0.0f && d.x < 0.0f);
}

bool Covers(float weight, bool topLeft) {
    return weight > 0.0f || (weight == 0.0f && topLeft);
}

void DrawTriangle(const Projected& first, const Projected& second, const Projected& third,
                  const Texture* texture, const Color& tint, const Blend& blend,
                  RenderTexture& target) {
    const float area = Edge(first.screen, second.screen, third.screen);
    // A triangle without area covers nothing and would make invArea infinite.
    if (!std::isfinite(area) || std::abs(area) < 1e-12f)
        return;
    const Projected& a = first;
    // Swapping two corners of a clockwise triangle makes it counter-clockwise, as TopLeft and the
    // sign test in Covers need. Both windings are therefore drawn; there is no back-face culling.
    const Projected& b = area > 0.0f ? second : third;
    const Projected& c = area > 0.0f ? third : second;
    const float invArea = 1.0f / std::abs(area);
    const bool edgeA = TopLeft(b.screen, c.screen);
    const bool edgeB = TopLeft(c.screen, a.screen);
    const bool edgeC = TopLeft(a.screen, b.screen);
    const int w = target.GetWidth();
    const int h = target.GetHeight();
    const float minX = std::min({a.screen.x, b.screen.x, c.screen.x});
    const float maxX = std::max({a.screen.x, b.screen.x, c.screen.x});
    const float minY = std::min({a.screen.y, b.screen.y, c.screen.y});
    const float maxY = std::max({a.screen.y, b.screen.y, c.screen.y});
    // Clamped while still a float, since converting a float outside the range of int is undefined.
    // The box is half open, so x1 may equal the width.
    const int x0 = static_cast<int>(std::clamp(std::floor(minX), 0.0f, static_cast<float>(w)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(maxX), 0.0f, static_cast<float>(w)));
    const int y0 = static_cast<int>(std::clamp(std::floor(minY), 0.0f, static_cast<float>(h)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(maxY), 0.0f, static_cast<float>(h)));
    auto pixels = target.MutablePixels();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Coverage is decided at the pixel centre, which is also where the texture is sampled.
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            const float ea = Edge(b.screen, c.screen, p);
            const float eb = Edge(c.screen, a.screen, p);
            const float ec = Edge(a.screen, b.screen, p);
            if (!Covers(ea, edgeA) || !Covers(eb, edgeB) || !Covers(ec, edgeC))
                continue;
            // Each edge value belongs to the corner opposite the edge, and dividing by the whole
            // gives weights that sum to 1. With corners (0,0), (4,0), (0,4) and centre (0.5,0.5),
            // the edges give 12, 2 and 2 of 16: weights 0.75, 0.125 and 0.125.
            const float wa = ea * invArea, wb = eb * invArea, wc = ec * invArea;
            Color source = tint;
            if (texture) {
                // Dividing the two interpolated values undoes the perspective. Halfway on screen
                // between u = 0 at depth 1 and u = 1 at depth 3, invZ is 2/3 and uvOverZ is 1/6,
                // so u is 0.25, not 0.5.
                const float invZ = wa * a.invZ + wb * b.invZ + wc * c.invZ;
                const glm::vec2 uv = (wa * a.uvOverZ + wb * b.uvOverZ + wc * c.uvOverZ) / invZ;
                source *= texture->Sample(uv.x, uv.y);
            }
            Color32& stored = pixels[static_cast<size_t>(y) * w + x];
            const Color destination = ToColor(stored);
            stored = ToColor32(Apply(blend, source, destination));
        }
    }
}

// CUSTOM has no row rule; TryCopyAlignedQuad turns it away before asking, so the default stands
// for ALPHA.
LayerRows::Rule RuleOf(const Blend& blend) {
    switch (blend.kind) {
        case BlendKind::MASK:
            return LayerRows::Rule::MASK;
        case BlendKind::LAYER:
            return LayerRows::Rule::LAYER;
        default:
            return LayerRows::Rule::ALPHA;
    }
}

// False when either value is NaN, so a broken coordinate fails the test and the quad goes to the
// triangle path.
bool Near(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

// The row-copy path: an orthographic quad whose four corners land on an
// axis-aligned pixel rectangle, texture coordinates running along its axes,
// and whose texture has exactly one texel per covered pixel, texel centres on
// pixel centres. There a bilinear or point sample is the texel itself, so the
// rows are blended texel by texel with the same arithmetic as DrawTriangle.
bool TryCopyAlignedQuad(const Mesh& mesh, const std::vector<Projected>& projected,
                        const std::vector<bool>& clipped, const Texture* texture, const Color& tint,
                        const Blend& blend, RenderTexture& target) {
    const auto& triangles = mesh.GetTriangles();
    // Custom functions take whole colours one pixel at a time, which the row kernels cannot call.
    if (projected.size() != 4 || mesh.GetUV().size() != 4 || triangles.size() != 6 ||
        blend.kind == BlendKind::CUSTOM)
        return false;
    // The indices are used below without further checks, so each must name one of the four
    // vertices.
    for (int i : triangles)
        if (i < 0 || i > 3)
            return false;
    for (bool c : clipped)
        if (c)
            return false;
    float minX = projected[0].screen.x, maxX = minX;
    float minY = projected[0].screen.y, maxY = minY;
    for (const auto& p : projected) {
        minX = std::min(minX, p.screen.x);
        maxX = std::max(maxX, p.screen.x);
        minY = std::min(minY, p.screen.y);
        maxY = std::max(maxY, p.screen.y);
    }
    constexpr float kPixelTolerance = 1e-3f;
    // Keeps the two sides much further apart than the tolerance, so no corner can match both.
    if (maxX - minX < 1.0f || maxY - minY < 1.0f)
        return false;
    // Each corner of the rectangle is one vertex, and the two triangles
    // cover it once: their areas add up to the rectangle's.
    const glm::vec2* uvAt[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    const auto& uv = mesh.GetUV();
    for (size_t i = 0; i < 4; ++i) {
        const glm::vec2& p = projected[i].screen;
        const int cx =
            Near(p.x, minX, kPixelTolerance) ? 0 : (Near(p.x, maxX, kPixelTolerance) ? 1 : -1);
        const int cy =
            Near(p.y, minY, kPixelTolerance) ? 0 : (Near(p.y, maxY, kPixelTolerance) ? 1 : -1);
        // Four vertices that each take a free corner fill all four, so no pointer in uvAt is null
        // after the loop.
        if (cx < 0 || cy < 0 || uvAt[cx][cy])
            return false;
        uvAt[cx][cy] = &uv[i];
    }
    float covered = 0.0f;
    for (size_t t = 0; t < 6; t += 3)
        covered += std::abs(Edge(projected[triangles[t]].screen, projected[triangles[t + 1]].screen,
                                 projected[triangles[t + 2]].screen));
    const float width = maxX - minX, height = maxY - minY;
    // Edge gives twice an area, hence the factor 2: a 100 x 50 quad needs 10000, give or take 50.
    if (!Near(covered, 2.0f * width * height, 1e-2f * width * height))
        return false;
    const glm::vec2 uv00 = *uvAt[0][0];
    const float du = uvAt[1][0]->x - uv00.x;
    const float dv = uvAt[0][1]->y - uv00.y;
    constexpr float kUvTolerance = 1e-6f;
    // Coordinates must run straight along the rectangle's axes; a rotated or sheared mapping
    // cannot be read row by row.
    if (!Near(uvAt[1][0]->y, uv00.y, kUvTolerance) || !Near(uvAt[0][1]->x, uv00.x, kUvTolerance) ||
        !Near(uvAt[1][1]->x, uv00.x + du, kUvTolerance) ||
        !Near(uvAt[1][1]->y, uv00.y + dv, kUvTolerance))
        return false;

    std::span<const Color32> texels;
    int texWidth = 0, texHeight = 0, offsetX = 0, offsetY = 0;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    if (texture) {
        texels = texture->TopLevelPixels();
        texWidth = texture->GetWidth();
        texHeight = texture->GetHeight();
        wrap = texture->GetWrapMode();
        // Without pixels to read, or with a mirrored or flat mapping, the sampling path has to do
        // the work.
        if (texels.empty() || du <= 0.0f || dv <= 0.0f)
            return false;
        // One texel a pixel, and texel x = pixel x + offset exactly.
        if (!Near(du * texWidth, width, kPixelTolerance) ||
            !Near(dv * texHeight, height, kPixelTolerance))
            return false;
        // Texel position at the left edge less the pixel position there. A quad over pixels 10 to
        // 42 that shows a 64-texel texture from u = 0.25 gives 16 - 10 = 6, so pixel 10 reads
        // texel 16. A fractional result would need filtering and is turned down.
        const float ox = uv00.x * texWidth - minX;
        const float oy = uv00.y * texHeight - minY;
        if (!Near(ox, std::round(ox), kPixelTolerance) ||
            !Near(oy, std::round(oy), kPixelTolerance))
            return false;
        offsetX = static_cast<int>(std::round(ox));
        offsetY = static_cast<int>(std::round(oy));
    }

    const int w = target.GetWidth();
    const int h = target.GetHeight();
    // Pixel centres inside [min, max).
    const int x0 = std::clamp(static_cast<int>(std::ceil(minX - 0.5f)), 0, w);
    // The end is exclusive. An untextured quad may have fractional sides: from 10.6 to 20.4 it
    // covers pixels 11 to 19, whose centres run from 11.5 to 19.5.
    const int x1 = std::clamp(static_cast<int>(std::ceil(maxX - 0.5f)), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::ceil(minY - 0.5f)), 0, h);
    const int y1 = std::clamp(static_cast<int>(std::ceil(maxY - 0.5f)), 0, h);
    // A tint too large for BlendRow still takes this path, but texel by texel.
    const bool fast = LayerRows::FastLanes(tint);
    const LayerRows::Rule rule = RuleOf(blend);
    // Layers and ordinary quads leave a pixel whose source alpha is 0 as it
    // was, so a quad tinted fully transparent changes nothing.
    if (fast && blend.kind != BlendKind::MASK && tint.a <= 0.0f)
        return true;
    auto pixels = target.MutablePixels();
    for (int y = y0; y < y1; ++y) {
        Color32* row = pixels.data() + static_cast<size_t>(y) * w;
        if (!texture) {
            for (int x = x0; x < x1; ++x)
                LayerRows::BlendPixel(row[x], tint.r, tint.g, tint.b, tint.a, rule);
            continue;
        }
        // The vertical wrap is the same for the whole row, so it is worked out once.
        const int ty = WrapIndex(y + offsetY, texHeight, wrap);
        const Color32* texRow = texels.data() + static_cast<size_t>(ty) * texWidth;
        // Pixels whose texel needs no wrapping: [inFrom, inTo).
        const int inFrom = std::clamp(-offsetX, x0, x1);
        // With 32 texels, offset -10 and pixels 0 to 64, the unwrapped run is 10 to 42 and the
        // rest wraps. Using inFrom as the lower bound keeps the run's length from going negative
        // when the two do not overlap.
        const int inTo = std::clamp(texWidth - offsetX, inFrom, x1);
        const auto wrapped = [&](int x) {
            const Color32 t = texRow[WrapIndex(x + offsetX, texWidth, wrap)];
            LayerRows::BlendTexel(row[x], t, tint, rule);
        };
        for (int x = x0; x < inFrom; ++x) wrapped(x);
        if (fast)
            LayerRows::BlendRow(row + inFrom, texRow + inFrom + offsetX, inTo - inFrom, tint, rule);
        else
            for (int x = inFrom; x < inTo; ++x)
                LayerRows::BlendTexel(row[x], texRow[x + offsetX], tint, rule);
        for (int x = inTo; x < x1; ++x) wrapped(x);
    }
    return true;
}

// An item ready to draw: what the pixels it draws depend on, and nothing else.
struct Prepared {
    // Borrowed from the Item, which must outlive this.
    const Mesh* mesh = nullptr;
    std::shared_ptr<Texture> texture;
    Color tint = Colors::White;
    Blend blend;
    std::vector<Projected> projected;
    std::vector<bool> clipped;
};

// Resolves everything the pixels depend on before any painting, so that Draw can compare it with
// the last picture. Vertices are projected once here and shared by the triangles that name them.
Prepared Prepare(const Item& item, const Camera& camera, const RenderTexture& target) {
    Prepared p;
    p.mesh = item.mesh.get();
    const auto& vertices = p.mesh->GetVertices();
    const auto& uv = p.mesh->GetUV();
    Renderer& renderer = *item.renderer;

    p.texture = renderer.ResolvedTexture(0, "_MainTex");
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    // The renderer's own block wins over its material; with neither, the tint stays white.
    if (block.HasColor("_Color"))
        p.tint = block.GetColor("_Color");
    else if (const auto material = renderer.GetSharedMaterial())
        p.tint = material->GetMainColor();
    const auto sharedMaterial = renderer.GetSharedMaterial();
    p.blend = BlendOf(sharedMaterial.get());

    const glm::mat4 toWorld = renderer.GetTransform().LocalToWorldMatrix();
    const bool ortho = camera.GetOrthographic();
    const float near = camera.GetNearClipPlane();
    const float far = camera.GetFarClipPlane();
    p.projected.resize(vertices.size());
    p.clipped.assign(vertices.size(), false);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(vertices[i], 1.0f));
        const glm::vec3 local = camera.WorldToCameraPoint(world);
        const glm::vec3 viewport = camera.WorldToViewportPoint(world);
        // A mesh with fewer coordinates than vertices reads as (0, 0) for the others.
        const glm::vec2 coord = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        // The finite test is needed as well, because a NaN depth passes both comparisons.
        p.clipped[i] = local.z < near || local.z > far || !std::isfinite(local.z);
        // Orthographic views need no perspective division, so 1 leaves the coordinates as they
        // are. Clipped vertices get 1 too, which avoids dividing by a depth of zero.
        const float invZ = ortho || p.clipped[i] ? 1.0f : 1.0f / local.z;
        p.projected[i] = {
            {viewport.x * target.GetWidth(), viewport.y * target.GetHeight()}, invZ, coord * invZ};
        if (!Finite(p.projected[i].screen))
            p.clipped[i] = true;
    }
    return p;
}

// False when the item cannot touch a pixel of the target: every triangle
// with a clipped corner is skipped, and the others lie wholly beside it
// (both the triangle and the row-copy paths cover pixel centres only).
bool Reaches(const Prepared& p, const RenderTexture& target) {
    const float w = static_cast<float>(target.GetWidth());
    const float h = static_cast<float>(target.GetHeight());
    // The box starts at the first unclipped vertex, because starting from zero would stretch it to
    // the target's corner. Vertices that no triangle names count too; that can only keep an item,
    // never drop a visible one.
    bool any = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t i = 0; i < p.projected.size(); ++i) {
        if (p.clipped[i])
            continue;
        const glm::vec2& s = p.projected[i].screen;
        if (!any) {
            minX = maxX = s.x;
            minY = maxY = s.y;
            any = true;
            continue;
        }
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    // The comparisons are strict: a shape that ends exactly at x = 0 covers no pixel centre of the
    // target.
    return any && maxX > 0.0f && minX < w && maxY > 0.0f && minY < h;
}

// Tries the row copy first and falls back to triangles. A refused copy has written nothing, so no
// pixel is blended twice.
void Execute(const Prepared& p, bool ortho, RenderTexture& target) {
    const Mesh& mesh = *p.mesh;
    const auto& triangles = mesh.GetTriangles();
    const size_t vertexCount = p.projected.size();
    const Texture* sampled = p.texture.get();
    if (ortho &&
        TryCopyAlignedQuad(mesh, p.projected, p.clipped, sampled, p.tint, p.blend, target)) {
        ++g_lastCopied;
        return;
    }
    // Indices left over after the last full triple are ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        // A triangle with a bad index or a clipped corner is left out whole; it is not cut at the
        // clip plane.
        const auto valid = [&](int i) {
            return i >= 0 && static_cast<size_t>(i) < vertexCount && !p.clipped[i];
        };
        if (!valid(ia) || !valid(ib) || !valid(ic))
            continue;
        DrawTriangle(p.projected[ia], p.projected[ib], p.projected[ic], sampled, p.tint, p.blend,
                     target);
    }
}

// The inputs of one camera's picture, word by word. Large meshes are not
// recorded (the comparison would cost about as much as the draw).
class Inputs {
public:
    // Also sets the index limit, three a vertex: 192.
    static constexpr size_t K_MAX_MESH_VERTICES = 64;

    bool Recordable() const { return m_recordable; }
    const std::vector<uint32_t>& Words() const { return m_words; }
    // Final for this object: the words gathered so far are then neither compared nor stored.
    void Refuse() { m_recordable = false; }

    void Add(uint32_t word) { m_words.push_back(word); }
    void Add(int value) { Add(static_cast<uint32_t>(value)); }
    // The bits are compared, not the values, so 0 and -0 count as different. That costs at most a
    // needless repaint.
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
    void Add(uint64_t value) {
        Add(static_cast<uint32_t>(value));
        Add(static_cast<uint32_t>(value >> 32));
    }
    void Add(const void* pointer) {
        Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)));
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }

    // Adds all that Execute reads from an item. Anything new that affects its pixels must be added
    // here too, or a stale picture is kept. Each list follows its length, so two different items
    // cannot run together into the same words.
    void Add(const Prepared& p) {
        if (!m_recordable)
            return;
        const Mesh& mesh = *p.mesh;
        const auto& uv = mesh.GetUV();
        const auto& triangles = mesh.GetTriangles();
        if (p.projected.size() > K_MAX_MESH_VERTICES ||
            triangles.size() > 3 * K_MAX_MESH_VERTICES || uv.size() > K_MAX_MESH_VERTICES) {
            Refuse();
            return;
        }
        Add(static_cast<int>(p.projected.size()));
        for (size_t i = 0; i < p.projected.size(); ++i) {
            const Projected& v = p.projected[i];
            Add(v.screen.x);
            Add(v.screen.y);
            Add(v.invZ);
            Add(v.uvOverZ.x);
            Add(v.uvOverZ.y);
            Add(p.clipped[i] ? 1 : 0);
        }
        // The mesh's own coordinates are recorded beside uvOverZ because TryCopyAlignedQuad reads
        // them directly.
        Add(static_cast<int>(uv.size()));
        for (const glm::vec2& coord : uv) {
            Add(coord.x);
            Add(coord.y);
        }
        Add(static_cast<int>(triangles.size()));
        for (int index : triangles) Add(index);
        const Texture* texture = p.texture.get();
        Add(texture);
        if (texture) {
            // A texture repainted in place keeps its address, so the address alone would not show
            // the change.
            Add(texture->ContentVersion());
            Add(texture->GetWidth());
            Add(texture->GetHeight());
            Add(static_cast<int>(texture->GetWrapMode()));
            Add(static_cast<int>(texture->GetFilterMode()));
        }
        Add(p.tint);
        Add(static_cast<int>(p.blend.kind));
        Add(p.blend.custom);
    }

private:
    std::vector<uint32_t> m_words;
    bool m_recordable = true;
};

}  // namespace

// An empty function removes the shader's entry, and BlendOf then falls back to the built-in rules.
void SetBlend(std::string shaderName, BlendFunction blend) {
    ++g_blendsVersion;
    if (blend)
        Blends()[std::move(shaderName)] = std::move(blend);
    else
        Blends().erase(shaderName);
}

// Mixes the colours by source alpha and keeps the target's alpha: 1 at alpha 0.25 over 0.5 gives
// 0.625. The row kernels in LayerRows repeat the three built-in rules, so a change to one must be
// made there as well.
Color LayerBlend(const Color& source, const Color& destination) {
    const float a = std::clamp(source.a, 0.0f, 1.0f);
    return {source.r * a + destination.r * (1.0f - a), source.g * a + destination.g * (1.0f - a),
            source.b * a + destination.b * (1.0f - a), destination.a};
}

// Writes only alpha, taken from the source, so even a fully transparent source changes the target.
Color MaskBlend(const Color& source, const Color& destination) {
    return {destination.r, destination.g, destination.b, source.a};
}

// Colour mixes as in LayerBlend, but alpha builds up: 0.25 over 0.5 gives 0.25 + 0.5 x 0.75 =
// 0.625.
Color AlphaBlend(const Color& source, const Color& destination) {
    const float a = std::clamp(source.a, 0.0f, 1.0f);
    return {source.r * a + destination.r * (1.0f - a), source.g * a + destination.g * (1.0f - a),
            source.b * a + destination.b * (1.0f - a), a + destination.a * (1.0f - a)};
}

void Draw(Camera& camera, RenderTexture& target) {
    g_lastDrawn = 0;
    g_lastCopied = 0;
    // Both counts are already zero here, so a target that is not created reports nothing drawn.
    if (!target.IsCreated())
        return;
    const auto flags = camera.GetClearFlags();
    const bool clears = flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;

    std::vector<Item> items;
    for (auto& ref : FindObjectsOfType<Renderer>()) {
        Renderer* renderer = ref.Get();
        if (!renderer || !renderer->IsEnabled())
            continue;
        const int layer = renderer->GetGameObject().GetLayer();
        // The range test comes first because shifting by a negative number or by 32 and more is
        // undefined.
        if (layer < 0 || layer > 31 || !(camera.GetCullingMask() & (1 << layer)))
            continue;
        auto mesh = renderer->DrawnMesh();
        if (!mesh || mesh->GetTriangles().empty() || mesh->GetVertices().empty())
            continue;
        const float depth = camera.WorldToCameraPoint(renderer->GetTransform().GetPosition()).z;
        // A NaN depth would break the ordering that the sort relies on, so it counts as 0.
        items.push_back({renderer, std::move(mesh), std::isfinite(depth) ? depth : 0.0f});
    }
    // Far items come first so that near ones blend over them; there is no depth buffer. Depth is
    // that of the object's position, not of its mesh. Equal depths go by sorting order, and full
    // ties keep the order in which they were found.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.renderer->GetSortingOrder() < b.renderer->GetSortingOrder();
    });

    // A camera that clears paints a picture that depends only on these
    // inputs: when they and the target are as the last draw left them, the
    // target already holds the picture (the live creation targets are asked
    // for it many times a frame).
    const bool ortho = camera.GetOrthographic();
    Inputs inputs;
    // Without a clear, the picture also depends on the pixels already there, so drawing again is
    // not a repeat.
    if (!clears)
        inputs.Refuse();
    inputs.Add(g_blendsVersion);
    inputs.Add(target.GetWidth());
    inputs.Add(target.GetHeight());
    inputs.Add(camera.GetBackgroundColor());
    inputs.Add(ortho ? 1 : 0);
    inputs.Add(static_cast<int>(items.size()));
    // Only what reaches the target is drawn or recorded: the generators'
    // stacks stand side by side, each camera sees the others' quads beside
    // its picture, and their changes must not repaint it.
    std::vector<Prepared> prepared;
    prepared.reserve(items.size());
    for (const auto& item : items) {
        Prepared p = Prepare(item, camera, target);
        if (!Reaches(p, target))
            continue;
        // Added in sorted order, so a change of drawing order alone also causes a repaint.
        inputs.Add(p);
        prepared.push_back(std::move(p));
    }
    RenderTexture::DrawRecord& last = target.m_lastDraw;
    // The version test notices when something else has painted the target since the last draw,
    // even if the inputs are the same.
    if (inputs.Recordable() && last.version == target.ContentVersion() &&
        last.inputs == inputs.Words()) {
        g_lastDrawn = last.drawn;
        g_lastCopied = last.copied;
        return;
    }

    if (clears)
        target.Clear(camera.GetBackgroundColor());
    for (const auto& p : prepared) Execute(p, ortho, target);
    // Counts the items that passed the renderer, layer and mesh tests, including those Reaches
    // dropped.
    g_lastDrawn = static_cast<int>(items.size());
    if (inputs.Recordable()) {
        last.inputs = inputs.Words();
        // Read after painting, since the next Draw compares it with the finished picture's
        // version.
        last.version = target.ContentVersion();
        last.drawn = g_lastDrawn;
        last.copied = g_lastCopied;
    } else {
        // An empty record never matches, as the words of a draw hold at least the blend version
        // and the target size.
        last = {};
    }
}

int LastDrawnCount() {
    return g_lastDrawn;
}

// Includes fully transparent quads that TryCopyAlignedQuad accepted without writing a pixel.
int LastCopiedCount() {
    return g_lastCopied;
}

}  // namespace Platform::RenderPipeline
