#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

/// The game's static fields. They survive scene loads and live for one run of the app;
/// every class registers its statics with their initial values, and `ResetAll` (a restart)
/// puts them back.
class Statics {
public:
    /// Remembers `*field`'s current value as its initial value. Registering the same field
    /// again keeps the first initial value.
    template <class T>
    static void Register(std::string owner, std::string name, T* field) {
        if (Find(field)) return;
        T initial = *field;
        Add({std::move(owner), std::move(name), field, [field, initial] { *field = initial; }});
    }
    static void ResetAll();

    struct Entry {
        std::string owner;
        std::string name;
        const void* address;
        std::function<void()> reset;
    };
    static const std::vector<Entry>& All();

private:
    static const Entry* Find(const void* address);
    static void Add(Entry entry);
};

}  // namespace eng
