#pragma once

#include <QByteArray>
#include <QString>

namespace vellumo {

// A file written beside its target under a hidden temporary name and put in
// the target's place only once it is whole on the disk, so an earlier file is
// never lost to a half-written one. While it is written the temporary is
// locked; one left unlocked was left by a process that died.
class ReplacingFile {
public:
    explicit ReplacingFile(const QString& targetHostPath);
    // An unfinished temporary goes with the object.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates and locks the temporary in the target's folder.
    bool Open();
    int Fd() const { return m_nFd; }
    // Every byte or a failure; interrupted writes go on.
    bool WriteAll(const char* data, qsizetype size);
    // Flushed to the disk; the file stays open, so it can still be checked.
    bool Sync();
    // Closed, renamed over the target and the folder synced.
    bool Replace();
    // The system error of the first failure, 0 without one.
    int Error() const { return m_nError; }

    // The whole content at once; false with the system error when it is not kept.
    static bool Write(const QString& targetHostPath, const QByteArray& bytes, int* error);
    // Temporaries of this kind in the folder that nothing holds any more.
    static void RemoveStale(const QString& hostFolder);

private:
    bool Fail(int error);

    QString m_strTarget;
    QString m_strTempPath;
    int m_nFd = -1;
    int m_nError = 0;
};

// A folder's entries flushed to the disk, so a file renamed or linked into it
// stays there; false with the system error.
bool SyncFolder(const QString& hostFolder, int* error);

} // namespace vellumo
