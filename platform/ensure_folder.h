#pragma once

#include <QString>

namespace vellumo {

// Makes sure a device folder exists: true when a folder of that name is there or
// could be created (one level: its parent must exist). A file of that name is no
// folder, so it fails and the caller can fall back to another folder.
bool EnsureFolder(const QString& path);

// Makes sure every level of a device folder written with a leading "\" exists,
// creating the missing ones from the top down; runs of "\" count as one. The
// first character is skipped whatever it is. A folder without levels ("", "\")
// fails, as does the first level that cannot be made.
bool EnsureFolderPath(const QString& folder);

} // namespace vellumo
