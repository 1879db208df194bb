#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vellumo {

// The handset's first storage card. The device shows it as "\<name>" next to
// "\My Documents", so its Vellumo folder is "\<name>\Vellumo".
struct StorageCard {
    QString name;      // its folder name: the first level of its device paths
    QString hostPath;  // where its files are on this host
};

// --card DIR: that folder is the card from now on (present while it is a folder).
// An empty text goes back to the default: the first volume mounted for this user.
void SetStorageCardFolder(const QString& hostDir);
// No card at all, whatever is mounted.
void DisableStorageCard();

// Searched afresh on every call, as a card can come and go while the program runs:
// the --card folder, else the first writable volume mounted directly under
// /media/<user>/ or /run/media/<user>/.
std::optional<StorageCard> FindFirstStorageCard();

// The first of `mountPoints` that sits directly in one of `bases`: the bases in
// their order, the volumes of one base by name.
std::optional<StorageCard> FirstCardAmong(const QStringList& mountPoints, const QStringList& bases);

} // namespace vellumo
