// The main screen's layout, drawing, zoom and scrolling.
#include "app/main_scan_dlg.h"

#include "app/main_screen_layout.h"
#include "app/zoom_view.h"
#include "pages/page_session.h"
#include "res/resource_ids.h"
#include "res/skin_resources.h"
#include "ui/skin_colors.h"
#include "ui/skin_drawing.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace vellumo {

namespace {

// Step of one line click, in photo pixels, because the scroll origins count photo pixels and not
// view pixels.
constexpr int kLineStep = 10;

} // namespace

// Pairs a pointer to a member bitmap with its skin element, so that loading and releasing both
// walk one table.
struct CMainScanDlg::SkinMember {
    SkinBitmap CMainScanDlg::*member;
    SkinElement element;
};

// Every skin bitmap the main screen holds; the blue left cap is not among them,
// the big buttons' left caps being the camera and PDF images.
const CMainScanDlg::SkinMember CMainScanDlg::kSkinMembers[] = {
    {&CMainScanDlg::m_bmpBarLeft, SkinElement::BarLeft},
    {&CMainScanDlg::m_bmpBarMiddle, SkinElement::BarMiddle},
    {&CMainScanDlg::m_bmpBarRight, SkinElement::BarRight},
    {&CMainScanDlg::m_bmpBlueMiddle, SkinElement::BlueMiddle},
    {&CMainScanDlg::m_bmpBlueRight, SkinElement::BlueRight},
    {&CMainScanDlg::m_bmpZoomIn, SkinElement::ZoomIn},
    {&CMainScanDlg::m_bmpZoomInDown, SkinElement::ZoomInDown},
    {&CMainScanDlg::m_bmpZoomInOff, SkinElement::ZoomInOff},
    {&CMainScanDlg::m_bmpZoomOut, SkinElement::ZoomOut},
    {&CMainScanDlg::m_bmpZoomOutDown, SkinElement::ZoomOutDown},
    {&CMainScanDlg::m_bmpZoomOutOff, SkinElement::ZoomOutOff},
    {&CMainScanDlg::m_bmpNote, SkinElement::Note},
    {&CMainScanDlg::m_bmpNoteDown, SkinElement::NoteDown},
    {&CMainScanDlg::m_bmpNoteOff, SkinElement::NoteOff},
    {&CMainScanDlg::m_bmpNoteSet, SkinElement::NoteSet},
    {&CMainScanDlg::m_bmpNoteSetDown, SkinElement::NoteSetDown},
    {&CMainScanDlg::m_bmpDelete, SkinElement::Delete},
    {&CMainScanDlg::m_bmpDeleteDown, SkinElement::DeleteDown},
    {&CMainScanDlg::m_bmpDeleteOff, SkinElement::DeleteOff},
    {&CMainScanDlg::m_bmpPrev, SkinElement::Prev},
    {&CMainScanDlg::m_bmpPrevDown, SkinElement::PrevDown},
    {&CMainScanDlg::m_bmpPrevOff, SkinElement::PrevOff},
    {&CMainScanDlg::m_bmpNext, SkinElement::Next},
    {&CMainScanDlg::m_bmpNextDown, SkinElement::NextDown},
    {&CMainScanDlg::m_bmpNextOff, SkinElement::NextOff},
    {&CMainScanDlg::m_bmpScan, SkinElement::Scan},
    {&CMainScanDlg::m_bmpScanDown, SkinElement::ScanDown},
    {&CMainScanDlg::m_bmpMakePDF, SkinElement::MakePDF},
    {&CMainScanDlg::m_bmpMakePDFDown, SkinElement::MakePDFDown},
    {&CMainScanDlg::m_bmpMakePDFOff, SkinElement::MakePDFOff},
};

namespace {

// Disabled takes precedence over pressed: a disabled button always shows its off image.
const SkinBitmap& Pick(bool enabled, bool pressed, const SkinBitmap& normal, const SkinBitmap& down,
                       const SkinBitmap& off)
{
    if (!enabled)
        return off;
    return pressed ? down : normal;
}

} // namespace

