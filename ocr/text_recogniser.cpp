/*
 * Runs recognition jobs one at a time on a single worker thread, all state guarded by one mutex.
 * Queue adds a job or replaces the waiting one for the same photo. Run takes the front job, marks
 * it current, recognises it with the lock released, stores the result unless cancelled, clears
 * current and emits Recognised. Forget and the destructor cancel through m_bCancelCurrent, which
 * RecognisePhoto polls. The one global instance is made by GetTextRecogniser and freed by
 * ReleaseTextRecogniser.
 */
#include "ocr/text_recogniser.h"

#include "ocr/page_text.h"
#include "ocr/recognise_photo.h"

#include <QLoggingCategory>
#include <QThread>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

// Defined in recognise_photo.cpp.
Q_DECLARE_LOGGING_CATEGORY(lcOcr)

namespace vellumo {

namespace {

std::unique_ptr<CTextRecogniser> g_recogniser;


} // namespace

CTextRecogniser::CTextRecogniser()
{
    // Run starts at once, so every member it uses is initialised before this body runs.
    m_thread.reset(QThread::create([this] { Run(); }));
    m_thread->start();
}

// The queue is emptied and the current job cancelled under the lock; wait joins the worker before
// any member is destroyed.
CTextRecogniser::~CTextRecogniser()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
        m_queue.clear();
        m_bCancelCurrent = true;
    }
    m_wake.notify_all();
    m_thread->wait();
}

void CTextRecogniser::Queue(const QString& hostPhotoPath, const QString& language, int quarterTurns)
{
    // The stored file is read before the lock is taken, so a slow disk does not block the worker.
    PageText stored;
    if (ReadCurrentPageText(hostPhotoPath, language, quarterTurns, &stored))
        return;
    {
        const std::lock_guard lock(m_mutex);
        const Job asked{hostPhotoPath, language, quarterTurns};
        // Read in another turn now, it is read again once that result is stored.
        if (m_current.path == hostPhotoPath && m_current.quarterTurns == quarterTurns && m_current.language == language)
            return;
        // Each photo waits at most once: a later request replaces the job's language and turns but
        // keeps its place in the queue.
        const auto waiting = std::find_if(m_queue.begin(), m_queue.end(), [&](const Job& job) { return job.path == hostPhotoPath; });
        if (waiting != m_queue.end())
            *waiting = asked;
        else
            m_queue.push_back(asked);
    }
    m_wake.notify_one();
}

void CTextRecogniser::Forget(const QString& hostPhotoPath)
{
    // Under the lock the worker cannot be storing this photo's result meanwhile.
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_queue, [&](const Job& job) { return job.path == hostPhotoPath; });
    if (m_current.path == hostPhotoPath)
        m_bCancelCurrent = true;
    RemovePageText(hostPhotoPath);
}

bool CTextRecogniser::IsPending(const QString& hostPhotoPath) const { return PendingCount({hostPhotoPath}) > 0; }

bool CTextRecogniser::IsRecognising(const QString& hostPhotoPath) const
{
    const std::lock_guard lock(m_mutex);
    return m_current.path == hostPhotoPath;
}

int CTextRecogniser::PendingCount(const QStringList& hostPhotoPaths) const
{
    const std::lock_guard lock(m_mutex);
    int count = 0;
    for (const QString& path : hostPhotoPaths) {
        const bool queued = std::any_of(m_queue.begin(), m_queue.end(), [&](const Job& job) { return job.path == path; });
        // A path both queued and current counts once; a path listed twice is counted twice.
        if (queued || path == m_current.path)
            ++count;
    }
    return count;
}

void CTextRecogniser::Run()
{
    // Nice is per thread on Linux: the screen and the PDF writer come first.
    ::setpriority(PRIO_PROCESS, ::gettid(), 19);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || !m_queue.empty(); });
        if (m_bStop)
            return;
        const Job job = m_queue.front();
        m_queue.pop_front();
        // Set under the lock so Queue skips a duplicate request and Forget can find the running
        // photo.
        m_current = job;
        m_bCancelCurrent = false;
        // Released for the long recognition so Queue, Forget and the queries are not held up.
        lock.unlock();
        const PageText text = RecognisePhoto(job.path, job.language, job.quarterTurns, &m_bCancelCurrent);
        lock.lock();
        // Tested under the lock that Forget also holds, so once Forget has returned its photo's
        // result is not written.
        if (!m_bCancelCurrent) {
            QString error;
            if (!WritePageText(job.path, text, &error))
                qCWarning(lcOcr).noquote() << "the text of" << job.path << "could not be stored:" << error;
        }
        m_current = {};
        lock.unlock();
        // Emitted without the lock, so a directly connected slot that calls back, such as
        // IsPending, does not deadlock; it is emitted for failed and cancelled work too.
        emit Recognised(job.path);
        lock.lock();
    }
}

CTextRecogniser* GetTextRecogniser()
{
    if (!g_recogniser)
        g_recogniser = std::make_unique<CTextRecogniser>();
    return g_recogniser.get();
}

void ReleaseTextRecogniser() { g_recogniser.reset(); }

// Uses the global directly, so no worker thread is started just to delete a file.
void ForgetRecognisedText(const QString& hostPhotoPath)
{
    if (g_recogniser)
        g_recogniser->Forget(hostPhotoPath);
    else
        RemovePageText(hostPhotoPath);
}

} // namespace vellumo
