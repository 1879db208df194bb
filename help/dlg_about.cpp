/*
 * Shows the about dialog: a logo, a name-and-version line, a web line and a notice, all drawn by
 * hand rather than as controls. OnInitDialog loads the logo bitmap. Each OnSize recomputes four
 * rectangles from the client width and an icon side chosen by screen-size class. paintEvent then
 * draws into those rectangles, so it relies on OnSize having run first.
 */
#include "help/dlg_about.h"

#include "res/resource_ids.h"
#include "res/skin_resources.h"
#include "ui/screen_size_class.h"
#include "ui/skin_drawing.h"
#include "vellumo_version.h"

#include <QPainter>

namespace vellumo {

// The version comes from kVersion, read as Latin-1, after a fixed prefix.
const QString CDlgAbout::kNameLine = QStringLiteral("Vellumo for Pocket PC V") + QString::fromLatin1(kVersion);
const QString CDlgAbout::kWebLine = QStringLiteral("www.vellumo.example");
const QString CDlgAbout::kNotice = QStringLiteral("Copyright \u00a9 2026\n\nVellumo");

CDlgAbout::CDlgAbout(QWidget* parent) : CDialogBase(IDD_ABOUT, parent)
{
    setWindowTitle(QStringLiteral("About"));
    // Closed with the caption's OK, also where no window manager offers a close button.
    CreateCaptionBar(false);
}

CDlgAbout::~CDlgAbout() = default;

bool CDlgAbout::OnInitDialog()
{
    m_bmpLogo.Load(IDB_LOGO);
    return true;
}

void CDlgAbout::OnSize(int cx, int cy)
{
    const int b = GetLineHeight(this);
    const int u = IconSide(ClassifyScreenSize(cx, cy));
    // f is a third of the icon side and serves as the margin. g is where the name line starts: the
    // logo's top gap 2f, its height 2u and a gap of 2f below it. For u = 30, f = 10, the logo
    // spans y 20 to 80 and g = 100.
    const int f = u / 3;
    const int g = 2 * u + 4 * f;
    // A square of side 2u, one pixel wider when the width is odd.
    m_rcLogo = {cx / 2 - u, 2 * f, cx - cx / 2 + u, 2 * f + 2 * u};
    m_rcName = {f, g, cx - f, g + b};
    m_rcWeb = {f, m_rcName.bottom + b / 2, cx - f, m_rcName.bottom + b / 2 + b};
    // Three line heights cover the notice's years, its empty line and the maker's name.
    m_rcNotice = {f, m_rcWeb.bottom + b / 2, cx - f, m_rcWeb.bottom + b / 2 + 3 * b};
    update();
}

void CDlgAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The rectangles are in client coordinates. Translating to the client origin in window
    // coordinates lets them be drawn as stored.
    painter.translate(ToWindow({}).topLeft());
    DrawFittedBitmap(painter, m_bmpLogo.Handle(), m_rcLogo);
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(m_rcName.ToQRect(), Qt::AlignHCenter | Qt::AlignTop, kNameLine);
    painter.drawText(m_rcWeb.ToQRect(), Qt::AlignHCenter | Qt::AlignTop, kWebLine);
    painter.drawText(m_rcNotice.ToQRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kNotice);
}

} // namespace vellumo
