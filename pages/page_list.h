#pragma once

#include "pages/page_record.h"

#include <QList>
#include <functional>
#include <vector>

namespace vellumo {

// A page as the saved text names it.
struct SavedPage {
    QString path;
    QString note;
    int turns = 0;
    QString originalPath = {};

    PageRecord Record(BitmapHandle bitmap) const { return {bitmap, path, note, turns, originalPath}; }

    friend bool operator==(const SavedPage&, const SavedPage&) = default;
};

// The ordered pages of the scan; page numbers count from 1. The list owns the
// page bitmaps; JPEG files go only with DeletePage and ClearPages(true).
class CPageList {
public:
    CPageList() = default;
    ~CPageList();
    CPageList(const CPageList&) = delete;
    CPageList& operator=(const CPageList&) = delete;

    int GetCount() const { return int(m_pages.size()); }
    bool GetPage(int n, PageRecord& rec) const;
    int AddPage(const PageRecord& rec);
    int AddPage(BitmapHandle hBitmap, const QString& path, const QString& note);
    // Restored pages after the last one, in their order, without searching:
    // each has a bitmap of its own, so none can already be in the list.
    void AppendRestoredPages(const QList<PageRecord>& pages);
    bool SetPageNote(BitmapHandle hBitmap, const QString& note);
    // Turns the page a quarter to the right (1) or to the left (-1); the bitmap
    // is seen turned at once.
    bool TurnPage(BitmapHandle hBitmap, int quarterTurnsRight);
    // Moves the page one place earlier (-1) or later (1); false at either end.
    bool MovePage(BitmapHandle hBitmap, int places);
    // The page shows its straightened photo (`straightPath`, bitmap `hStraight`)
    // from now on and keeps the photo as taken for an undo; a straightened photo
    // it had before goes, file and bitmap.
    bool StraightenPage(BitmapHandle hBitmap, BitmapHandle hStraight, const QString& straightPath);
    // The page shows its photo as taken again (bitmap `hOriginal`); the
    // straightened photo goes, file and bitmap.
    bool UndoStraighten(BitmapHandle hBitmap, BitmapHandle hOriginal);
    bool DeletePage(BitmapHandle hBitmap);
    void ClearPages(bool deleteFiles);

    // The saved text: path, ":", note, "&~%" per page. Characters that the reader
    // takes as separators are escaped, so every note comes back as typed; a
    // turned page's turns follow its note, and a straightened page's original
    // photo its path, each behind an escape of their own.
    QString FormatPageList() const;
    static QList<SavedPage> ParsePageList(const QString& text);

    // Called after every change to the pages, so they can be saved at once.
    void SetChangeListener(std::function<void()> listener) { m_onChange = std::move(listener); }

    // Removes a photo file of a page (device path), with any text read from it.
    static void RemovePhoto(const QString& path);

private:
    void NotifyChanged() const;
    // The index of the page with this bitmap, -1 when there is none.
    int Find(BitmapHandle hBitmap) const;
    // Finds the page, lets `change` alter its record, stores it and tells the
    // listener; false when there is no such page or `change` refuses.
    bool UpdatePage(BitmapHandle hBitmap, const std::function<bool(PageRecord&)>& change);
    // The page's bitmap becomes `hNew`, turned as the page is; the old one goes.
    static void ChangeBitmap(PageRecord& rec, BitmapHandle hNew);
    std::vector<PageRecord> m_pages;
    std::function<void()> m_onChange;
};

CPageList* GetPageList();
void ReleasePageList();

} // namespace vellumo
