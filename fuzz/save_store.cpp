// The save store's reading of what it finds on disk. The input describes the rows of a
// store's table, each value of any SQLite kind (a float row holding text, an int row holding
// a blob, a key with a zero byte…); the harness writes them into a store file and opens it
// as the game does and as the prefs tool does. Both must read the same values, the game must
// be able to save over them, and the daily gift's date reading must take any stored text.
//
// Input: a flag byte (bit 0: a table without the key's NOT NULL and WITHOUT ROWID), then
// rows of [type][kind][key length][key][value length][value] bytes.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/culture.h"
#include "engine/platform/pref_store.h"
#include "fuzz/harness.h"

namespace {
std::filesystem::path g_dir;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Bytes() {
        const size_t n = std::min<size_t>(Byte(), size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

bool Same(const eng::PrefStore& a, const eng::PrefStore& b) {
    const auto ea = a.Entries(), eb = b.Entries();
    if (ea.size() != eb.size()) return false;
    for (size_t i = 0; i < ea.size(); ++i) {
        if (ea[i].key != eb[i].key || ea[i].value.index() != eb[i].value.index()) return false;
        if (auto* f = std::get_if<float>(&ea[i].value)) {
            if (std::memcmp(f, &std::get<float>(eb[i].value), sizeof(float)) != 0) return false;
        } else if (ea[i].value != eb[i].value) {
            return false;
        }
    }
    return true;
}

void Write(const std::filesystem::path& file, Reader& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    const bool loose = in.Byte() & 1;
    sqlite3_exec(db,
                 loose ? "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value)"
                       : "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                         "NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?, ?, ?)", -1, &st, nullptr);
    for (int rows = 0; in.More() && rows < 64; ++rows) {
        const int type = static_cast<int8_t>(in.Byte());
        const int kind = in.Byte() % 6;
        const std::string key = in.Bytes(), value = in.Bytes();
        if (kind == 5)
            sqlite3_bind_null(st, 1);
        else if (key.size() % 2)
            sqlite3_bind_blob(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, type % 4);
        int64_t whole = 0;
        double real = 0;
        std::memcpy(&whole, value.data(), std::min(value.size(), sizeof whole));
        std::memcpy(&real, value.data(), std::min(value.size(), sizeof real));
        switch (kind) {
            case 0:
                sqlite3_bind_int64(st, 3, whole);
                break;
            case 1:
                sqlite3_bind_double(st, 3, real);
                break;
            case 2:
                sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            case 3:
                sqlite3_bind_blob(st, 3, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(st, 3);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetStderrEnabled(false);
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    g_dir = base / ("karanlik-fuzz-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::remove_all(g_dir);
    std::filesystem::create_directories(g_dir);
    const auto file = g_dir / "save.db";
    Reader in{data, size};
    Write(file, in);

    std::string error;
    const auto looked = eng::PrefStore::Read(file, error);
    if (!looked) std::abort();  // a well-formed store must read
    {
        const auto store = eng::PrefStore::Open(file);
        if (store->inMemory() || !Same(*store, *looked)) std::abort();
        for (const auto& e : store->Entries()) {
            if (auto* s = std::get_if<std::string>(&e.value))
                for (const auto& c : eng::Culture::All()) c.ParseDateTime(*s);
            store->Set(e.key, e.value);  // the value already stored: no write
        }
        if (store->diskChanges() != 0) std::abort();
        store->SetInt("fuzz.saved", 7);
        if (store->unsaved() != 0) std::abort();
    }
    const auto reopened = eng::PrefStore::Open(file);
    if (reopened->GetInt("fuzz.saved") != 7) std::abort();
    return 0;
}
