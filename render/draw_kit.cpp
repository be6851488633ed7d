/*
 * Turns draw items into OpenGL calls and keeps the caches that make repeats cheap. Init must
 * succeed first; BeginFrame then fixes the frame and quality that later draws read. Draw resolves
 * an item to a mesh, and DrawMesh sends it down one of two paths: DrawDepth after BeginDepth, or a
 * scene shader chosen by feature bits. Models, material textures and further shaders are made on
 * first use, and `bound_`, `cull_` and the marks in Variant skip GL state already set. Code that
 * changes that state elsewhere must reset the matching field.
 */
#include "render/draw_kit.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/visual.h"
#include "render/material_image.h"
#include "render/mesh_builder.h"
#include "render/picture_cache.h"
#include "render/shaders.h"
#include "render/text_cache.h"

namespace render {

// One compiled scene shader for one set of feature bits. GL keeps uniform values inside the
// program, so the marks `frame` and `lampsFor` stay true while other shaders draw.
struct DrawKit::Variant {
    GlProgram program;
    unsigned features = 0;
    int64_t frame = -1;                  ///< the frame whose shared uniforms it holds
    const DrawItem* lampsFor = nullptr;  ///< the item whose lamps it holds
    // GL ignores writes to location -1, so a uniform its features leave out can be set without a
    // test.
    GLint model = -1, normalMat = -1, color = -1, size = -1, tile = -1, gloss = -1, bump = -1;
    GLint lightPos = -1, lightColor = -1;
};

namespace {

// The flashlight's beam as it falls on a wall: a bright core, a soft rim, faint rings and a
// blotchy unevenness, as cheap reflectors throw. Zero at the edges, so the cone ends there.
std::vector<uint8_t> CookiePixels(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            const float a = std::atan2(v, u);
            float b = 1.0f - glm::smoothstep(0.55f, 1.0f, r);
            b *= 0.55f + 0.45f * (1.0f - glm::smoothstep(0.0f, 0.4f, r));
            b *= 0.9f + 0.1f * std::sin(r * 38.0f);
            // Whole multiples of the angle, so the pattern meets itself where atan2 jumps from pi
            // to -pi.
            b *= 0.88f + 0.12f * std::sin(a * 5.0f + r * 9.0f) * std::sin(a * 3.0f - r * 4.0f);
            // The texture is clamped to its edge, so a lit border pixel would spread over what
            // lies outside the cone.
            if (x == 0 || y == 0 || x == size - 1 || y == size - 1) b = 0;
            px[static_cast<size_t>(y) * size + x] =
                static_cast<uint8_t>(std::lround(glm::clamp(b, 0.0f, 1.0f) * 255));
        }
    return px;
}

// The #defines that switch a scene shader's features on.
std::string Defines(unsigned features) {
    static const std::pair<unsigned, const char*> kNames[] = {
        {kEmissive, "EMISSIVE"},   {kTextured, "TEXTURED"},
        {kMaterial, "MATERIAL"},   {kRelief, "RELIEF"},
        {kSpot, "SPOT"},           {kSpill, "SPILL"},
        {kShadow, "SHADOW"},       {kSoftShadow, "SOFT_SHADOW"},
        {kSpecular, "SPECULAR"},   {kScreenFx, "SCREEN_FX"},
        {kInstanced, "INSTANCED"}, {kNormalMap, "NORMAL_MAP"}};
    std::string out;
    for (auto [bit, name] : kNames)
        if (features & bit) out += std::string("#define ") + name + "\n";
    // The lamps' sum, one term a lamp with a fixed index: a loop over a count the shader reads
    // would cost a software rasterizer more than the lamps themselves.
    out += "#define LAMPS";
    // The lamp count sits above the flag bits. Two lamps give: light += Lamp(uLightPos[0],
    // uLightColor[0], n) + Lamp(uLightPos[1], uLightColor[1], n); with none, LAMPS is empty.
    for (unsigned i = 0; i < (features >> kLampShift); ++i)
        out += (i ? " + " : " light += ") + std::string("Lamp(uLightPos[") + std::to_string(i) +
               "], uLightColor[" + std::to_string(i) + "], n)";
    out += "\n";
    return out;
}

// A mesh made once from a builder's shapes, fitted into the unit cube.
Mesh Limb() {
    return MeshData().Capsule(glm::mat4(1), 0.32f, 0.5f, 1.0f, 12).FitUnitCube().Upload();
}
Mesh Torso() {
    return MeshData()
        .Lathe(glm::mat4(1),
               {{0, 0},
                {0.36f, 0.02f},
                {0.4f, 0.15f},
                {0.36f, 0.45f},
                {0.44f, 0.75f},
                {0.5f, 0.9f},
                {0.3f, 1.0f},
                {0, 1.0f}},
               16)
        .FitUnitCube()
        .Upload();
}

}  // namespace