void CMainScanDlg::CreateScrollBars()
{
    // Both bars start hidden. Only ApplyZoom shows them, and only when the photo overflows the
    // view.
    m_wndHScroll = new QScrollBar(Qt::Horizontal, this);
    m_wndVScroll = new QScrollBar(Qt::Vertical, this);
    SetDlgItemId(m_wndHScroll, IDC_HSCROLL);
    SetDlgItemId(m_wndVScroll, IDC_VSCROLL);
    ConnectScrollRequests(m_wndHScroll, this, [this](int request, int position) { OnHScroll(request, position); });
    ConnectScrollRequests(m_wndVScroll, this, [this](int request, int position) { OnVScroll(request, position); });
    m_wndHScroll->hide();
    m_wndVScroll->hide();
    // The bar extent serves as the height of the horizontal bar and the width of the vertical one.
    m_nHScrollHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_wndHScroll);
}

void CMainScanDlg::LoadSkinBitmaps()
{
    // The bitmap size follows m_sizeClass, so the layout must set the size class before this is
    // called.
    const int side = IconSide(m_sizeClass);
    for (const SkinMember& m : kSkinMembers)
        (this->*m.member).Load(SkinResourceId(side, m.element));
    m_bmpStartPicture.Load(StartPictureResource(m_sizeClass));
}

void CMainScanDlg::ReleaseSkinBitmaps()
{
    for (const SkinMember& m : kSkinMembers)
        (this->*m.member).Release();
    m_bmpStartPicture.Release();
}

void CMainScanDlg::LayoutMainScreen()
{
    // All rectangles are recomputed from the client size. Bitmaps are loaded again each time,
    // since the size class may change with the size.
    const Rect client = ClientRect();
    const MainScreenLayout layout = LayoutMainScreenFor(client.Width(), client.Height());
    m_sizeClass = layout.sizeClass;
    // Icons are square, and all three sizes share the layout's single unit.
    m_nIconWidth = m_nIconHeight = m_nUnit = layout.unit;
    LoadSkinBitmaps();
    m_rcPage = layout.page;
    m_rcStartPicture = layout.startPicture;
    m_rcHint = layout.hint;
    m_rcToolbar = layout.toolbar;
    m_rcZoomOut = layout.zoomOut;
    m_rcZoomIn = layout.zoomIn;
    m_rcPrev = layout.prev;
    m_rcCounter = layout.counter;
    m_rcNext = layout.next;
    m_rcNote = layout.note;
    m_rcDelete = layout.remove;
    m_rcScan = layout.scan;
    m_rcMakePDF = layout.makePdf;
    m_rcScanLabel = layout.scanLabel;
    m_rcMakePDFLabel = layout.makePdfLabel;

    // The old zoom and scroll refer to the old view rectangle, so the view goes back to the fitted
    // page.
    ResetView();
    update();
}

void CMainScanDlg::OnSize(int, int)
{
    // Before initialisation there are no bars or bitmaps to lay out.
    if (IsInitialised())
        LayoutMainScreen();
}

void CMainScanDlg::PlaceScrollBars(const Rect& view)
{
    // The vertical bar sits just right of the view and the horizontal bar just below it. The view
    // rectangle must leave that room, which is why ZoomedViewRect is given the bar extent.
    m_wndVScroll->setGeometry(view.right, view.top, m_nHScrollHeight, view.Height());
    m_wndHScroll->setGeometry(view.left, view.bottom, view.Width(), m_nHScrollHeight);
}

