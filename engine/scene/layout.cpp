// A layout draws a maze instead of typing it: each character of its rows is one cell, runs of
// walls and floors along a row become one block each, and legend characters place objects.
#include "engine/scene/layout.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_build.h"
#include "engine/scene/visual.h"

namespace eng {
using scenefile::ChildPath;
using scenefile::Stanzas;

namespace {

// Makes the loader for one material key. The member pointer says which string it fills, so the
// wall, floor and ceiling keys share one check. A refused value leaves the member unchanged.
auto Material(std::string Layout::*member) {
    return [member](Layout& l, const json& value, FieldContext& ctx) {
        const auto& names = Visual::Materials();
        if (!value.is_string() ||
            std::find(names.begin(), names.end(), value.get<std::string>()) == names.end())
            return ctx.Error("expected a material name");
        l.*member = value.get<std::string>();
    };
}
// The writing half of the pair, reading the same member that Material fills.
auto MaterialOf(std::string Layout::*member) {
    return [member](const Layout& l) { return json(l.*member); };
}

}  // namespace

void Layout::Reflect(Reflector<Layout>& r) {
    r.field("cell", &Layout::cell)
        .above(0)
        .unit("m")
        .field("wallHeight", &Layout::wallHeight)
        .above(0)
        .unit("m")
        .field("wallColor", &Layout::wallColor)
        .field("floorColor", &Layout::floorColor)
        .field("ceilingColor", &Layout::ceilingColor)
        .custom("wallMaterial", "material name", Material(&Layout::wallMaterial),
                MaterialOf(&Layout::wallMaterial))
        .custom("floorMaterial", "material name", Material(&Layout::floorMaterial),
                MaterialOf(&Layout::floorMaterial))
        .custom("ceilingMaterial", "material name", Material(&Layout::ceilingMaterial),
                MaterialOf(&Layout::ceilingMaterial))
        .field("ceiling", &Layout::ceiling)
        .custom(
            "rows", "array of string",
            [](Layout& l, const json& value, FieldContext& ctx) {
                // Later steps take each row as a string reference without checking, and that would
                // throw on any other type, so the whole array is tested here.
                if (!value.is_array() ||
                    !std::all_of(value.begin(), value.end(), [](auto& r) { return r.is_string(); }))
                    return ctx.Error("expected an array of strings");
                // Points into the scene's JSON instead of copying it, so that JSON must stay alive
                // and unchanged while the Layout is in use. The legend is held in the same way.
                l.rows = &value;
            },
            [](const Layout& l) { return l.rows ? *l.rows : json(); })
        .custom(
            "legend", "legend",
            [](Layout& l, const json& value, FieldContext&) { l.legend = &value; },
            [](const Layout& l) { return l.legend ? *l.legend : json(); });
}

// Built once, on the first call, and kept for the rest of the run. It is held here and not entered
// in the registry; ExpandLayout looks up the layout's keys in it.
const ClassInfo& Layout::Info() {
    static const ClassInfo info = [] {
        ClassInfo i;
        i.name = "layout";
        Reflector<Layout> r(i);
        Reflect(r);
        return i;
    }();
    return info;
}

namespace {

enum class CellKind { Empty, Wall, Floor, Object };
// What one character stands for. The floor is separate from the kind because an object's cell can
// have a floor under it or not.
struct Cell {
    CellKind kind = CellKind::Empty;
    // Set only for object cells, and points into the legend's JSON.
    const json* object = nullptr;
    bool floor = false;
    glm::vec3 offset{0.0f};  // the object's "position", from the cell's centre
};
using Cells = std::unordered_map<char, Cell>;

// A layout's keys report as the layout's ("layout: cell: …"), and its first wrong key stops
// it; a value outside its range is corrected and the layout goes on.
class LayoutKeys : public FieldContext {
public:
    // Holds references only, so the build, the object and the file name must outlive it.
    LayoutKeys(SceneLoader::Build& b, Object& obj, const std::string& file)
        : b_(b), obj_(obj), file_(file) {}
    Object& self() override { return obj_; }
    // Runs the step at once instead of queueing it, and the Resolve below finds nothing, so a
    // layout key cannot refer to another object.
    void Defer(std::function<void()> resolve) override { resolve(); }
    Object* Resolve(const std::string&) override { return nullptr; }
    void Error(const std::string& message) override {
        // Stays set once an error is reported; ExpandLayout checks it after each key and stops
        // there.
        failed = true;
        b_.Problem(file_, obj_.path(), "layout", key + ": " + message);
    }
    void OutOfRange(const std::string& message) override {
        b_.Corrected(file_, obj_.path(), "layout", key + ": " + message);
    }
    // The key being loaded, which the messages begin with. ExpandLayout sets it before each load.
    std::string key;
    bool failed = false;

private:
    SceneLoader::Build& b_;
    Object& obj_;
    const std::string& file_;
};

// The legend's characters over the built-in '#', '.' and ' '; "" or the problem.
std::string ReadLegend(const json* legend, Cells& cells) {
    // A missing legend leaves just these three. A legend may also redefine them, since its entries
    // are assigned over the same map.
    cells = {{'#', {CellKind::Wall}}, {'.', {CellKind::Floor, nullptr, true}}, {' ', {}}};
    if (!legend) return "";
    // The "legend" loader stores whatever value it is given, so its shape is tested here.
    if (!legend->is_object())
        return "legend: expected {\"C\": \"wall\" | \"floor\" | \"empty\" | object}";
    for (auto& [key, value] : legend->items()) {
        // Counts bytes, so a character outside ASCII, which takes several bytes in UTF-8, is
        // refused.
        if (key.size() != 1) return "legend: \"" + key + "\" is not a single character";
        const std::string at = "legend \"" + key + "\": ";
        Cell c;
        // Comparing a JSON value with a word is simply false when it is not a string, so objects
        // and numbers fall through to the later branches.
        if (value == "wall") {
            c = {CellKind::Wall};
        } else if (value == "floor") {
            c = {CellKind::Floor, nullptr, true};
        } else if (value == "empty") {
            c = {};
        } else if (value.is_object()) {
            // An object stands on a floor unless its entry says "floor": false, so the floor runs
            // on beneath it without a gap.
            c = {CellKind::Object, &value, true};
            if (auto f = value.find("floor"); f != value.end()) {
                if (!f->is_boolean()) return at + "floor: expected bool";
                c.floor = f->get<bool>();
            }
            // Place reads the name as a string without checking, so a wrong type has to be stopped
            // here.
            if (auto n = value.find("name"); n != value.end() && !n->is_string())
                return at + "name: expected string, found " + detail::Describe(*n);
            // Read as an offset from the cell's centre, because the same entry may be placed in
            // many cells.
            if (auto p = value.find("position");
                p != value.end() && !detail::JsonToVec3(*p, c.offset))
                return at + "position: expected vec3 [x, y, z], found " + detail::Describe(*p);
        } else {
            return at + "expected \"wall\", \"floor\", \"empty\" or an object";
        }
        cells[key[0]] = c;
    }
    return "";
}

// The blocks and objects the rows make, counted before any is built, so a layout that would
// pass the scene's object limit is refused at once rather than after the work.
size_t PlannedObjects(const json& rows, const Cells& cells) {
    // Must split the rows into runs in the same way as LayoutBuilder::Row, or the count will not
    // match what is built. With D an object on a floor, "##..D" counts 3: one wall, one floor
    // reaching under D, and D itself.
    size_t planned = 0;
    for (auto& r : rows) {
        const Cell* before = nullptr;
        for (char ch : r.get_ref<const std::string&>()) {
            auto it = cells.find(ch);
            // An unknown character counts as nothing and ends the run; Row reports it later.
            const Cell* cell = it == cells.end() ? nullptr : &it->second;
            if (cell && cell->kind == CellKind::Object) ++planned;
            const bool wall = cell && cell->kind == CellKind::Wall, floor = cell && cell->floor;
            // A wall continues only a wall. A floor continues a cell that has a floor, whether or
            // not an object stands on it.
            const bool continues =
                before && (wall ? before->kind == CellKind::Wall
                                : floor && before->kind != CellKind::Wall && before->floor);
            if ((wall || floor) && !continues) ++planned;
            before = cell;
        }
    }
    return planned;
}

// Builds one layout's objects under `obj`.
class LayoutBuilder {
public:
    // Keeps references to its arguments, which must outlive it, and needs `spec.rows` to be set
    // because it reads the size straight away. The collider stanza is looked up once for use by
    // every block.
    LayoutBuilder(SceneLoader::Build& b, Object& obj, const std::string& file, const Layout& spec,
                  const Cells& cells)
        : b_(b),
          obj_(obj),
          file_(file),
          spec_(spec),
          cells_(cells),
          rows_(spec.rows->size()),
          collider_(Stanzas().find("collider")) {}

