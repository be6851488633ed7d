#pragma once
// The save store's folder in the browser: IndexedDB behind the in-memory file system, so the
// store survives closing the tab. Only the page build links it.

namespace render::web {

/// Mounts the IndexedDB-backed folder `dir`, loads what earlier visits saved into it, then
/// calls `ready(loaded)` (false when IndexedDB refused: the folder then starts empty and
/// lives as long as the page). Also flushes on the page's visibilitychange and pagehide.
void MountStore(const char* dir, void (*ready)(bool loaded));

/// Writes the folder back to IndexedDB when a file in it (other than the log) changed since
/// the last flush. One write at a time: changes during a write go in the next one.
void FlushStoreIfChanged();

/// Writes the folder back whatever changed (the page is being hidden or left).
void FlushStore();

}  // namespace render::web