void CMainScanDlg::ResetView()
{
    // Corners shown over a photo belong to the view they were drawn for.
    m_imgCorners = QImage();
    // The zoom buttons follow the view back to step 0 (a resize while zoomed in).
    if (m_hShownBitmap) {
        m_bCanZoomIn = true;
        m_bCanZoomOut = false;
    }
    // With no photo shown, zoom, scroll and bars are left as they were. ShowEmptyScreen resets
    // those itself.
    if (!m_hShownBitmap)
        return;
    m_nZoom = 0;
    m_nScrollX = m_nScrollY = 0;
    // Room for both bars is reserved here. ApplyZoom recomputes the view for the bars actually
    // needed.
    m_rcView = ZoomedViewRect(m_rcPage, m_nHScrollHeight, true, true);
    m_rcPageInner = m_rcView;
    // The photo's size is cached here. All the zoom and scroll arithmetic uses these two values.
    const QSize size = BitmapTable::Instance().Size(m_hShownBitmap);
    m_nImageWidth = size.width();
    m_nImageHeight = size.height();
    PlaceScrollBars(m_rcPageInner);
    m_wndHScroll->hide();
    m_wndVScroll->hide();
}

int CMainScanDlg::SourceExtent(int extent, Qt::Orientation orientation)
{
    // Returns how many photo pixels a view extent covers: at zoom 0 the whole photo, otherwise
    // extent / zoom. For example, 800 view pixels at zoom 4 cover 200 photo pixels. As a side
    // effect it clamps m_nZoom into 0 to 5.
    if (m_nZoom <= 0) {
        m_nZoom = 0;
        return orientation == Qt::Horizontal ? m_nImageWidth : m_nImageHeight;
    }
    if (m_nZoom > 5)
        m_nZoom = 5;
    return extent / m_nZoom;
}

void CMainScanDlg::SetScrollInfo(QScrollBar* bar, ScrollInfo& info, int max, int page)
{
    // The range is 0 to max, with the given page size and position 0.
    info = {0, max, page, 0};
    ShowScrollInfo(bar, info, kLineStep);
}

void CMainScanDlg::ApplyZoom()
{
    // Without a given point, the zoom centres on the middle of the photo.
    ApplyZoom({m_nImageWidth / 2, m_nImageHeight / 2});
}

QPoint CMainScanDlg::ViewCentre()
{
    if (m_nZoom < 1)
        return {m_nImageWidth / 2, m_nImageHeight / 2};
    // The scroll origin plus half the visible photo span. For example, origin 100, zoom 2 and a
    // view 800 wide give 100 + 400 / 2 = 300.
    return {m_nScrollX + SourceExtent(m_rcView.Width(), Qt::Horizontal) / 2,
            m_nScrollY + SourceExtent(m_rcView.Height(), Qt::Vertical) / 2};
}

void CMainScanDlg::ApplyZoom(QPoint centre)
{
    const int srcW = SourceExtent(m_rcView.Width(), Qt::Horizontal);
    const int srcH = SourceExtent(m_rcView.Height(), Qt::Vertical);
    // A bar is needed only where the visible span is smaller than the photo. At zoom 0
    // SourceExtent returns the whole photo, so both bars hide.
    const bool horizontalBar = srcW < m_nImageWidth;
    const bool verticalBar = srcH < m_nImageHeight;
    m_wndHScroll->setVisible(horizontalBar);
    m_wndVScroll->setVisible(verticalBar);
    // The view size changes with the bars, so the spans are computed again below from the new
    // rectangle.
    m_rcView = ZoomedViewRect(m_rcPage, m_nHScrollHeight, horizontalBar, verticalBar);
    PlaceScrollBars(m_rcView);
    if (m_nZoom >= 1) {
        // The page size is the visible part of the photo, and the range is the whole photo.
        SetScrollInfo(m_wndHScroll, m_siHorz, m_nImageWidth, m_rcView.Width() / m_nZoom);
        SetScrollInfo(m_wndVScroll, m_siVert, m_nImageHeight, m_rcView.Height() / m_nZoom);
    }
    // The origins restart at 0, and OnScroll then moves them to the origin that puts centre in the
    // middle of the visible span.
    m_nScrollX = m_nScrollY = 0;
    if (m_nZoom >= 1) {
        // A zoomed view opens on the middle of what was shown, not on the photo's corner.
        const int srcW = SourceExtent(m_rcView.Width(), Qt::Horizontal);
        const int srcH = SourceExtent(m_rcView.Height(), Qt::Vertical);
        OnScroll(m_wndHScroll, m_siHorz, m_nScrollX, SB_THUMBTRACK, CentredOrigin(centre.x(), srcW, m_nImageWidth));
        OnScroll(m_wndVScroll, m_siVert, m_nScrollY, SB_THUMBTRACK, CentredOrigin(centre.y(), srcH, m_nImageHeight));
    }
    // The page is redrawn here because OnScroll redraws only when an origin actually moves.
    RedrawRect(m_rcPage);
}