    void Row(size_t r);
    void Ceiling();

private:
    glm::vec3 CellCentre(size_t r, float col) const {
        // The first row lies farthest along z and the last at z 0, so the text reads like a map
        // with +z at the top. With 3 rows and a cell of 2, row 0, column 1 is at (2, 0, 4). The
        // column is a float so that a run's centre can fall between two cells.
        return glm::vec3(col * spec_.cell, 0.0f, static_cast<float>(rows_ - 1 - r) * spec_.cell);
    }
    void Block(const std::string& name, glm::vec3 centre, glm::vec3 size, Color color,
               const std::string& surface, bool solid);
    void Place(size_t r, size_t c, const Cell& cell);

    SceneLoader::Build& b_;
    Object& obj_;
    const std::string& file_;
    const Layout& spec_;
    const Cells& cells_;
    const size_t rows_;
    decltype(Stanzas().find("")) collider_;
    // One stanza for every block, its size set for each: a maze has hundreds of blocks.
    json solidBox_{{"type", "box"}, {"size", {0.0f, 0.0f, 0.0f}}, {"fixed", true}};
    // Each legend object is copied once; its cells set their own name and place on it.
    std::unordered_map<const Cell*, json> placed_;
};

void LayoutBuilder::Block(const std::string& name, glm::vec3 centre, glm::vec3 size, Color color,
                          const std::string& surface, bool solid) {
    // A name already taken under the parent is reported and the block is left out, so paths stay
    // unique.
    if (!b_.NameIsFree(obj_, name))
        return b_.Problem(file_, ChildPath(&obj_, name), "layout",
                          "duplicate name: \"" + name + "\"");
    Object& o = b_.NewObject(name, obj_);
    o.transform.localPosition = centre;
    // If the component cannot be added, the object stays without a picture but still gets its
    // collider below.
    if (auto* v = static_cast<Visual*>(b_.AddComponent("Visual", o, file_, nullptr))) {
        v->kind = Visual::Kind::Box;
        v->size = size;
        v->color = color;
        v->material = surface;
    }
    // Without a registered "collider" stanza the blocks are only drawn.
    if (solid && collider_ != Stanzas().end()) {
        std::string error;
        // The stanza is shared, so all three numbers are overwritten each time; one left out would
        // keep the size of the block before.
        json& s = solidBox_["size"];
        s[0] = size.x;
        s[1] = size.y;
        s[2] = size.z;
        if (!collider_->second(o, solidBox_, error)) b_.Problem(file_, o.path(), "collider", error);
    }
}

void LayoutBuilder::Row(size_t r) {
    const std::string& row = (*spec_.rows)[r].get_ref<const std::string&>();
    // Looks up the whole row before building anything, so each unknown character in it is reported
    // and not just the first.
    std::vector<const Cell*> line(row.size());
    bool rowOk = true;
    for (size_t c = 0; c < row.size(); ++c) {
        auto it = cells_.find(row[c]);
        if (it == cells_.end()) {
            b_.Problem(file_, obj_.path(), "layout",
                       "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) +
                           ": unknown layout character '" + std::string(1, row[c]) + "'");
            rowOk = false;
            continue;
        }
        line[c] = &it->second;
    }
    // An unknown character leaves a null in `line`, which the loops below would dereference. Only
    // this row is dropped; the caller goes on with the next.
    if (!rowOk) return;
    for (size_t c = 0; c < row.size();) {
        const CellKind k = line[c]->kind;
        // Skips cells that need no block: empty ones, and objects whose entry turned the floor
        // off.
        if (k != CellKind::Wall && !line[c]->floor) {
            ++c;
            continue;
        }
        size_t end = c + 1;
        // A floor run passes under objects that have a floor and stops at a wall, whose floor flag
        // is false.
        while (end < row.size() &&
               (k == CellKind::Wall ? line[end]->kind == CellKind::Wall : line[end]->floor))
            ++end;
        const float len = static_cast<float>(end - c);
        // The middle of the run in columns: starting at column 2 with length 3 it covers 2, 3 and
        // 4, so the centre is 2 + (3 - 1) * 0.5 = 3.
        glm::vec3 centre = CellCentre(r, static_cast<float>(c) + (len - 1) * 0.5f);
        // Row and column of the run's first cell, counted from 1 as in the error messages. Two
        // runs cannot start in the same cell, so the names differ within a layout.
        const std::string at = std::to_string(r + 1) + "_" + std::to_string(c + 1);
        if (k == CellKind::Wall) {
            // Raised by half its height so that the wall stands on y 0.
            centre.y = spec_.wallHeight * 0.5f;
            Block("Wall_" + at, centre, {len * spec_.cell, spec_.wallHeight, spec_.cell},
                  spec_.wallColor, spec_.wallMaterial, true);
        } else {
            // The slab is 0.1 thick, so with its centre at -0.05 the top lies at y 0, level with
            // the foot of the walls.
            centre.y = -0.05f;
            Block("Floor_" + at, centre, {len * spec_.cell, 0.1f, spec_.cell}, spec_.floorColor,
                  spec_.floorMaterial, true);
        }
        c = end;
    }
    // Objects come after the row's blocks, one for each cell, since they do not merge into runs.
    for (size_t c = 0; c < row.size(); ++c)
        if (line[c]->kind == CellKind::Object) Place(r, c, *line[c]);
}

void LayoutBuilder::Place(size_t r, size_t c, const Cell& cell) {
    const json& entry = *cell.object;
    // The copy is found by the cell's address in `cells_`, so that map must not change while the
    // builder works. A new entry is null, which marks the first use.
    json& node = placed_[&cell];
    if (node.is_null()) {
        node = entry;
        // "floor" is a key of the legend and not of the object, so it is removed before the entry
        // is built.
        node.erase("floor");
    }
    // The name comes from the entry, else from the prefab's own name, else from the prefab's file
    // name, else "Cell". The row and column follow, so a "Lamp" in row 2, column 5 becomes
    // "Lamp_2_5" and repeated objects stay distinct.
    std::string base;
    if (auto n = entry.find("name"); n != entry.end()) base = n->get<std::string>();
    if (base.empty())
        if (auto p = entry.find("prefab"); p != entry.end() && p->is_string()) {
            base = b_.PrefabName(p->get<std::string>());
            if (base.empty()) base = std::filesystem::path(p->get<std::string>()).stem().string();
        }
    if (base.empty()) base = "Cell";
    node["name"] = base + "_" + std::to_string(r + 1) + "_" + std::to_string(c + 1);
    // Replaces the position copied from the entry, which is already in `cell.offset`. Both the
    // name and the position are set for each cell, since the copy still holds those of the one
    // before.
    const glm::vec3 pos = CellCentre(r, static_cast<float>(c)) + cell.offset;
    node["position"] = {pos.x, pos.y, pos.z};
    b_.BuildObject(node, &obj_, file_, nullptr);
}

// One slab over the whole grid, resting on the walls; it has no collider, so nothing walks on
// it and the navigation mesh ignores it.
void LayoutBuilder::Ceiling() {
    if (!spec_.ceiling || rows_ == 0) return;
    // Rows may differ in length, so the slab takes the width of the longest.
    size_t columns = 0;
    for (auto& r : *spec_.rows) columns = std::max(columns, r.get_ref<const std::string&>().size());
    const float cell = spec_.cell;
    const glm::vec3 size(static_cast<float>(columns) * cell, 0.1f,
                         static_cast<float>(rows_) * cell);
    // Gives the middle in x only, since the last row is at z 0; the next line moves z to the
    // middle of the rows. With 10 columns, 4 rows and a cell of 2 the centre is x 9, z 3.
    glm::vec3 centre = CellCentre(rows_ - 1, (static_cast<float>(columns) - 1) * 0.5f);
    centre.z = (static_cast<float>(rows_) - 1) * cell * 0.5f;
    // Half the slab's thickness above the walls, so its underside touches their tops.
    centre.y = spec_.wallHeight + 0.05f;
    Block("Ceiling", centre, size, spec_.ceilingColor, spec_.ceilingMaterial, false);
}

}  // namespace

// Reads the keys, then the legend, then counts the objects, and builds only when all of that has
// passed. A problem found before then leaves `obj` without any of the layout's objects, while one
// found during building costs only the row or block concerned.
void SceneLoader::Build::ExpandLayout(const json& j, Object& obj, const std::string& file) {
    auto bad = [&](const std::string& what) { Problem(file, obj.path(), "layout", what); };
    if (!j.is_object()) return bad("expected an object, found " + detail::Describe(j));
    Layout spec;
    LayoutKeys keys(*this, obj, file);
    const ClassInfo& info = Layout::Info();
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = info.FindField(key);
        if (!f) return bad("unknown layout key \"" + key + "\"");
        // Set before the load so that a message from the loader names the right key.
        keys.key = key;
        f->load(spec, value, keys);
        if (keys.failed) return;
    }
    // "rows" is the one key a layout cannot do without; the others keep the defaults of Layout.
    if (!spec.rows) return bad("rows: expected an array of strings");
    const json& rows = *spec.rows;
    size_t longest = 0;
    for (auto& r : rows) longest = std::max(longest, r.get_ref<const std::string&>().size());
    // Multiplied as doubles, so a huge product cannot wrap round and slip under the limit. It
    // takes every row to be as long as the longest, so one very long row can exceed the limit on
    // its own.
    if (static_cast<double>(rows.size()) * static_cast<double>(longest) >
        static_cast<double>(kMaxLayoutCells))
        return bad("rows: " + std::to_string(rows.size()) + " rows of up to " +
                   std::to_string(longest) + " cells; at most " + std::to_string(kMaxLayoutCells) +
                   " cells are supported in one layout");
    // The builder keeps pointers into this map, so it is filled completely before the builder is
    // made and left alone afterwards.
    Cells cells;
    if (std::string why = ReadLegend(spec.legend, cells); !why.empty()) return bad(why);
    const size_t planned = PlannedObjects(rows, cells);
    // `objects` is what the scene holds so far, so the limit applies to the scene as a whole and
    // not to each layout.
    if (objects + planned > kMaxObjects)
        return bad("rows: the layout makes " + std::to_string(planned) +
                   " walls, floors and objects; with the rest of the scene that is more than " +
                   std::to_string(kMaxObjects) + " objects");
    LayoutBuilder build(*this, obj, file, spec, cells);
    for (size_t r = 0; r < rows.size(); ++r) build.Row(r);
    build.Ceiling();
}

}  // namespace eng
