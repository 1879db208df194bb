#include "app/main_scan_dlg.h"

#include "pages/page_list.h"
#include "res/resource_ids.h"

#include <QKeyEvent>

namespace vellumo {

int CMainScanDlg::PageMenuKeyCommand(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_Left)
        return ID_MENU_MOVE_EARLIER;
    if (modifiers == Qt::ControlModifier && event.key() == Qt::Key_Right)
        return ID_MENU_MOVE_LATER;
    if (modifiers == Qt::NoModifier && event.key() == Qt::Key_L)
        return ID_MENU_ROTATE_LEFT;
    if (modifiers == Qt::NoModifier && event.key() == Qt::Key_R)
        return ID_MENU_ROTATE_RIGHT;
    return 0;
}

void CMainScanDlg::OnTurnPage(int quarterTurnsRight)
{
    // As a tap would: an open note editor goes first, keeping nothing.
    CloseNoteEditor();
    if (m_nCurPage < 1 || !m_pPageList->TurnPage(m_hShownBitmap, quarterTurnsRight))
        return;
    LoadCurrentPage();
    m_nZoom = 0;
    ShowCurrentPage();
}

void CMainScanDlg::OnMovePage(int places)
{
    CloseNoteEditor();
    if (m_nCurPage < 1 || !m_pPageList->MovePage(m_hShownBitmap, places))
        return;
    m_nCurPage += places;
    m_bCanPrev = m_nCurPage > 1;
    m_bCanNext = m_nCurPage < m_nPageCount;
    for (const Rect* rect : {&m_rcPrev, &m_rcNext, &m_rcCounter})
        RedrawRect(*rect);
}

} // namespace vellumo
