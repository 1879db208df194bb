#include "help/dlg_help_details.h"

#include "help/help_topics.h"
#include "res/resource_ids.h"
#include "ui/skin_drawing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace vellumo {

namespace {

// The height of "Return Home Page" in the dialog template, in dialog units.
constexpr int kLinkHeight = 10;
constexpr int kBodyFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kUnbounded = 1 << 20;

} // namespace

CDlgHelpDetails::CDlgHelpDetails(int topic, QWidget* parent) : CHelpScreen(IDD_HELP_DETAILS, parent), m_nTopic(topic)
{
    setWindowTitle(QStringLiteral("Vellumo"));
    // The whole client area is painted; nothing to erase first.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const HelpTopicText text = HelpTopic(topic);
    m_strTitle = text.title;
    m_nExtraLines = text.extraLines;
    m_strBody = text.paragraphs.join(QStringLiteral("\r\n\r\n"));
    m_lnkHome.Create(QStringLiteral("Return Home Page"), IDC_HELP_HOME, this);
    m_lnkHome.resize(m_lnkHome.width(), TemplateHeight(kLinkHeight));
}

CDlgHelpDetails::~CDlgHelpDetails() = default;

QString CDlgHelpDetails::DisplayBody() const
{
    // Qt breaks lines at LF; a CR would show as a glyph.
    QString body = m_strBody;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return body;
}

void CDlgHelpDetails::OnCommand(int id)
{
    CHelpScreen::OnCommand(id == IDC_HELP_HOME ? int(IDOK) : id);
}

void CDlgHelpDetails::keyPressEvent(QKeyEvent* event)
{
    const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (back && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OnCommand(IDOK);
        return;
    }
    CHelpScreen::keyPressEvent(event);
}

int CDlgHelpDetails::LayoutContent(int cx)
{
    const int b = GetLineHeight(this);
    const int c = b / 2;
    m_rcTitle = {c, c, cx - c, c + 2 * b};
    // An estimate of the wrapped body: its width as one line over the usable width.
    const int tw = QFontMetrics(font()).horizontalAdvance(m_strBody);
    const int n = cx - b > 0 ? tw / (cx - b) : 0;
    int height = b * (n + m_nExtraLines + 2);
    // Where the estimate falls short the wrapped text would run under the link:
    // the body then takes the text's own height and a line.
    const int wrapped = QFontMetrics(font())
                            .boundingRect(QRect(0, 0, std::max(1, cx - 2 * c), kUnbounded), kBodyFlags, DisplayBody())
                            .height();
    height = std::max(height, wrapped + b);
    const int bodyTop = m_rcTitle.bottom + c;
    m_rcBody = {c, bodyTop, cx - c, bodyTop + height};
    m_rcLink = {c, m_rcBody.bottom, cx - c, m_rcBody.bottom + m_lnkHome.height()};
    return m_rcLink.bottom + b;
}

void CDlgHelpDetails::OffsetContent(int delta)
{
    for (Rect* rect : {&m_rcTitle, &m_rcBody, &m_rcLink}) {
        rect->top += delta;
        rect->bottom += delta;
    }
}

void CDlgHelpDetails::PlaceControls()
{
    m_lnkHome.setGeometry(ToWindow(m_rcLink));
}

void CDlgHelpDetails::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    painter.translate(ToWindow({}).topLeft());
    painter.setPen(QColor(0, 0, 0));
    painter.drawText(m_rcBody.ToQRect(), kBodyFlags, DisplayBody());
    QFont heading = font();
    heading.setPixelSize(std::max(1, QFontInfo(font()).pixelSize() - 2));
    heading.setWeight(QFont::DemiBold);
    painter.setFont(heading);
    painter.drawText(m_rcTitle.ToQRect(), Qt::AlignLeft | Qt::AlignTop, m_strTitle);
}

} // namespace vellumo
