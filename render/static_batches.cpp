/*
 * Groups still boxes and planes into instanced batches and draws them. Sync compares each visual
 * with what was last seen of it, moves it in or out of a batch, lists the shown rest in loose_,
 * and has Gather rework the batches that changed. Choose then picks and uploads this frame's
 * copies of one batch, and Draw draws what Choose uploaded, so the order each frame is Sync,
 * Choose, Draw. Members and batches refer to each other by index, which holds until Clear or
 * Rebuild empties both vectors together.
 */
#include "render/static_batches.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/scene.h"
#include "engine/scene/visual.h"
#include "render/mesh.h"
#include "render/shaders.h"

namespace render {
namespace {

// Floor, not a plain cast, which would round towards zero and merge the cells on both sides of the
// origin: -0.5 / 8 gives cell -1, while 0.5 / 8 gives cell 0.
int CellOf(float v) { return static_cast<int>(std::floor(v / StaticBatches::kCellSize)); }

}  // namespace

// A plane's height becomes 1 rather than 0 because Gather inverts the matrix scaled by this size.
glm::vec3 StaticBatches::DrawnSize(const eng::Visual& v) {
    return v.kind == eng::Visual::Kind::Plane ? glm::vec3(v.size.x, 1.0f, v.size.z) : v.size;
}

StaticBatches::~StaticBatches() { Clear(); }

bool StaticBatches::Init(std::string& error) {
    const std::string vertex = glsl::Source({"#define INSTANCED\n", glsl::kDepthVertex});
    if (!depth_.Build(vertex.c_str(), glsl::Source({glsl::kDepthOnlyFragment}).c_str(), error))
        return false;
    depthViewProj_ = depth_.Location("uViewProj");
    return true;
}

// A batch that was never gathered still has zero names, which the GL delete calls ignore. Dropping
// list_ makes the next Sync map the scene again; the depth program stays built.
void StaticBatches::Clear() {
    for (Batch& b : batches_) {
        glDeleteBuffers(2, b.buffer);
        glDeleteVertexArrays(2, b.vao);
    }
    batches_.clear();
    byKey_.clear();
    members_.clear();
    loose_.clear();
    list_.reset();
}

StaticBatches::Look StaticBatches::LookOf(const eng::Visual& v) {
    return {static_cast<int>(v.kind), v.color, v.size, v.emissive, v.material, v.model};
}

// Compares field by field instead of through LookOf, which would copy two strings per visual each
// frame. A field added to Look must be added here too, or its changes go unnoticed.
bool StaticBatches::SameLook(const Look& look, const eng::Visual& v) {
    return look.kind == static_cast<int>(v.kind) && look.color.r == v.color.r &&
           look.color.g == v.color.g && look.color.b == v.color.b && look.color.a == v.color.a &&
           look.size == v.size && look.emissive == v.emissive && look.material == v.material &&
           look.model == v.model;
}

bool StaticBatches::Batchable(const eng::Visual& v) {
    // Only what the renderer draws opaque and alone as one mesh; see-through things keep
    // their back-to-front order.
    if (v.kind != eng::Visual::Kind::Box && v.kind != eng::Visual::Kind::Plane) return false;
    if (v.color.a < 0.999f) return false;
    // A mirrored copy winds its triangles the other way round from the rest of its batch.
    const glm::vec3 size = DrawnSize(v);
    // A zero product is refused as well, since a flattened copy has no inverse for its normal
    // matrix. Mirroring on two axes gives a positive product and passes.
    if (glm::determinant(glm::mat3(v.transform().localToWorld())) * size.x * size.y * size.z <= 0)
        return false;
    // Half the box's diagonal: a 1 m cube gives 0.87 and passes, a 16 x 20 m floor with size.y 1
    // gives 12.8 and is drawn alone.
    return 0.5f * glm::length(v.transform().lossyScale() * v.size) <= kCellSize;
}

void StaticBatches::Rebuild(int64_t frame) {
    // Clear resets list_, so the list is held here across the call.
    const auto list = list_;
    Clear();
    list_ = list;
    members_.reserve(list_->size());
    for (eng::Visual* v : *list_) {
        Member m;
        m.visual = v;
        m.seen = v->transform().version();
        // Back-dated by the full settling time, so the Sync that called Rebuild can already batch
        // this member.
        m.stillSince = frame - kSettleFrames;  // what stands there at load is still already
        m.look = LookOf(*v);
        m.batchable = Batchable(*v);
        members_.push_back(std::move(m));
    }
}

void StaticBatches::Sync(eng::Scene& scene, int64_t frame, const MeshFor& meshFor) {
    // A component added or removed anywhere gives a new list: map the scene afresh.
    auto list = scene.ComponentsOfType<eng::Visual>();
    // Comparing pointers is enough: list_ keeps the old list alive, so a new one cannot turn up at
    // the same address.
    if (list != list_) {
        list_ = std::move(list);
        Rebuild(frame);
    }
    loose_.clear();
    for (size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        eng::Visual& v = *m.visual;
        const bool shown = v.enabled && v.object().activeInHierarchy();
        const uint64_t version = v.transform().version();
        // Each move or new look restarts the count, so something that moves every frame never
        // settles. A member that leaves here reaches loose_ further down in the same pass, so it
        // neither vanishes nor is drawn twice.
        if (version != m.seen || !SameLook(m.look, v)) {
            m.seen = version;
            m.stillSince = frame;
            m.look = LookOf(v);
            m.batchable = Batchable(v);
            if (m.batch >= 0) Leave(static_cast<int>(i));
        } else if (m.batch < 0 && m.batchable && frame - m.stillSince >= kSettleFrames) {
            Join(static_cast<int>(i), meshFor);
        }
        // A hidden member keeps its place in the batch; only the instances are gathered again
        // without it.
        if (m.batch >= 0 && shown != m.shown) batches_[static_cast<size_t>(m.batch)].dirty = true;
        m.shown = shown;
        if (shown && m.batch < 0) loose_.push_back(&v);
    }
    // Runs after the loop above so that Gather reads up-to-date shown flags, and a batch that lost
    // ten members is gathered once, not ten times.
    for (Batch& b : batches_)
        if (b.dirty) Gather(b);
}

void StaticBatches::Join(int member, const MeshFor& meshFor) {
    Member& m = members_[static_cast<size_t>(member)];
    const eng::Visual& v = *m.visual;
    const Mesh* mesh = meshFor(v);
    if (!mesh) {
        // Stays false until a move or a new look makes Sync ask Batchable again, so meshFor is not
        // called for it every frame.
        m.batchable = false;
        return;
    }
    const glm::vec3 p = v.transform().position();
    // Height is not part of the key. A crate at x -5.5, z 3 falls in cell (-1, 0) whatever its y.
    const Key key{CellOf(p.x), CellOf(p.z), mesh, v.material, v.emissive};
    // The size before the push is the index the new batch is about to get. Indices are stored
    // because batches_ may reallocate as it grows.
    auto [it, added] = byKey_.try_emplace(key, static_cast<int>(batches_.size()));
    if (added) {
        Batch b;
        b.mesh = mesh;
        b.material = v.material;
        b.emissive = v.emissive;
        batches_.push_back(std::move(b));
    }
    Batch& b = batches_[static_cast<size_t>(it->second)];
    b.members.push_back(member);
    b.dirty = true;
    m.batch = it->second;
}

// A batch left empty stays in place, since erasing it would shift the indices held in byKey_ and
// in other members. A later Join with the same key fills it again.
void StaticBatches::Leave(int member) {
    Member& m = members_[static_cast<size_t>(member)];
    Batch& b = batches_[static_cast<size_t>(m.batch)];
    std::erase(b.members, member);
    b.dirty = true;
    m.batch = -1;
}

void StaticBatches::Gather(Batch& b) {
    b.dirty = false;
    b.instances.clear();
    b.spheres.clear();
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int index : b.members) {
        const Member& m = members_[static_cast<size_t>(index)];
        if (!m.shown) continue;
        const eng::Visual& v = *m.visual;
        const glm::mat4 world = v.transform().localToWorld();
        const glm::vec3 scale = v.transform().lossyScale();
        Instance in;
        in.model = glm::scale(world, DrawnSize(v));
        // The inverse transpose keeps normals perpendicular to their faces when the scale differs
        // by axis, as it does for any box that is not a cube.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(in.model)));
        for (int c = 0; c < 3; ++c) in.normal[c] = normal[c];
        in.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        in.size = DrawnSize(v) * scale;
        b.instances.push_back(in);
        // The same sphere the renderer culls a lone visual by.
        const glm::vec3 c(world[3]);
        const float r = 0.5f * glm::length(scale * v.size);
        b.spheres.emplace_back(c, r);
        lo = glm::min(lo, c - r);
        hi = glm::max(hi, c + r);
    }
    // The sphere encloses the box around all member spheres. Two of radius 1 at x 0 and 4 span -1
    // to 5, giving centre 2 and radius 3.32. With nothing shown, lo and hi cancel out to the
    // origin.
    b.centre = 0.5f * (lo + hi);
    b.radius = b.instances.empty() ? 0.0f : 0.5f * glm::length(hi - lo);
    // The arrays remember buffer names, not contents, so later uploads into the same buffers need
    // no new setup.
    if (b.vao[0]) return;
    glGenVertexArrays(2, b.vao);
    glGenBuffers(2, b.buffer);
    for (int set = 0; set < 2; ++set) {
        glBindVertexArray(b.vao[set]);
        b.mesh->BindBuffers();
        for (GLuint location = 4; location <= 12; ++location) {
            glEnableVertexAttribArray(location);
            // Divisor 1 advances the attribute once per copy instead of once per vertex.
            glVertexAttribDivisor(location, 1);
        }
        PointAt(b, static_cast<Set>(set), 0);
    }
    glBindVertexArray(0);
}

