/*
 * Keeps a CPageList together with a current page number and a cached copy of that page's record,
 * for the screens to use. Each edit calls the list, then ReadCurrent, then emits signals. The
 * listener set in the constructor makes every list change call Save. Save writes the formatted
 * text into the settings and reports a failure once until a save succeeds. Recognition results
 * come back queued from the shared recogniser and are matched to pages by host path. SaveAtExit
 * detaches the listener before its final write.
 */
#include "pages/page_session.h"

#include "ocr/text_recogniser.h"
#include "platform/device_file_system.h"
#include "platform/registry_hive.h"
#include "settings/general_settings.h"

namespace vellumo {

PageSession::PageSession(CPageList* pages, CGeneralSettings* settings, QObject* parent)
    : QObject(parent), m_pPages(pages), m_pSettings(settings)
{
    // From here on every change to the pages is saved at once: a killed process
    // loses nothing.
    m_pPages->SetChangeListener([this] { Save(); });
    // With m_nCurrent still 0, a list that already holds pages starts on page 1, and no signal is
    // emitted.
    ReadCurrent();
}

// The listener captures this, so clearing it keeps the list from calling into a destroyed session.
PageSession::~PageSession() { m_pPages->SetChangeListener(nullptr); }

PageRecord PageSession::Page(int n) const
{
    PageRecord rec;
    m_pPages->GetPage(n, rec);
    return rec;
}

void PageSession::ReadCurrent()
{
    // Clamps the number into range: current 5 with 3 pages becomes 3, 0 with pages becomes 1, and
    // without pages it stays 0 with an empty record.
    if (m_nCurrent > Count())
        m_nCurrent = Count();
    if (m_nCurrent < 1 && Count() > 0)
        m_nCurrent = 1;
    m_current = m_nCurrent >= 1 ? Page(m_nCurrent) : PageRecord{};
}

int PageSession::NumberOf(BitmapHandle page) const
{
    // Walks the pages from 1; 0 means the bitmap is in no page, which callers treat as failure.
    for (int n = 1; n <= Count(); ++n) {
        if (Page(n).hBitmap == page)
            return n;
    }
    return 0;
}

void PageSession::Restore(const QList<PageRecord>& pages)
{
    if (pages.isEmpty())
        return;
    // Taken before appending: with 4 pages and 2 restored, PageAdded(5) and PageAdded(6) follow.
    const int first = Count() + 1;
    m_pPages->AppendRestoredPages(pages);
    for (int n = first; n <= Count(); ++n)
        emit PageAdded(n);
    // CurrentChanged is emitted only when the restore gives the session its first current page.
    const bool hadCurrent = m_nCurrent >= 1;
    ReadCurrent();
    if (!hadCurrent)
        emit CurrentChanged(m_nCurrent);
}

int PageSession::Append(const PageRecord& page)
{
    const int n = m_pPages->AddPage(page);
    m_nCurrent = n;
    ReadCurrent();
    emit PageAdded(n);
    emit CurrentChanged(n);
    return n;
}

bool PageSession::GoTo(int n)
{
    if (n < 1 || n > Count())
        return false;
    m_nCurrent = n;
    ReadCurrent();
    emit CurrentChanged(n);
    return true;
}

bool PageSession::DeleteCurrent()
{
    const int gone = m_nCurrent;
    if (gone < 1 || !m_pPages->DeletePage(m_current.hBitmap))
        return false;
    // Page 1 becomes current, not a neighbour of the deleted page; PageRemoved precedes
    // CurrentChanged.
    m_nCurrent = Count() > 0 ? 1 : 0;
    ReadCurrent();
    emit PageRemoved(gone);
    emit CurrentChanged(m_nCurrent);
    return true;
}

bool PageSession::SetCurrentNote(const QString& note)
{
    if (m_nCurrent < 1 || !m_pPages->SetPageNote(m_current.hBitmap, note))
        return false;
    ReadCurrent();
    emit PageChanged(m_nCurrent);
    return true;
}

bool PageSession::TurnCurrent(int quarterTurnsRight)
{
    if (m_nCurrent < 1 || !m_pPages->TurnPage(m_current.hBitmap, quarterTurnsRight))
        return false;
    ReadCurrent();
    emit PageChanged(m_nCurrent);
    return true;
}

bool PageSession::MoveCurrent(int places)
{
    const int from = m_nCurrent;
    if (from < 1 || !m_pPages->MovePage(m_current.hBitmap, places))
        return false;
    // MovePage succeeded, so the target is in range: page 3 moved by -1 becomes page 2.
    m_nCurrent = from + places;
    ReadCurrent();
    emit PageMoved(from, m_nCurrent);
    emit CurrentChanged(m_nCurrent);
    return true;
}

bool PageSession::Straighten(BitmapHandle page, BitmapHandle straight, const QString& straightPath)
{
    // Any page may be straightened; ReadCurrent still runs in case it is the current one.
    const int n = NumberOf(page);
    if (n < 1 || !m_pPages->StraightenPage(page, straight, straightPath))
        return false;
    ReadCurrent();
    emit PageChanged(n);
    emit Straightened(n);
    return true;
}

bool PageSession::UndoStraighten(BitmapHandle page, BitmapHandle original)
{
    const int n = NumberOf(page);
    if (n < 1 || !m_pPages->UndoStraighten(page, original))
        return false;
    ReadCurrent();
    emit PageChanged(n);
    emit Straightened(n);
    return true;
}

void PageSession::Recognise(const QString& photo, int quarterTurns, const QString& language)
{
    CTextRecogniser* recogniser = GetTextRecogniser();
    if (!m_bHearsRecogniser) {
        // Connected once; queued, so OnRecognised runs on the session's thread.
        connect(recogniser, &CTextRecogniser::Recognised, this, &PageSession::OnRecognised, Qt::QueuedConnection);
        m_bHearsRecogniser = true;
    }
    recogniser->Queue(Device().HostPath(photo), language, quarterTurns);
}

void PageSession::OnRecognised(const QString& hostPhotoPath)
{
    for (int n = 1; n <= Count(); ++n) {
        // First page whose photo matches; a result whose photo no page holds any more emits
        // nothing.
        if (Device().HostPath(Page(n).strPath) == hostPhotoPath) {
            emit RecognitionDone(n);
            return;
        }
    }
}

void PageSession::Clear(bool deleteFiles)
{
    const int count = Count();
    m_pPages->ClearPages(deleteFiles);
    m_nCurrent = 0;
    ReadCurrent();
    // Numbers go from highest to lowest, so each removal leaves the lower numbers unchanged.
    for (int n = count; n >= 1; --n)
        emit PageRemoved(n);
    if (count > 0)
        emit CurrentChanged(0);
}

QString PageSession::SavedText() const { return Count() < 1 ? QString() : m_pPages->FormatPageList(); }

void PageSession::Save()
{
    if (!m_pSettings)
        return;
    m_pSettings->m_strScanPages = SavedText();
    if (m_pSettings->SaveScanPages()) {
        // Success re-arms the report, so a later failure is told again.
        m_bSaveFailureTold = false;
        return;
    }
    if (m_bSaveFailureTold)
        return;
    m_bSaveFailureTold = true;
    emit SaveFailed(CurrentRegistry() ? CurrentRegistry()->LastError() : QString());
}

bool PageSession::SaveAtExit(QStringList* photos)
{
    // No change-triggered save runs after this final write.
    m_pPages->SetChangeListener(nullptr);
    m_pSettings->m_strScanPages = SavedText();
    m_pSettings->m_bModified = true;
    // With pages left unsaved, their photos are listed so they can still be found.
    if (m_pSettings->Save() || Count() < 1)
        return true;
    for (int n = 1; n <= Count(); ++n)
        *photos << Device().ShownPath(Page(n).strPath);
    return false;
}

} // namespace vellumo
