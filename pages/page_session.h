#pragma once

#include "pages/page_list.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vellumo {

class CGeneralSettings;

// The scanned pages as every screen sees them: the ordered pages, the current
// one, what the page tools may do, and saving after every change. No widgets:
// it reports by signals, and the screens paint from it and turn input into
// calls on it. Page numbers count from 1; 0 is "no page".
class PageSession : public QObject {
    Q_OBJECT
public:
    // Works on `pages` and saves them into `settings`' saved page list after
    // every change; it owns neither.
    PageSession(CPageList* pages, CGeneralSettings* settings, QObject* parent = nullptr);
    ~PageSession() override;
    PageSession(const PageSession&) = delete;
    PageSession& operator=(const PageSession&) = delete;

    CPageList* Pages() const { return m_pPages; }
    int Count() const { return m_pPages->GetCount(); }
    int Current() const { return m_nCurrent; }
    // The current page as last read from the list; empty without pages.
    const PageRecord& CurrentPage() const { return m_current; }
    PageRecord Page(int n) const;

    // What the page tools may do now.
    bool CanPrev() const { return m_nCurrent > 1; }
    bool CanNext() const { return m_nCurrent >= 1 && m_nCurrent < Count(); }
    // The note, delete and Make PDF tools work on any page there is.
    bool HasPages() const { return Count() > 0; }
    bool HasNote() const { return !m_current.strNote.isEmpty(); }

    // Pages read back from the saved list, after those there are; the first
    // page becomes current when there was none.
    void Restore(const QList<PageRecord>& pages);
    // A new page after the last one; it becomes current. Its number.
    int Append(const PageRecord& page);
    // The current page becomes page n; false when there is no such page.
    bool GoTo(int n);
    // The current page goes, photos and all; page 1 becomes current.
    bool DeleteCurrent();
    // The current page's note, as confirmed in the note editor.
    bool SetCurrentNote(const QString& note);
    // The current page turned a quarter to the right (1) or left (-1).
    bool TurnCurrent(int quarterTurnsRight);
    // The current page moved one place earlier (-1) or later (1), staying current.
    bool MoveCurrent(int places);
    // A page (known by its bitmap) shows its straightened photo from now on,
    // or its photo as taken again.
    bool Straighten(BitmapHandle page, BitmapHandle straight, const QString& straightPath);
    bool UndoStraighten(BitmapHandle page, BitmapHandle original);
    // Every page goes; with `deleteFiles` their photos too (Make PDF removed them).
    void Clear(bool deleteFiles);
    // A page's photo (device path) is read for its text in the background,
    // as the page shows it; RecognitionDone follows.
    void Recognise(const QString& photo, int quarterTurns, const QString& language);

    // The saved text of the pages; empty without pages.
    QString SavedText() const;
    // Writes the whole general record at exit. False when it could not be
    // written; `photos` then names, as the desktop shows them, the photos that
    // hold the pages.
    bool SaveAtExit(QStringList* photos);

signals:
    void PageAdded(int n);
    void PageChanged(int n);
    void PageRemoved(int n);
    void PageMoved(int from, int to);
    void CurrentChanged(int n);
    // Page n shows its straightened photo now, or its photo as taken again.
    void Straightened(int n);
    // The background reading of page n's text has ended.
    void RecognitionDone(int n);
    // The pages could not be saved after a change; told once until a save
    // succeeds again. The reason in the system's words.
    void SaveFailed(const QString& reason);

private:
    // Reads the current page afresh from the list.
    void ReadCurrent();
    int NumberOf(BitmapHandle page) const;
    void OnRecognised(const QString& hostPhotoPath);
    void Save();

    CPageList* m_pPages;
    CGeneralSettings* m_pSettings;
    int m_nCurrent = 0;
    PageRecord m_current;
    bool m_bSaveFailureTold = false;
    bool m_bHearsRecogniser = false;
};

} // namespace vellumo
