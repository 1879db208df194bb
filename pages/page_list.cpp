/*
 * Keeps the ordered pages, each a bitmap handle, photo path, note, quarter turns and possibly an
 * original photo path, in one global CPageList. Each change finds its page by bitmap handle, keeps
 * the bitmap table's quarter turns in step with the record and then calls the change callback.
 * Removing a page's photo also forgets its recognised text. The list is saved as one string: each
 * page is its escaped path, an optional original marker, ':', its escaped note, an optional turns
 * mark and "&~%". ParsePageList cuts at each of those three characters and undoes the escaping.
 */
#include "pages/page_list.h"

#include "ocr/text_recogniser.h"
#include "platform/device_file_system.h"

#include <algorithm>
#include <memory>

namespace vellumo {

namespace {

std::unique_ptr<CPageList> g_pageList;

// The reader cuts at each of these; a path also ends at its first ':'.
const QString kSeparators = QStringLiteral("&~%");
// As the reader cuts at each character, one page end makes three cuts; the empty pieces between
// have no ':' and are skipped.
const QString kPageEnd = QStringLiteral("&~%");
// Private-use escape: no keyboard types it, so texts without the special
// characters are saved exactly as before.
constexpr char16_t kEscape = u'\xE000';

struct EscapePair {
    char16_t plain;
    char16_t code;
};
// Each special character and the letter that follows the escape in its place; the escape itself is
// escaped so it survives a round trip.
constexpr EscapePair kEscapes[] = {{u'&', u'a'}, {u'~', u't'}, {u'%', u'p'}, {u':', u'c'}, {kEscape, u'e'}};
// After the note: the escape, this letter and the quarter turns, "1" to "3".
constexpr char16_t kTurnsCode = u'r';
// After the path: the escape, this letter and the original photo's path.
constexpr char16_t kOriginalCode = u'o';

// Empty for no turns; two turns become the escape, 'r', '2'.
QString TurnsMark(int turns)
{
    return turns == 0 ? QString() : QString(QChar(kEscape)) + QChar(kTurnsCode) + QChar(u'0' + turns);
}

// A saved note and the turns that may follow it.
void SplitTurns(QString* note, int* turns)
{
    *turns = 0;
    // A turns mark is always the note's last three characters.
    const qsizetype at = note->size() - 3;
    if (at < 0 || (*note)[at] != QChar(kEscape) || (*note)[at + 1] != QChar(kTurnsCode))
        return;
    const int digit = (*note)[at + 2].unicode() - u'0';
    if (digit < 1 || digit > 3)
        return;
    // An escaped escape just before would make this text, not a mark.
    qsizetype escapes = 0;
    // With an odd run of escapes just before, the mark's escape is taken as the second of a pair
    // and the note is left whole.
    for (qsizetype i = at - 1; i >= 0 && (*note)[i] == QChar(kEscape); --i)
        ++escapes;
    if (escapes % 2)
        return;
    *turns = digit;
    // Only the mark goes; the note is still escaped, for the caller to unescape.
    note->chop(3);
}

// A saved path and the original photo's path that may follow it, both still escaped.
QString SplitOriginal(QString* path)
{
    // Escape plus the original letter starts the original path; every other pair is stepped over
    // whole.
    for (qsizetype i = 0; i + 1 < path->size(); ++i) {
        if ((*path)[i] != QChar(kEscape))
            continue;
        if ((*path)[i + 1] == QChar(kOriginalCode)) {
            const QString original = path->mid(i + 2);
            path->truncate(i);
            return original;
        }
        ++i;  // an escape pair is text
    }
    return {};
}

// Each listed character becomes the escape plus its letter: the path "a:b" becomes "a", escape,
// 'c', "b". A ':' is left plain in notes, which follow the first ':', so they may hold colons.
QString Escape(const QString& text, bool escapeColon)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto* hit = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                       [c](const EscapePair& e) { return e.plain == c.unicode(); });
        if (hit != std::end(kEscapes) && (escapeColon || hit->plain != u':')) {
            out += QChar(kEscape);
            out += QChar(hit->code);
        } else {
            out += c;
        }
    }
    return out;
}

