#include "platform/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace Platform::RenderPipeline {

namespace {

std::map<std::string, BlendFunction, std::less<>>& Blends() {
    static std::map<std::string, BlendFunction, std::less<>> blends;
    return blends;
}

int g_lastDrawn = 0;

struct Projected {
    glm::vec2 screen;  // pixels
    float invZ = 0.0f;
    glm::vec2 uvOverZ;
};

struct Item {
    Renderer* renderer;
    std::shared_ptr<Mesh> mesh;
    float depth;
};

bool Finite(const glm::vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float Edge(const glm::vec2& a, const glm::vec2& b, const glm::vec2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// With counter-clockwise corners (y up), pixels exactly on a left or top
// edge belong to the triangle and those on the other edges do not, so two
// triangles sharing an edge never both cover a pixel.
bool TopLeft(const glm::vec2& from, const glm::vec2& to) {
    const glm::vec2 d = to - from;
    return d.y < 0.0f || (d.y == 0.0f && d.x < 0.0f);
}

bool Covers(float weight, bool topLeft) {
    return weight > 0.0f || (weight == 0.0f && topLeft);
}

void DrawTriangle(const Projected& first, const Projected& second, const Projected& third,
                  const Texture* texture, const Color& tint, const BlendFunction* blend,
                  RenderTexture& target) {
    const float area = Edge(first.screen, second.screen, third.screen);
    if (!std::isfinite(area) || std::abs(area) < 1e-12f)
        return;
    const Projected& a = first;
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
    const int x0 = static_cast<int>(std::clamp(std::floor(minX), 0.0f, static_cast<float>(w)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(maxX), 0.0f, static_cast<float>(w)));
    const int y0 = static_cast<int>(std::clamp(std::floor(minY), 0.0f, static_cast<float>(h)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(maxY), 0.0f, static_cast<float>(h)));
    auto pixels = target.MutablePixels();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            const float ea = Edge(b.screen, c.screen, p);
            const float eb = Edge(c.screen, a.screen, p);
            const float ec = Edge(a.screen, b.screen, p);
            if (!Covers(ea, edgeA) || !Covers(eb, edgeB) || !Covers(ec, edgeC))
                continue;
            const float wa = ea * invArea, wb = eb * invArea, wc = ec * invArea;
            Color source = tint;
            if (texture) {
                const float invZ = wa * a.invZ + wb * b.invZ + wc * c.invZ;
                const glm::vec2 uv = (wa * a.uvOverZ + wb * b.uvOverZ + wc * c.uvOverZ) / invZ;
                source *= texture->Sample(uv.x, uv.y);
            }
            Color32& stored = pixels[static_cast<size_t>(y) * w + x];
            const Color destination = ToColor(stored);
            stored =
                ToColor32(blend ? (*blend)(source, destination) : AlphaBlend(source, destination));
        }
    }
}

void DrawItem(const Item& item, const Camera& camera, RenderTexture& target) {
    const Mesh& mesh = *item.mesh;
    const auto& vertices = mesh.GetVertices();
    const auto& uv = mesh.GetUV();
    const auto& triangles = mesh.GetTriangles();
    Renderer& renderer = *item.renderer;

    const auto texture = renderer.ResolvedTexture(0, "_MainTex");
    Color tint = Colors::White;
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    if (block.HasColor("_Color"))
        tint = block.GetColor("_Color");
    else if (const auto material = renderer.GetSharedMaterial())
        tint = material->GetMainColor();
    const BlendFunction* blend = nullptr;
    if (const auto material = renderer.GetSharedMaterial()) {
        auto it = Blends().find(material->GetShaderName());
        if (it != Blends().end())
            blend = &it->second;
    }

    const glm::mat4 toWorld = renderer.GetTransform().LocalToWorldMatrix();
    const bool ortho = camera.GetOrthographic();
    const float near = camera.GetNearClipPlane();
    const float far = camera.GetFarClipPlane();
    std::vector<Projected> projected(vertices.size());
    std::vector<bool> clipped(vertices.size(), false);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(vertices[i], 1.0f));
        const glm::vec3 local = camera.WorldToCameraPoint(world);
        const glm::vec3 viewport = camera.WorldToViewportPoint(world);
        const glm::vec2 coord = i < uv.size() ? uv[i] : glm::vec2(0.0f);
        clipped[i] = local.z < near || local.z > far || !std::isfinite(local.z);
        const float invZ = ortho || clipped[i] ? 1.0f : 1.0f / local.z;
        projected[i] = {
            {viewport.x * target.GetWidth(), viewport.y * target.GetHeight()}, invZ, coord * invZ};
        if (!Finite(projected[i].screen))
            clipped[i] = true;
    }
    const Texture* sampled = texture.get();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        const auto valid = [&](int i) {
            return i >= 0 && static_cast<size_t>(i) < vertices.size() && !clipped[i];
        };
        if (!valid(ia) || !valid(ib) || !valid(ic))
            continue;
        DrawTriangle(projected[ia], projected[ib], projected[ic], sampled, tint, blend, target);
    }
}

}  // namespace

void SetBlend(std::string shaderName, BlendFunction blend) {
    if (blend)
        Blends()[std::move(shaderName)] = std::move(blend);
    else
        Blends().erase(shaderName);
}

Color AlphaBlend(const Color& source, const Color& destination) {
    const float a = std::clamp(source.a, 0.0f, 1.0f);
    return {source.r * a + destination.r * (1.0f - a), source.g * a + destination.g * (1.0f - a),
            source.b * a + destination.b * (1.0f - a), a + destination.a * (1.0f - a)};
}

void Draw(Camera& camera, RenderTexture& target) {
    g_lastDrawn = 0;
    if (!target.IsCreated())
        return;
    const auto flags = camera.GetClearFlags();
    if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor)
        target.Clear(camera.GetBackgroundColor());

    std::vector<Item> items;
    for (auto& ref : FindObjectsOfType<Renderer>()) {
        Renderer* renderer = ref.Get();
        if (!renderer || !renderer->IsEnabled())
            continue;
        const int layer = renderer->GetGameObject().GetLayer();
        if (layer < 0 || layer > 31 || !(camera.GetCullingMask() & (1 << layer)))
            continue;
        auto mesh = renderer->DrawnMesh();
        if (!mesh || mesh->GetTriangles().empty() || mesh->GetVertices().empty())
            continue;
        const float depth = camera.WorldToCameraPoint(renderer->GetTransform().GetPosition()).z;
        items.push_back({renderer, std::move(mesh), std::isfinite(depth) ? depth : 0.0f});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.renderer->GetSortingOrder() < b.renderer->GetSortingOrder();
    });
    for (const auto& item : items) DrawItem(item, camera, target);
    g_lastDrawn = static_cast<int>(items.size());
}

int LastDrawnCount() {
    return g_lastDrawn;
}

}  // namespace Platform::RenderPipeline