void CMainScanDlg::PanBy(int dx, int dy)
{
    // dx and dy are in photo pixels. An axis with no move is left untouched, and ClampedOrigin
    // bounds the new origin by the visible span and the photo size.
    const int srcW = SourceExtent(m_rcView.Width(), Qt::Horizontal);
    const int srcH = SourceExtent(m_rcView.Height(), Qt::Vertical);
    if (dx != 0)
        OnScroll(m_wndHScroll, m_siHorz, m_nScrollX, SB_THUMBTRACK, ClampedOrigin(m_nScrollX + dx, srcW, m_nImageWidth));
    if (dy != 0)
        OnScroll(m_wndVScroll, m_siVert, m_nScrollY, SB_THUMBTRACK, ClampedOrigin(m_nScrollY + dy, srcH, m_nImageHeight));
}

void CMainScanDlg::OnHScroll(int code, int thumbPosition)
{
    OnScroll(m_wndHScroll, m_siHorz, m_nScrollX, code, thumbPosition);
}

void CMainScanDlg::OnVScroll(int code, int thumbPosition)
{
    OnScroll(m_wndVScroll, m_siVert, m_nScrollY, code, thumbPosition);
}

void CMainScanDlg::OnScroll(QScrollBar* bar, ScrollInfo& info, int& origin, int code, int thumbPosition)
{
    // The origin is where the view is; the bar's record follows it.
    info.nPos = origin;
    // The bar's record is set from the origin first, because PanBy and ApplyZoom move the origin
    // without the bar. That way NextPosition steps from where the view really is.
    const int next = info.NextPosition(code, thumbPosition, kLineStep);
    info.nPos = next;
    ShowScrollPosition(bar, next);
    // An unchanged position costs no redraw.
    if (next == origin)
        return;
    origin = next;
    RedrawRect(m_rcView);
}

void CMainScanDlg::DrawToolButton(QPainter& painter, const SkinBitmap& bitmap, const Rect& slot)
{
    DrawBitmap(painter, bitmap.Handle(), slot.left, slot.top, slot.Width(), slot.Height());
}

void CMainScanDlg::DrawToolbar(QPainter& painter)
{
    // The zoom buttons follow their own flags, and previous and next follow the session. The note
    // button switches to its set images when the current page has a note.
    DrawSkinButton(painter, m_rcToolbar, m_bmpBarLeft.Handle(), m_bmpBarMiddle.Handle(), m_bmpBarRight.Handle());
    DrawToolButton(painter, Pick(m_bCanZoomOut, m_bDownZoomOut, m_bmpZoomOut, m_bmpZoomOutDown, m_bmpZoomOutOff), m_rcZoomOut);
    DrawToolButton(painter, Pick(m_bCanZoomIn, m_bDownZoomIn, m_bmpZoomIn, m_bmpZoomInDown, m_bmpZoomInOff), m_rcZoomIn);
    DrawToolButton(painter, Pick(CanPrev(), m_bDownPrev, m_bmpPrev, m_bmpPrevDown, m_bmpPrevOff), m_rcPrev);
    DrawToolButton(painter, Pick(CanNext(), m_bDownNext, m_bmpNext, m_bmpNextDown, m_bmpNextOff), m_rcNext);
    if (m_pSession && m_pSession->HasNote())
        DrawToolButton(painter, Pick(HasPages(), m_bDownNote, m_bmpNoteSet, m_bmpNoteSetDown, m_bmpNoteOff), m_rcNote);
    else
        DrawToolButton(painter, Pick(HasPages(), m_bDownNote, m_bmpNote, m_bmpNoteDown, m_bmpNoteOff), m_rcNote);
    DrawToolButton(painter, Pick(HasPages(), m_bDownDelete, m_bmpDelete, m_bmpDeleteDown, m_bmpDeleteOff), m_rcDelete);
}

