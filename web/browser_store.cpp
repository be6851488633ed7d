#include "web/browser_store.h"

#include <emscripten.h>

namespace render::web {
namespace {

void (*g_ready)(bool) = nullptr;

// Every write, truncation, rename or removal under the folder marks it changed: SQLite's commit
// is one of them (the journal's removal, or the last page written). The log is left out, or
// every logged line would cost a write to IndexedDB; it goes along with the next flush.
// JavaScript, which the C++ style would break:
// clang-format off
EM_JS(void, MountJs, (const char* dirPtr), {
    var dir = UTF8ToString(dirPtr);
    var state = { changed: false, writing: false, again: false };
    Module.karanlikStore = state;
    var watch = function(name, pathOf) {
        var original = FS[name];
        FS[name] = function() {
            var path = pathOf.apply(null, arguments);
            if (typeof path === 'string' && path.indexOf(dir) === 0 && !/log\.txt$/.test(path))
                state.changed = true;
            return original.apply(this, arguments);
        };
    };
    watch('write', function(stream) { return stream && stream.path; });
    watch('truncate', function(path) { return path; });
    watch('ftruncate', function(fd) { var s = FS.getStream(fd); return s && s.path; });
    watch('unlink', function(path) { return path; });
    watch('rename', function(from) { return from; });
    state.flush = function() {
        if (state.writing) { state.again = true; return; }
        state.writing = true;
        state.changed = false;
        FS.syncfs(false, function done(err) {
            if (err) console.warn('karanlik: saving to IndexedDB failed: ' + err);
            if (state.again) {
                state.again = false;
                state.changed = false;
                FS.syncfs(false, done);
                return;
            }
            state.writing = false;
        });
    };
    Module.karanlikFlush = state.flush;
    var leaving = function() { state.flush(); };
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') leaving();
    });
    window.addEventListener('pagehide', leaving);
    try { FS.mkdirTree(dir); } catch (e) {}
    try {
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.warn('karanlik: no IndexedDB (' + e + '); progress lasts as long as the page');
        Module._karanlik_store_ready(0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn('karanlik: reading saves from IndexedDB failed: ' + err);
        Module._karanlik_store_ready(err ? 0 : 1);
    });
});
// clang-format on

// JavaScript, which the C++ style would break:

// clang-format off
EM_JS(void, FlushIfChangedJs, (), {
    var s = Module.karanlikStore;
    if (s && s.changed) s.flush();
});
// clang-format on

// JavaScript, which the C++ style would break:

// clang-format off
EM_JS(void, FlushJs, (), {
    if (Module.karanlikStore) Module.karanlikStore.flush();
});
// clang-format on

}  // namespace

void MountStore(const char* dir, void (*ready)(bool)) {
    g_ready = ready;
    MountJs(dir);
}

void FlushStoreIfChanged() { FlushIfChangedJs(); }
void FlushStore() { FlushJs(); }

}  // namespace render::web

extern "C" EMSCRIPTEN_KEEPALIVE void karanlik_store_ready(int loaded) {
    if (auto ready = render::web::g_ready) {
        render::web::g_ready = nullptr;
        ready(loaded != 0);
    }
}
