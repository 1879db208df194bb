/*
 * Shows the camera tip: skinned background, illustration, wrapped tip text, a "Don't show" check
 * box and a drawn Cancel and OK pair. Layout places these from the bottom up, the buttons first,
 * the check box a row above them, the tip above that and the picture in what is left. OnInitDialog
 * sets the tip text, lays out, then loads the settings and ticks the box from m_bOpenCameraTip
 * inverted. A click on the box saves the setting at once. Return gives OK anywhere, Space only
 * while the screen itself has the focus.
 */
#include "pages/dlg_scan_page.h"

#include "res/skin_resources.h"
#include "settings/general_settings.h"
#include "ui/screen_size_class.h"
#include "ui/shell_bars.h"
#include "ui/skin_colors.h"
#include "ui/skin_drawing.h"
#include "ui/skinned_screen.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>

namespace vellumo {

CDlgScanPage::CDlgScanPage(QWidget* parent) : CDialogBase(kTemplate, parent)
{
    setWindowTitle(QStringLiteral("Scan Page"));
    m_checkDontShow = new QCheckBox(QStringLiteral("Don't show this screen again"), this);
    SetDlgItemId(m_checkDontShow, IDC_DONT_SHOW);
    ApplySkinTextColors(m_checkDontShow);
    m_checkDontShow->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
    connect(m_checkDontShow, &QCheckBox::clicked, this, &CDlgScanPage::OnDontShowClicked);
    // The drawn OK button is the screen itself as far as the keyboard goes.
    setFocusPolicy(Qt::StrongFocus);
    m_bmpButtons.SetCaptions(QStringLiteral("Cancel"), QStringLiteral("OK"));
    // The left button is Cancel, the right one OK.
    m_bmpButtons.Attach(this, [this](SkinButtonPair::Action action) {
        OnCommand(action == SkinButtonPair::Action::Left ? IDCANCEL : IDOK);
    });
}

bool CDlgScanPage::OnInitDialog()
{
    raise();
    activateWindow();
    HideShellBars(true);
    // Sized to the screen before Layout, which reads the client rectangle.
    FitDialogToScreen(this);
    // Set before Layout, which measures this text's wrapped height.
    m_strTip = QStringLiteral("Scan the page with your camera on your phone, make sure the entire page shows "
                              "on the screen before you take a photo of it.");
    m_bmpIllustration.Load(IDB_HANDSET_TIP);
    Layout();
    // Loaded after Layout; until now OnDontShowClicked only records the box's state.
    m_pGeneralSettings = GetGeneralSettings();
    m_pGeneralSettings->Load();
    m_bDontShow = !m_pGeneralSettings->m_bOpenCameraTip;
    m_checkDontShow->setChecked(m_bDontShow);
    return true;
}

void CDlgScanPage::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    // The OK button, not the check box, has the focus when the screen opens.
    setFocus(Qt::OtherFocusReason);
}

void CDlgScanPage::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries the keypad modifier; keys with any other modifier go to the base
    // class, which handles Escape.
    if (event->modifiers() == Qt::NoModifier || (enter && event->modifiers() == Qt::KeypadModifier)) {
        // Space counts only while the screen has the focus, so a focused check box toggles
        // instead.
        if (enter || (event->key() == Qt::Key_Space && focusWidget() == this)) {
            OnCommand(IDOK);
            return;
        }
    }
    CDialogBase::keyPressEvent(event);
}

void CDlgScanPage::focusInEvent(QFocusEvent* event)
{
    CDialogBase::focusInEvent(event);
    // The OK button's look depends on whether the screen has the focus, so its area is repainted.
    update(m_bmpButtons.m_rcRight.ToQRect());
}

void CDlgScanPage::focusOutEvent(QFocusEvent* event)
{
    CDialogBase::focusOutEvent(event);
    update(m_bmpButtons.m_rcRight.ToQRect());
}

void CDlgScanPage::OnDestroy()
{
    ReleaseSkinButtonBitmaps(m_bmpButtons.m_bitmaps);
}

QFont CDlgScanPage::TipFont() const
{
    // The screen's font, two pixels taller.
    QFont tip = font();
    // QFontInfo gives the actual pixel size even when the font is set in points.
    tip.setPixelSize(QFontInfo(tip).pixelSize() + 2);
    return tip;
}

void CDlgScanPage::Layout()
{
    const Rect client = ClientRect();
    const int W = client.Width();
    const int H = client.Height();
    const ScreenSizeClass sizeClass = ClassifyScreenSize(W, H);
    // Every margin follows the icon side: with u = 48, e = 16 and f = 24.
    const int u = IconSide(sizeClass);
    m_nIconWidth = m_nIconHeight = u;
    m_bmpButtons.Relayout(W, H, sizeClass);
    const int e = u / 3;
    const int f = u / 2;

    // The check box sits one icon side above the buttons' top.
    const int checkTop = m_bmpButtons.m_rcLeft.top - u;
    m_rcCheck = {f, checkTop, W - f, checkTop + m_checkDontShow->sizeHint().height()};

    // The wrapped height in the font the tip is drawn in, so the whole text fits.
    const QFontMetrics metrics(TipFont());
    // A very tall bound so wrapping is never cut short; the width is kept at least 1 on tiny
    // screens.
    const int tipHeight = metrics.boundingRect(QRect(0, 0, std::max(1, W - 2 * e), 1 << 20),
                                               Qt::AlignLeft | Qt::TextWordWrap, m_strTip).height();
    const int tipBottom = m_rcCheck.top - f;
    m_rcTip = {e, tipBottom - tipHeight, W - e, tipBottom};
    m_rcPicture = {e, e, W - e, m_rcTip.top - e};
    // On a portrait screen with a short tip, the picture is held to the top half: with H = 800 and
    // e = 16, a tip top past 432 becomes 416 and the picture ends at 400.
    if (W < H && m_rcTip.top - 2 * e > H / 2) {
        m_rcPicture.bottom = H / 2;
        m_rcTip.top = H / 2 + e;
    }
    m_checkDontShow->setGeometry(m_rcCheck.ToQRect());
    update();
}

void CDlgScanPage::OnSize(int, int)
{
    // Resizes before OnInitDialog are skipped; the first Layout runs there.
    if (IsInitialised())
        Layout();
}

void CDlgScanPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintSkinBackground(painter, this);
    DrawFittedBitmap(painter, m_bmpIllustration.Handle(), m_rcPicture);
    // Draws the OK button with its focus look when the screen has the focus.
    m_bmpButtons.Paint(painter, focusWidget() == this);
    painter.setFont(TipFont());
    painter.setPen(SkinTextColor());
    painter.drawText(m_rcTip.ToQRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_strTip);
}

void CDlgScanPage::OnDontShowClicked()
{
    m_bDontShow = m_checkDontShow->isChecked();
    // Before OnInitDialog has loaded the settings nothing is saved.
    if (!m_pGeneralSettings)
        return;
    // Saved at once, whatever button ends the screen.
    m_pGeneralSettings->m_bOpenCameraTip = !m_bDontShow;
    m_pGeneralSettings->m_bModified = true;
    m_pGeneralSettings->Save();
}

} // namespace vellumo