DrawKit::DrawKit(TextCache& text, PictureCache& pictures) : text_(text), pictures_(pictures) {}

// Needs the GL context still current. The tests on zero cover a kit whose Init stopped early.
DrawKit::~DrawKit() {
    if (cookie_) glDeleteTextures(1, &cookie_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    for (auto& [name, surface] : surfaces_) {
        glDeleteTextures(1, &surface.albedo);
        glDeleteTextures(1, &surface.normal);
    }
}

bool DrawKit::Build(Variant& v, unsigned features, std::string& error) {
    const std::string defines = Defines(features);
    const std::string vertex = glsl::Source({defines.c_str(), glsl::kSceneVertex});
    const std::string fragment =
        glsl::Source({defines.c_str(), glsl::kHash, glsl::kFilm, glsl::kSceneFragment});
    if (!v.program.Build(vertex.c_str(), fragment.c_str(), error)) return false;
    GlProgram& p = v.program;
    v.features = features;
    v.model = p.Location("uModel");
    v.normalMat = p.Location("uNormalMat");
    v.color = p.Location("uColor");
    v.size = p.Location("uSize");
    v.tile = p.Location("uTile");
    v.gloss = p.Location("uGloss");
    v.bump = p.Location("uBump");
    v.lightPos = p.Location("uLightPos");
    v.lightColor = p.Location("uLightColor");
    // Sampler units are stored in the program, so setting them once is enough. The numbers must
    // match the units that DrawMesh and BindBeamTextures bind: 0 picture, 1 albedo, 2 normal, 3
    // cookie, 4 shadow map.
    p.Use();
    p.Set("uTex", 0);
    p.Set("uAlbedo", 1);
    p.Set("uRelief", 2);
    p.Set("uCookie", 3);
    p.Set("uShadowMap", 4);
    // The call to p.Use() switched programs behind the back of `bound_`, so it is cleared and Use
    // binds afresh.
    bound_ = nullptr;
    return true;
}

DrawKit::Variant* DrawKit::VariantFor(unsigned features) {
    auto it = variants_.find(features);
    if (it == variants_.end()) {
        // Made on first use: a level needs a handful of the combinations.
        auto v = std::make_unique<Variant>();
        std::string error;
        if (!Build(*v, features, error)) {
            eng::Log::Error("scene shader ", glsl::kVersion, Defines(features), ": ", error);
            v.reset();
        }
        // A failed build is stored as null, so its error is logged once and DrawMesh skips what
        // needs it instead of compiling again.
        it = variants_.emplace(features, std::move(v)).first;
    }
    return it->second.get();
}

namespace {

// The frame's shared values by type, under the names the shaders give them.
template <class T>
struct FrameUniform {
    const char* name;
    T FrameLight::*field;
};

constexpr FrameUniform<glm::mat4> kFrameMatrices[] = {
    {"uViewProj", &FrameLight::viewProj},
    {"uShadowMat", &FrameLight::shadowMat},
};
constexpr FrameUniform<glm::vec3> kFrameVectors[] = {
    {"uEye", &FrameLight::eye},           {"uAmbient", &FrameLight::ambient},
    {"uFogColor", &FrameLight::fogColor}, {"uSpotPos", &FrameLight::spotPos},
    {"uSpotDir", &FrameLight::spotDir},   {"uSpotRight", &FrameLight::spotRight},
    {"uSpotUp", &FrameLight::spotUp},     {"uSpotColor", &FrameLight::spotColor},
    {"uSpotCone", &FrameLight::spotCone},
};
constexpr FrameUniform<float> kFrameScalars[] = {
    {"uFogDensity", &FrameLight::fogDensity},   {"uDrawDistance", &FrameLight::drawDistance},
    {"uShadowTexel", &FrameLight::shadowTexel}, {"uGrain", &FrameLight::grain},
    {"uGrainSeed", &FrameLight::grainSeed},
};

template <class T, size_t N>
void SetEach(GlProgram& p, const FrameLight& f, const FrameUniform<T> (&table)[N]) {
    for (const FrameUniform<T>& u : table) p.Set(u.name, f.*u.field);
}

}  // namespace

void DrawKit::Use(Variant& v) {
    if (bound_ != &v) {
        v.program.Use();
        bound_ = &v;
    }
    if (v.frame == frame_->number) return;
    // The frame's shared values, set once a frame in each shader that draws.
    v.frame = frame_->number;
    // A new frame may place a different item at the same address, so a matching pointer no longer
    // proves matching lamps.
    v.lampsFor = nullptr;
    const FrameLight& f = frame_->light;
    GlProgram& p = v.program;
    SetEach(p, f, kFrameMatrices);
    SetEach(p, f, kFrameVectors);
    SetEach(p, f, kFrameScalars);
    p.Set("uViewport", f.viewport);
    p.Set("uExposure", 0.85f);
}

bool DrawKit::Init(std::string& error) {
    // The fullest lit shader and the plainest, made now: a driver that cannot build the scene's
    // shaders says so here rather than on some later frame.
    constexpr unsigned kFullest = kMaterial | kRelief | kSpot | kShadow | kSoftShadow | kSpecular |
                                  kScreenFx | (kMaxLamps << kLampShift);
    for (unsigned f :
         {kFullest | kNormalMap, kFullest, kFullest | kInstanced, kEmissive | kTextured}) {
        auto v = std::make_unique<Variant>();
        if (!Build(*v, f, error)) return false;
        variants_.emplace(f, std::move(v));
    }
    if (!depthProgram_.Build(glsl::Source({glsl::kDepthVertex}).c_str(),
                             glsl::Source({glsl::kDepthOnlyFragment}).c_str(), error))
        return false;
    if (!batches_.Init(error)) return false;
    depthModel_ = depthProgram_.Location("uModel");
    depthViewProj_ = depthProgram_.Location("uViewProj");
    cube_ = Mesh::Cube();
    plane_ = Mesh::Plane();
    quad_ = Mesh::Quad();
    sphere_ = Mesh::Sphere(20, 14);
    cylinder_ = Mesh::Cylinder(14);
    cone_ = Mesh::Cone(16);
    limb_ = Limb();
    torso_ = Torso();
    const int cookieSize = 128;
    const std::vector<uint8_t> cookie = CookiePixels(cookieSize);
    glGenTextures(1, &cookie_);
    glBindTexture(GL_TEXTURE_2D, cookie_);
    // Rows are packed without padding. At 128 bytes they would also suit GL's default alignment of
    // 4, but a size such as 130 would be read askew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, cookieSize, cookieSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 cookie.data());
    // There are no mipmaps, and GL's default minifying filter needs them, so the texture would
    // count as incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Core-profile GL refuses to draw without a vertex array bound, even when no attributes are
    // read.
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void DrawKit::BeginFrame(const RenderFrame& frame, const QualityProfile& quality) {
    // Keeps a pointer, so `frame` must outlive the draws that follow.
    frame_ = &frame;
    quality_ = quality;
    // Other code may have bound its own program since the last frame.
    bound_ = nullptr;
}

const DrawKit::Surface* DrawKit::SurfaceFor(const std::string& material) {
    if (material.empty()) return nullptr;
    if (auto it = surfaces_.find(material); it != surfaces_.end()) return &it->second;
    // Made on first use, so a scene pays only for the materials it shows.
    const MaterialImage img = MaterialImage::Make(material);
    Surface s;
    s.tileMetres = img.tileMetres;
    s.gloss = img.gloss;
    s.bump = img.reliefMetres;
    for (auto [id, pixels] :
         {std::pair{&s.albedo, &img.albedo}, std::pair{&s.normal, &img.normal}}) {
        // Binds on whichever texture unit is active. Draw calls this while preparing DrawMesh's
        // arguments, before DrawMesh binds its own textures, so those are not displaced.
        glGenTextures(1, id);
        glBindTexture(GL_TEXTURE_2D, *id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.size, img.size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels->data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // The new textures have no minifying filter or anisotropy set yet; -1 makes the next
    // ApplyFiltering go through the surfaces again.
    filteringFor_ = -1;
    return &surfaces_.emplace(material, s).first->second;
}

void DrawKit::ApplyFiltering() {
    // Both settings in one number: trilinear with anisotropy 4 is 1 + 8 = 9.
    const int key = (quality_.trilinear ? 1 : 0) + static_cast<int>(quality_.anisotropy) * 2;
    if (key == filteringFor_) return;
    filteringFor_ = key;
    const bool aniso = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                       epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    for (auto& [name, s] : surfaces_)
        for (unsigned id : {s.albedo, s.normal}) {
            glBindTexture(GL_TEXTURE_2D, id);
            glTexParameteri(
                GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                quality_.trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
            if (aniso)
                glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, quality_.anisotropy);
        }
}

void DrawKit::BindBeamTextures(unsigned shadowMap) {
    if (shadowMap) {
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
    }
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, cookie_);
    // Back to unit 0, so that later binds that name no unit, such as SurfaceFor's, leave the
    // beam's textures alone.
    glActiveTexture(GL_TEXTURE0);
}

// Three vertices with no buffers behind them, so the bound shader has to derive the positions from
// the vertex index. The caller binds that shader.
void DrawKit::DrawFullscreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// A plane ignores its model name; elsewhere an empty name, or one that yields no vertices, falls
// back to the cube.
const Mesh& DrawKit::MeshOf(const eng::Visual& v) {
    if (v.kind == eng::Visual::Kind::Plane) return plane_;
    const Mesh* model = ModelFor(v.model);
    return model ? *model : cube_;
}

const Mesh* DrawKit::ModelFor(const std::string& model) {
    if (model.empty()) return nullptr;
    if (auto it = models_.find(model); it != models_.end()) return &it->second;
    const MeshData data = MeshData::Model(model);
    if (data.vertices.empty()) return nullptr;
    return &models_.emplace(model, data.Upload()).first->second;
}

// Sets GL and `cull_` together, so the two agree again whatever ran before.
void DrawKit::ResetCull() {
    glDisable(GL_CULL_FACE);
    cull_ = 0;
}

// `winding` is 0 for a mesh to be seen from both sides, positive for a closed one wound
// counter-clockwise from outside, negative for the reverse.
void DrawKit::Cull(int winding) {
    if (winding == cull_) return;
    if (winding == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        // Going between 1 and -1 needs just the front face changed; culling is already on.
        if (cull_ == 0 || cull_ == kCullUnset) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        // The view is left-handed: a face wound counter-clockwise seen from outside comes out
        // clockwise on the screen.
        glFrontFace(winding > 0 ? GL_CW : GL_CCW);
    }
    cull_ = winding;
}

bool DrawKit::Occluder(const DrawItem& item) {
    const Mesh* mesh = nullptr;
    if (item.batch)
        mesh = item.batch->mesh;
    else if (item.visual->kind == eng::Visual::Kind::Box ||
             item.visual->kind == eng::Visual::Kind::Plane)
        mesh = &MeshOf(*item.visual);
    // Compared by address, so a box whose model name resolves to another mesh is refused, as are
    // figures, billboards and texts, which leave `mesh` null.
    return mesh == &cube_ || mesh == &plane_;
}

void DrawKit::BeginDepth(Pass pass, const glm::mat4& viewProj) {
    depthProgram_.Use();
    // The depth program replaced whatever scene shader was bound, so the next colour draw must
    // bind again.
    bound_ = nullptr;
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    depthPassViewProj_ = viewProj;
    depthInstanced_ = false;
    pass_ = pass;
}

void DrawKit::DrawDepth(const Mesh& mesh, const glm::mat4& model,
                        const StaticBatches::Batch* batch) {
    // Programs switch when the draws change between batched and single, so callers do well to
    // group them, as DrawDepthPrePass does.
    if ((batch != nullptr) != depthInstanced_) {
        depthInstanced_ = batch != nullptr;
        if (depthInstanced_)
            batches_.UseDepth(depthPassViewProj_);
        else
            depthProgram_.Use();
    }
    if (batch) {
        // Shadows need casters the camera may not see, so the light's pass takes the whole caster
        // list and the other pass the item's visible range.
        if (pass_ == Pass::Shadow)
            batches_.Draw(*batch, StaticBatches::kCasters, 0,
                          batch->count[StaticBatches::kCasters]);
        else
            batches_.Draw(*batch, StaticBatches::kInView, drawing_->first, drawing_->count);
        return;
    }
    glUniformMatrix4fv(depthModel_, 1, GL_FALSE, &model[0][0]);
    mesh.Draw();
}

unsigned DrawKit::FeaturesFor(bool emissive, unsigned texture, const Surface* surface,
                              const StaticBatches::Batch* batch) const {
    unsigned features = frame_->features & kScreenFx;
    if (batch) features |= kInstanced;
    if (texture) features |= kTextured;
    if (surface) features |= kMaterial;
    // Emissive surfaces take no light, so spot, shadow, relief and lamp bits are left out and
    // fewer shaders are needed.
    if (emissive) return features | kEmissive;
    const unsigned spot = drawing_ ? drawing_->spot : 0u;
    features |= spot;
    if (spot == kSpot) {
        features |= frame_->features & (kShadow | kSoftShadow);
        if (quality_.relief) features |= kSpecular;
    }
    if (surface && quality_.relief) features |= kRelief | (quality_.normalMaps ? kNormalMap : 0u);
    const int count = drawing_ ? drawing_->lampCount : 0;
    // The count goes in the top bits, so lit items with different lamp counts use different
    // shaders; DrawMesh shifts it back out.
    return features | static_cast<unsigned>(count) << kLampShift;
}

void DrawKit::DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color,
                       bool emissive, unsigned texture, const Surface* surface, glm::vec3 size,
                       const StaticBatches::Batch* batch) {
    // A solid's far side is hidden behind its near side: skipped, it costs neither the
    // triangle setup nor, where it would come first, its pixels. A mirrored placement turns
    // the winding round (a batch holds none).
    int winding = mesh.closedWinding();
    // A winding of 0 stays 0 when negated, so such meshes still show both sides.
    if (!batch && glm::determinant(glm::mat3(model)) < 0.0f) winding = -winding;
    // Set ahead of the split, so the depth and colour passes cull the same faces.
    Cull(winding);
    if (pass_ != Pass::Color) return DrawDepth(mesh, model, batch);
    const unsigned features = FeaturesFor(emissive, texture, surface, batch);
    const int count = static_cast<int>(features >> kLampShift);
    Variant* v = VariantFor(features);
    if (!v) return;
    Use(*v);
    // An item drawn as several meshes with one shader sends its lamps once. `count` comes from the
    // features, so emissive meshes skip this.
    if (count > 0 && v->lampsFor != drawing_) {
        v->lampsFor = drawing_;
        glm::vec4 pos[kMaxLamps];
        glm::vec3 colour[kMaxLamps];
        for (int i = 0; i < count; ++i) {
            const Lamp& l = frame_->lamps[drawing_->lamps[static_cast<size_t>(i)]];
            pos[i] = glm::vec4(l.pos, l.range);
            colour[i] = l.color;
        }
        glUniform4fv(v->lightPos, count, &pos[0].x);
        glUniform3fv(v->lightColor, count, &colour[0].x);
    }
    if (!batch) {  // a batch's instances bring their own placement, colour and size
        // The inverse transpose keeps normals perpendicular to stretched surfaces: scaling x by 2
        // multiplies a normal's x by 0.5. A zero scale on an axis has no inverse.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(v->model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(v->normalMat, 1, GL_FALSE, &normal[0][0]);
        if (surface) glUniform3fv(v->size, 1, &size.x);
    }
    glUniform4fv(v->color, 1, &color.x);
    if (surface) glUniform1f(v->tile, surface->tileMetres);
    glUniform1f(v->gloss, surface ? surface->gloss : 0.3f);
    if (surface && (features & kRelief)) glUniform1f(v->bump, surface->bump);
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
    }
    if (surface) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, surface->albedo);
        if (features & kNormalMap) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, surface->normal);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    if (batch)
        batches_.Draw(*batch, StaticBatches::kInView, drawing_->first, drawing_->count);
    else
        mesh.Draw();
}