void CMainScanDlg::DrawBigButton(QPainter& painter, const Rect& rect, ButtonState state, const SkinBitmap& normal,
                                 const SkinBitmap& pressed, const SkinBitmap& disabled)
{
    // The left cap is the button's own image. Only the pressed state switches the middle and right
    // parts to blue.
    switch (state) {
    case ButtonState::Disabled:
        DrawSkinButton(painter, rect, disabled.Handle(), m_bmpBarMiddle.Handle(), m_bmpBarRight.Handle());
        break;
    case ButtonState::Normal:
        DrawSkinButton(painter, rect, normal.Handle(), m_bmpBarMiddle.Handle(), m_bmpBarRight.Handle());
        break;
    case ButtonState::Pressed:
        DrawSkinButton(painter, rect, pressed.Handle(), m_bmpBlueMiddle.Handle(), m_bmpBlueRight.Handle());
        break;
    }
}

void CMainScanDlg::DrawPageCounter(QPainter& painter)
{
    // "10/20" and longer would not fit a small slot in the screen's font: smaller, but whole.
    const QString text = QStringLiteral("%1/%2").arg(m_pSession->Current()).arg(m_pSession->Count());
    painter.save();
    // Two pixels are kept free inside the counter slot.
    painter.setFont(FontFittingWidth(painter.font(), text, m_rcCounter.Width() - 2));
    painter.setPen(SkinTextColor());
    painter.drawText(m_rcCounter.ToQRect(), Qt::AlignHCenter | Qt::AlignTop, text);
    painter.restore();
}