QString Unescape(const QString& text)
{
    // Text with no escape is returned unchanged, without building a copy.
    if (!text.contains(QChar(kEscape)))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A final lone escape or an unknown letter stays in the text as it is.
        if (text[i] == QChar(kEscape) && i + 1 < text.size()) {
            const char16_t code = text[i + 1].unicode();
            const auto* hit = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                           [code](const EscapePair& e) { return e.code == code; });
            if (hit != std::end(kEscapes)) {
                out += QChar(hit->plain);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

CPageList::~CPageList()
{
    // Cleared first so ClearPages does not call back into an owner being torn down; photo files
    // are kept.
    m_onChange = nullptr;
    ClearPages(false);
}

void CPageList::NotifyChanged() const
{
    if (m_onChange)
        m_onChange();
}

int CPageList::Find(BitmapHandle hBitmap) const
{
    const auto found = std::find_if(m_pages.begin(), m_pages.end(),
                                    [hBitmap](const PageRecord& rec) { return rec.hBitmap == hBitmap; });
    return found == m_pages.end() ? -1 : int(found - m_pages.begin());
}

bool CPageList::GetPage(int n, PageRecord& rec) const
{
    // Page numbers start at 1.
    if (n < 1 || n > GetCount())
        return false;
    rec = m_pages[size_t(n - 1)];
    return true;
}

int CPageList::AddPage(const PageRecord& rec)
{
    // The turns go to the bitmap table even when the page replaces one with the same handle.
    BitmapTable::Instance().SetQuarterTurns(rec.hBitmap, rec.nTurns);
    const int index = Find(rec.hBitmap);
    // A handle already listed is replaced in place; the return is the page count, not the page's
    // number.
    if (index < 0)
        m_pages.push_back(rec);
    else
        m_pages[size_t(index)] = rec;
    NotifyChanged();
    return GetCount();
}

int CPageList::AddPage(BitmapHandle hBitmap, const QString& path, const QString& note)
{
    return AddPage(PageRecord{hBitmap, path, note});
}

void CPageList::AppendRestoredPages(const QList<PageRecord>& pages)
{
    // Appended as given, without checking for handles already in the list; no callback for an
    // empty list.
    for (const PageRecord& rec : pages)
        BitmapTable::Instance().SetQuarterTurns(rec.hBitmap, rec.nTurns);
    m_pages.insert(m_pages.end(), pages.begin(), pages.end());
    if (!pages.isEmpty())
        NotifyChanged();
}

bool CPageList::UpdatePage(BitmapHandle hBitmap, const std::function<bool(PageRecord&)>& change)
{
    const int index = Find(hBitmap);
    if (index < 0)
        return false;
    // Works on a copy, so a change that returns false leaves the record unchanged, though side
    // effects inside the change stay.
    PageRecord rec = m_pages[size_t(index)];
    if (!change(rec))
        return false;
    m_pages[size_t(index)] = rec;
    NotifyChanged();
    return true;
}

bool CPageList::SetPageNote(BitmapHandle hBitmap, const QString& note)
{
    return UpdatePage(hBitmap, [&note](PageRecord& rec) {
        rec.strNote = note;
        return true;
    });
}

bool CPageList::TurnPage(BitmapHandle hBitmap, int quarterTurnsRight)
{
    return UpdatePage(hBitmap, [quarterTurnsRight](PageRecord& rec) {
        // Kept in 0 to 3 for turns either way: 1 turn less 2 is -1, and (-1 % 4 + 4) % 4 is 3.
        rec.nTurns = ((rec.nTurns + quarterTurnsRight) % 4 + 4) % 4;
        BitmapTable::Instance().SetQuarterTurns(rec.hBitmap, rec.nTurns);
        return true;
    });
}

bool CPageList::MovePage(BitmapHandle hBitmap, int places)
{
    const int index = Find(hBitmap);
    // places may be negative; only the two pages are swapped, so from 0 by 2 the pages at 0 and 2
    // trade places and the one between stays.
    const int target = index + places;
    if (index < 0 || target < 0 || target >= GetCount())
        return false;
    std::swap(m_pages[size_t(index)], m_pages[size_t(target)]);
    NotifyChanged();
    return true;
}

void CPageList::ChangeBitmap(PageRecord& rec, BitmapHandle hNew)
{
    // The old bitmap is deleted; the new one gets the record's turns.
    BitmapTable::Instance().Delete(rec.hBitmap);
    rec.hBitmap = hNew;
    BitmapTable::Instance().SetQuarterTurns(hNew, rec.nTurns);
}

void CPageList::RemovePhoto(const QString& path)
{
    if (path.isEmpty())
        return;
    // The stored text sits beside the host file, so it is found by the host path.
    ForgetRecognisedText(Device().HostPath(path));
    Device().DeleteFile(path);
}

bool CPageList::StraightenPage(BitmapHandle hBitmap, BitmapHandle hStraight, const QString& straightPath)
{
    return UpdatePage(hBitmap, [&](PageRecord& rec) {
        // The first straighten keeps the photographed path as the original; a later one deletes
        // the previous straightened photo and keeps the original.
        if (rec.strOriginalPath.isEmpty())
            rec.strOriginalPath = rec.strPath;
        else
            RemovePhoto(rec.strPath);
        rec.strPath = straightPath;
        ChangeBitmap(rec, hStraight);
        return true;
    });
}

bool CPageList::UndoStraighten(BitmapHandle hBitmap, BitmapHandle hOriginal)
{
    return UpdatePage(hBitmap, [&](PageRecord& rec) {
        // A page never straightened has nothing to undo and stays as it is.
        if (rec.strOriginalPath.isEmpty())
            return false;
        RemovePhoto(rec.strPath);
        rec.strPath = rec.strOriginalPath;
        rec.strOriginalPath.clear();
        ChangeBitmap(rec, hOriginal);
        return true;
    });
}

bool CPageList::DeletePage(BitmapHandle hBitmap)
{
    const int index = Find(hBitmap);
    if (index < 0)
        return false;
    // Copied before erasing; its bitmap and both its photos go.
    const PageRecord rec = m_pages[size_t(index)];
    BitmapTable::Instance().Delete(rec.hBitmap);
    RemovePhoto(rec.strPath);
    RemovePhoto(rec.strOriginalPath);
    m_pages.erase(m_pages.begin() + index);
    NotifyChanged();
    return true;
}

void CPageList::ClearPages(bool deleteFiles)
{
    // An empty list does nothing, not even the change callback.
    if (m_pages.empty())
        return;
    for (const PageRecord& rec : m_pages) {
        BitmapTable::Instance().Delete(rec.hBitmap);
        if (deleteFiles) {
            RemovePhoto(rec.strPath);
            RemovePhoto(rec.strOriginalPath);
        }
    }
    m_pages.clear();
    NotifyChanged();
}

QString CPageList::FormatPageList() const
{
    QString text;
    for (const PageRecord& rec : m_pages) {
        // The original marker follows the path, before the ':'.
        const QString original = rec.strOriginalPath.isEmpty()
                                     ? QString()
                                     : QString(QChar(kEscape)) + QChar(kOriginalCode) + Escape(rec.strOriginalPath, true);
        // Colons are escaped in paths only, since the first plain ':' ends the path.
        text += Escape(rec.strPath, true) + original + u':' + Escape(rec.strNote, false) + TurnsMark(rec.nTurns)
                + kPageEnd;
    }
    return text;
}

QList<SavedPage> CPageList::ParsePageList(const QString& text)
{
    QList<SavedPage> pages;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        // Escaping keeps these three characters out of paths and notes, so each of them here is a
        // cut.
        while (end < text.size() && !kSeparators.contains(text[end]))
            ++end;
        const QStringView piece = QStringView(text).mid(start, end - start);
        const qsizetype colon = piece.indexOf(u':');
        if (colon >= 0) {
            QString note = piece.mid(colon + 1).toString();
            int turns = 0;
            // The turns and original markers are split off before unescaping, so escaped text
            // cannot pass for a marker.
            SplitTurns(&note, &turns);
            QString path = piece.left(colon).toString();
            const QString original = SplitOriginal(&path);
            pages.push_back({Unescape(path), Unescape(note), turns, Unescape(original)});
        }
        // Steps over the separator character.
        start = end + 1;
    }
    return pages;
}

CPageList* GetPageList()
{
    if (!g_pageList)
        g_pageList = std::make_unique<CPageList>();
    return g_pageList.get();
}

void ReleasePageList() { g_pageList.reset(); }

} // namespace vellumo