void DrawKit::Draw(const DrawItem& item) {
    // Set before anything is drawn: FeaturesFor, DrawMesh and DrawDepth read the item's lamps,
    // spot bits and batch range through it.
    drawing_ = &item;
    if (const StaticBatches::Batch* b = item.batch) {
        DrawMesh(*b->mesh, glm::mat4(1.0f), glm::vec4(1.0f), b->emissive, 0,
                 SurfaceFor(b->material), glm::vec3(1.0f), b);
        return;
    }
    const eng::Visual& v = *item.visual;
    const glm::vec4 color = Rgba(v.color);
    const glm::vec3 scale = v.transform().lossyScale();
    switch (v.kind) {
        case eng::Visual::Kind::Box:
        case eng::Visual::Kind::Plane: {
            const glm::vec3 size = StaticBatches::DrawnSize(v);
            DrawMesh(MeshOf(v), glm::scale(item.world, size), color, v.emissive, 0,
                     SurfaceFor(v.material), size * scale);
            break;
        }
        case eng::Visual::Kind::Figure: {
            // Camera and shadow passes have separate stances; a negative index means the figure is
            // not drawn in this pass.
            const int stance = pass_ == Pass::Shadow ? item.shadowStance : item.stance;
            if (stance >= 0)
                DrawFigure(v, item.world, frame_->stances[static_cast<size_t>(stance)]);
            break;
        }
        case eng::Visual::Kind::Billboard: {
            // Billboards and texts appear in the colour pass alone, so they cast no shadow.
            if (pass_ != Pass::Color) break;
            // Turns about its upright axis to face the camera.
            const glm::vec3 p(item.world[3]);
            // The item's position is kept and its own rotation dropped. An item straight along +z
            // from the eye gets yaw 0, one along +x a quarter turn.
            const glm::vec3 away = p - frame_->eye;
            const float yaw = std::atan2(away.x, away.z);
            glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
            m = glm::rotate(m, yaw, {0, 1, 0});
            m = glm::scale(m, {v.size.x * scale.x, v.size.y * scale.y, 1.0f});
            // With no picture, texture 0 drops the textured feature and a plain coloured quad is
            // drawn.
            const GlTexture* pic = pictures_.Get(v.style);
            DrawMesh(quad_, m, color, v.emissive, pic ? pic->id() : 0);
            break;
        }
        case eng::Visual::Kind::Text: {
            if (pass_ != Pass::Color) break;
            const GlTexture* tex = text_.Get(v.text, 64, 0, TextAlign::Center);
            if (!tex) break;
            // A height of zero or less counts as 1. The width follows the texture's shape: 256 by
            // 64 pixels at height 0.5 is 2 wide.
            const float height = v.size.y > 0 ? v.size.y : 1.0f;
            const float width = height * static_cast<float>(tex->width()) /
                                static_cast<float>(std::max(tex->height(), 1));
            DrawMesh(quad_, glm::scale(item.world, {width, height, 1.0f}), color, v.emissive,
                     tex->id());
            break;
        }
        case eng::Visual::Kind::Light:
            break;
    }
}

}  // namespace render