// The caller must have bound the batch's array for this set, because the pointers are stored in
// whichever array is bound.
void StaticBatches::PointAt(const Batch& b, Set set, int first) {
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer[set]);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = static_cast<size_t>(first) * sizeof(Instance);
    const auto attribute = [&](GLuint location, GLint floats, size_t offset) {
        glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offset));
    };
    // A mat4 attribute takes four locations, one per column. Tightly packed, a record is 64 + 36 +
    // 16 + 12 = 128 bytes, so first = 3 starts at byte 384.
    for (GLuint c = 0; c < 4; ++c)
        attribute(4 + c, 4, offsetof(Instance, model) + c * sizeof(glm::vec4));
    for (GLuint c = 0; c < 3; ++c)
        attribute(8 + c, 3, offsetof(Instance, normal) + c * sizeof(glm::vec3));
    attribute(11, 4, offsetof(Instance, color));
    attribute(12, 3, offsetof(Instance, size));
}

void StaticBatches::Choose(Batch& b, glm::vec3 eye, const SphereTest& test,
                           const SphereTest& group) {
    // Made again each frame from the placements kept: a few kilobytes a cell, where a draw of
    // copies out of sight would cost the driver far more.
    for (std::vector<Instance>& set : chosen_) set.clear();
    grouped_.clear();
    b.runs.clear();
    for (size_t i = 0; i < b.instances.size(); ++i) {
        const glm::vec3 centre(b.spheres[i]);
        const float radius = b.spheres[i].w;
        // The two bits are independent: 3 puts the copy in both sets, 2 keeps an unseen caster for
        // the shadow map alone.
        const uint64_t in = test(centre, radius);
        if (in & 1u)
            grouped_.push_back({group ? group(centre, radius) : 0u, glm::length(centre - eye),
                                static_cast<int>(i)});
        if (in & 2u) chosen_[kCasters].push_back(b.instances[i]);
    }
    // Groups 5, 2, 5 at distances 3, 9, 1 sort to 2 at 9, 5 at 1, 5 at 3. That makes two runs:
    // group 2 from 0 with one copy, group 5 from 1 with two, nearest 1.
    std::sort(grouped_.begin(), grouped_.end(), [](const Chosen& x, const Chosen& y) {
        return x.group != y.group ? x.group < y.group : x.distance < y.distance;
    });
    for (const Chosen& c : grouped_) {
        if (b.runs.empty() || b.runs.back().group != c.group)
            b.runs.push_back({c.group, static_cast<int>(chosen_[kInView].size()), 0, c.distance});
        ++b.runs.back().count;
        chosen_[kInView].push_back(b.instances[static_cast<size_t>(c.index)]);
    }
    for (int set = 0; set < 2; ++set) {
        b.count[set] = static_cast<int>(chosen_[set].size());
        // The buffer keeps its old contents here, but the zero count makes Draw return early.
        if (chosen_[set].empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, b.buffer[set]);
        // Fresh storage each time lets the driver avoid waiting for draws that still read the old
        // copies.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(chosen_[set].size() * sizeof(Instance)),
                     chosen_[set].data(), GL_STREAM_DRAW);
    }
}

void StaticBatches::ForEachShown(const Batch& b,
                                 const std::function<void(const eng::Visual&)>& visit) const {
    for (int index : b.members)
        if (const Member& m = members_[static_cast<size_t>(index)]; m.shown) visit(*m.visual);
}

void StaticBatches::Draw(const Batch& b, Set set, int first, int count) const {
    if (!b.vao[set] || count <= 0) return;
    glBindVertexArray(b.vao[set]);
    // A run from further in: the copies' attributes start that many records on. GL 3.3 has
    // no base instance, so the array's pointers move there for the draw and back after it.
    if (first > 0) PointAt(b, set, first);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount(), GL_UNSIGNED_INT, nullptr, count);
    if (first > 0) PointAt(b, set, 0);
}

void StaticBatches::UseDepth(const glm::mat4& viewProj) {
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &viewProj[0][0]);
}

}  // namespace render