void CMainScanDlg::DrawStartScreen(QPainter& painter)
{
    // A picture smaller than its square (the smallest class) sits in its middle.
    const QSize size = BitmapTable::Instance().Size(m_bmpStartPicture.Handle());
    // The max with 0 keeps a picture larger than its square pinned to the square's corner rather
    // than shifted out.
    const int dx = std::max(0, (m_rcStartPicture.Width() - size.width()) / 2);
    const int dy = std::max(0, (m_rcStartPicture.Height() - size.height()) / 2);
    DrawBitmap(painter, m_bmpStartPicture.Handle(), m_rcStartPicture.left + dx, m_rcStartPicture.top + dy,
               m_rcStartPicture.Width(), m_rcStartPicture.Height());
    painter.setPen(SkinTextColor());
    painter.drawText(m_rcHint.ToQRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Press 'Scan Page' button to start..."));
}

QRect CMainScanDlg::FittedPageRect() const
{
    return FittedPageRect(BitmapTable::Instance().Size(m_hShownBitmap));
}

QRect CMainScanDlg::FittedPageRect(QSize size) const
{
    return FittedRect(m_rcPage, size.width(), size.height()).ToQRect();
}

QImage CMainScanDlg::FittedPixels(BitmapHandle bitmap, QSize size)
{
    // The decode may be far larger than the target (after a zoom, the whole
    // photo): reduced smoothly, once, never by the painter's few samples.
    const QImage pixels = BitmapTable::Instance().Pixels(bitmap, size);
    // Scaling happens only when the decode came back at another size. A null result is passed on
    // as it is.
    return pixels.isNull() || pixels.size() == size ? pixels
                                                    : pixels.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void CMainScanDlg::DrawFittedPage(QPainter& painter)
{
    const QRect target = FittedPageRect();
    if (target.isEmpty())
        return;
    // The reduced image is cached by bitmap handle and target size. ShowCurrentPage clears it when
    // the same handle shows new pixels after a turn.
    if (m_hFittedBitmap != m_hShownBitmap || m_imgFitted.size() != target.size()) {
        m_imgFitted = FittedPixels(m_hShownBitmap, target.size());
        m_hFittedBitmap = m_hShownBitmap;
    }
    if (!m_imgFitted.isNull())
        painter.drawImage(target.topLeft(), m_imgFitted);
}

void CMainScanDlg::DrawZoomedPage(QPainter& painter)
{
    if (!m_hShownBitmap || m_nZoom < 1)
        return;
    const QImage pixels = BitmapTable::Instance().Pixels(m_hShownBitmap);
    if (pixels.isNull())
        return;
    const int srcW = SourceExtent(m_rcView.Width(), Qt::Horizontal);
    const int srcH = SourceExtent(m_rcView.Height(), Qt::Vertical);
    // Both the bitmap's size and the decoded pixels' size are given, so the visible photo
    // rectangle maps onto the decode even when the two differ.
    const ZoomedCopy copy = ZoomedCopyRects(m_rcView, QRectF(m_nScrollX, m_nScrollY, srcW, srcH),
                                            BitmapTable::Instance().Size(m_hShownBitmap), pixels.size());
    if (copy.target.isEmpty())
        return;
    painter.save();
    // The clip keeps a partly visible edge of the page from spilling over the scroll bars.
    painter.setClipRect(m_rcView.ToQRect());
    painter.drawImage(copy.target, pixels, copy.source);
    DrawZoomStep(painter);
    painter.restore();
}

void CMainScanDlg::DrawZoomStep(QPainter& painter)
{
    // How much the page is magnified: each step one more view pixel to a photo pixel.
    const QString text = ZoomStepText(m_nZoom);
    const QFontMetrics metrics = painter.fontMetrics();
    const int pad = metrics.height() / 4;
    // A badge at the view's top right. Its width is the text plus two pads, its right edge is one
    // pad in from the view, and its top is one pad down.
    const QRect box(m_rcView.right - metrics.horizontalAdvance(text) - 3 * pad, m_rcView.top + pad,
                    metrics.horizontalAdvance(text) + 2 * pad, metrics.height() + pad);
    painter.fillRect(box, QColor(0, 0, 0, 160));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

// Zoom 3 gives "300%". The clamp makes zoom 0 read 100% and anything above 5 read 500%.
QString CMainScanDlg::ZoomStepText(int zoom) { return QStringLiteral("%1%").arg(100 * std::clamp(zoom, 1, 5)); }

void CMainScanDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(ClientRect().ToQRect(), SkinBackgroundColor());
    painter.fillRect(m_rcPage.ToQRect(), SkinPageAreaColor());
    // Exactly one page picture is drawn: the start screen with no photo, the corners image when
    // shown at zoom 0, the fitted page, or the zoomed page. Toolbar and buttons then go on top.
    if (!m_hShownBitmap)
        DrawStartScreen(painter);
    else if (m_nZoom == 0 && !m_imgCorners.isNull())
        painter.drawImage(m_rcCorners.topLeft(), m_imgCorners);
    else if (m_nZoom == 0)
        DrawFittedPage(painter);
    else
        DrawZoomedPage(painter);

    DrawToolbar(painter);
    // Scan never looks disabled, because its disabled image is its normal one.
    DrawBigButton(painter, m_rcScan, m_bDownScan ? ButtonState::Pressed : ButtonState::Normal, m_bmpScan,
                  m_bmpScanDown, m_bmpScan);
    const ButtonState makePdf = !HasPages() ? ButtonState::Disabled
                                : m_bDownMakePDF ? ButtonState::Pressed : ButtonState::Normal;
    DrawBigButton(painter, m_rcMakePDF, makePdf, m_bmpMakePDF, m_bmpMakePDFDown, m_bmpMakePDFOff);
    DrawPageCounter(painter);
    DrawSkinButtonCaption(painter, m_rcScanLabel, QStringLiteral("Scan Page"), SkinTextColor());
    // With no pages, the Make PDF label takes the palette's disabled text colour.
    DrawSkinButtonCaption(painter, m_rcMakePDFLabel, QStringLiteral("Make PDF"),
                          HasPages() ? SkinTextColor() : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
}

} // namespace vellumo
