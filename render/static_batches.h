#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/color.h"
#include "render/gl_program.h"

namespace eng {
class Scene;
class Visual;
}  // namespace eng

namespace render {

class Mesh;

/// The scene's still scenery, drawn a cell at a time: opaque boxes and planes that stand still
/// are gathered per 8 m square of the ground and per look (mesh, material, self-lit), their
/// placements worked out once, so a cell of forty rocks costs one instanced draw in each pass
/// instead of forty. Each frame only the members in view (and, for the shadow map, those in the
/// beam) are handed to the driver, chosen by the same spheres a lone visual is culled by.
///
/// What moved is read from the transforms' versions, as the physics world does for its static
/// colliders: a member whose transform changed leaves its batch at once and is drawn alone
/// (doors, the creature, whatever is carried); once it has stood still for two seconds it joins
/// again. A member hidden or disabled, or whose look changed, is out of its batch's buffer
/// before the frame is drawn. Call `Sync` once a frame before drawing; needs a current GL 3.3
/// context from the first `Sync` to destruction.
class StaticBatches {
public:
    /// Metres per side of a cell; scenery reaching further than this from its centre is drawn
    /// alone, so a batch's bounding sphere stays small enough to cull and to light.
    static constexpr float kCellSize = 8.0f;
    /// Frames a moved member stands still before it rejoins a batch.
    static constexpr int64_t kSettleFrames = 120;

    /// The size a box or plane visual's mesh is fitted into: a box's own, a plane's without height.
    static glm::vec3 DrawnSize(const eng::Visual& v);

    /// The mesh a box or plane visual draws (null: draw it alone).
    using MeshFor = std::function<const Mesh*(const eng::Visual&)>;

    /// One copy's placement and colour, as the instanced shaders read them (locations 4-12).
    struct Instance {
        glm::mat4 model;
        glm::vec3 normal[3];  ///< the normal matrix's columns
        glm::vec4 color;
        glm::vec3 size;  ///< the drawn extents in metres, for materials
    };
    /// Which copies a pass draws: those in view, or those casting the beam's shadow.
    enum Set { kInView = 0, kCasters = 1 };

    /// One draw a pass: the shown members of one cell that look alike.
    struct Batch {
        const Mesh* mesh = nullptr;
        std::string material;
        bool emissive = false;
        glm::vec3 centre{0.0f};  ///< of a sphere around every shown member
        float radius = 0.0f;
        std::vector<int> members;         ///< indices of its members, shown or not
        std::vector<Instance> instances;  ///< of the shown members
        std::vector<glm::vec4> spheres;   ///< theirs: centre, radius
        int count[2] = {0, 0};            ///< copies chosen this frame, per set
        /// This frame's copies in view, in runs of one group each (see `Choose`).
        struct Run {
            uint64_t group;
            int first, count;
            float nearest;  ///< metres from the eye to its nearest copy's centre
        };
        std::vector<Run> runs;
        GLuint vao[2] = {0, 0}, buffer[2] = {0, 0};
        bool dirty = true;
    };

    StaticBatches() = default;
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;
    ~StaticBatches();

    /// Builds the depth-only program for the shadow map and the depth pre-pass.
    bool Init(std::string& error);
    /// Forgets every batch (the scene went away).
    void Clear();
    /// Brings the batches up to date with `scene` at frame number `frame`: members that moved,
    /// changed or were hidden leave, still ones join, changed buffers are uploaded again.
    void Sync(eng::Scene& scene, int64_t frame, const MeshFor& meshFor);

    /// Every visual shown this frame that no batch draws, in scene order.
    const std::vector<eng::Visual*>& loose() const { return loose_; }
    std::vector<Batch>& batches() { return batches_; }
    /// A member's sphere: centre, radius.
    using SphereTest = std::function<uint64_t(glm::vec3, float)>;
    /// Chooses this frame's copies of `b`: `test` says whether one is in view (bit 1) and
    /// whether it casts the beam's shadow (bit 2); `group`, when given, sorts those in view
    /// into runs of equal value (the lamps that light them), else they are one run. Within a
    /// run the copies go nearest `eye` first, so the depth test spares what they hide.
    void Choose(Batch& b, glm::vec3 eye, const SphereTest& test, const SphereTest& group = nullptr);
    /// Calls `visit(visual)` for each shown member of `b`.
    void ForEachShown(const Batch& b, const std::function<void(const eng::Visual&)>& visit) const;

    /// Draws `count` of the copies of `b` chosen for `set`, from `first`, with the bound
    /// program: a scene shader built for instances, or the depth-only one `UseDepth` binds.
    void Draw(const Batch& b, Set set, int first, int count) const;
    /// Binds the depth-only program for instances, seeing through `viewProj`.
    void UseDepth(const glm::mat4& viewProj);

private:
    /// What the renderer draws for a member, kept to see it change.
    struct Look {
        int kind = 0;
        eng::Color color;
        glm::vec3 size{0.0f};
        bool emissive = false;
        std::string material, model;
        bool operator==(const Look&) const = default;
    };
    struct Member {
        eng::Visual* visual = nullptr;
        uint64_t seen = 0;       ///< the transform version last looked at
        int64_t stillSince = 0;  ///< the frame it last moved or changed
        int batch = -1;          ///< its batch, or -1 while drawn alone
        bool shown = false;      ///< enabled and active in the hierarchy, as last seen
        bool batchable = false;  ///< an opaque box or plane of a cell's size at most
        Look look;
    };
    using Key = std::tuple<int, int, const Mesh*, std::string, bool>;

    void Rebuild(int64_t frame);
    void Join(int member, const MeshFor& meshFor);
    void Leave(int member);
    void Gather(Batch& b);
    /// Points the instance attributes of `b`'s array for `set` at copy `first` on.
    static void PointAt(const Batch& b, Set set, int first);
    static Look LookOf(const eng::Visual& v);
    static bool SameLook(const Look& look, const eng::Visual& v);
    static bool Batchable(const eng::Visual& v);

    std::shared_ptr<const std::vector<eng::Visual*>> list_;  ///< the scene's visuals, as mapped
    std::vector<Member> members_;                            ///< one per visual in `list_`
    std::vector<Batch> batches_;
    std::map<Key, int> byKey_;
    std::vector<eng::Visual*> loose_;
    std::vector<Instance> chosen_[2];  ///< this frame's copies, per set, while choosing
    struct Chosen {
        uint64_t group;
        float distance;
        int index;
    };
    std::vector<Chosen> grouped_;  ///< the copies in view, while choosing
    GlProgram depth_;
    GLint depthViewProj_ = -1;
};

}  // namespace render
