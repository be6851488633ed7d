#pragma once
// What a component's header needs to declare its reflection, without the JSON library that
// only the files defining `Reflect` (and the loader) use.
#include <string>

namespace eng {

/// The name of an audio clip (clips are looked up or synthesized by name).
struct ClipName {
    std::string name;
    bool operator==(const ClipName&) const = default;
};
/// The name of a picture (an image's sprite).
struct PictureName {
    std::string name;
    bool operator==(const PictureName&) const = default;
};

class FieldContext;
struct HandlerInfo;
template <class T>
class Reflector;
class Registry;

/// Base of a family's one implementation: gives each component the row of the name it was
/// created under. `RowT` holds what members differ in (constants, reflected names, hooks)
/// and the statics the game gives each member separately, `instance` above all.
template <class RowT>
class FamilyMember {
public:
    using Row = RowT;
    /// This member's row. A component made outside the registry sees a default row.
    Row& row() const { return *row_; }

private:
    friend class Registry;
    static Row& DefaultRow() {
        static Row r;
        return r;
    }
    Row* row_ = &DefaultRow();
};

}  // namespace eng
