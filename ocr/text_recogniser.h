#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

namespace vellumo {

// Recognises the pages' photos in the background, one at a time on a thread
// of its own at the lowest priority, and stores each result beside its photo.
// Recognised tells of each photo whose work has ended, on the receiver's thread.
class CTextRecogniser : public QObject {
    Q_OBJECT
public:
    CTextRecogniser();
    ~CTextRecogniser() override;
    CTextRecogniser(const CTextRecogniser&) = delete;
    CTextRecogniser& operator=(const CTextRecogniser&) = delete;

    // Queues a photo, to be read as its page shows it (turned `quarterTurns`
    // to the right), unless it has such a result in `language` already. A
    // photo that waits is read in the turn asked last.
    void Queue(const QString& hostPhotoPath, const QString& language, int quarterTurns = 0);
    // The photo is going: its work stops and no result of it stays behind.
    void Forget(const QString& hostPhotoPath);
    // Whether the photo is queued or being recognised.
    bool IsPending(const QString& hostPhotoPath) const;
    // Whether the photo is the one being recognised now.
    bool IsRecognising(const QString& hostPhotoPath) const;
    // How many of these photos are queued or being recognised.
    int PendingCount(const QStringList& hostPhotoPaths) const;

signals:
    // The photo is no longer queued nor being recognised: its result is
    // stored, or the work was given up.
    void Recognised(const QString& hostPhotoPath);

private:
    struct Job {
        QString path;
        QString language;
        int quarterTurns = 0;
    };

    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    Job m_current;  // the photo being recognised, if any, and how
    std::atomic_bool m_bCancelCurrent{false};
    bool m_bStop = false;
    std::unique_ptr<QThread> m_thread;
};

// The program's one recogniser, started on first use.
CTextRecogniser* GetTextRecogniser();
void ReleaseTextRecogniser();
// A page's photo is going: its recognition stops and its stored text goes,
// without starting the recogniser when it is not running.
void ForgetRecognisedText(const QString& hostPhotoPath);

} // namespace vellumo
