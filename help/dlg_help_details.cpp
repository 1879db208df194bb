#include "help/dlg_help_details.h"

#include "res/resource_ids.h"
#include "ui/skin_drawing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>

namespace vellumo {

namespace {

// The height of "Return Home Page" in the dialog template, in dialog units.
constexpr int kLinkHeight = 10;
constexpr int kBodyFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int kUnbounded = 1 << 20;

struct HelpTopic {
    const char16_t* title;
    int extraLines;
    std::array<const char16_t*, 6> paragraphs;
};

const HelpTopic kTopics[CDlgHelpDetails::kTopicCount] = {
    {u"Scanning page(s)", 0,
     {
         u"1.Click \"Scan to Page\" button, the camera on your phone will be activated, and you can take a photo of it, and the captured picture will show on the main screen, if you want to scan more pages, just click \"Scan to Page\" button again.",
     }},
    {u"Adding annotation on a page", 2,
     {
         u"1.Once you scanned a page, you can add annotation on it by clicking \"Add Annotation\" button (the last second button), then input the annotation associated with current page.",
         u"The annotation will be stored in the PDF which is going to be generated with those scanned pages.",
     }},
    {u"Making a PDF", 7,
     {
         u"Once you finishing scanning one or more pages, you can convert them into a PDF by clicking \"Make PDF\" button, the following options are available for you before the PDF is finally generated:",
         u"1.PDF Name - you can specify a file name or leave the default name in that field.",
         u"2.View PDF - if this option selected, the PDF file will be opened after creation (PDF recorder required).",
         u"3.Send PDF via email - if this option selected, you can email the PDF as attachment after creation.",
         u"4.Open PDF store folder - if this option selected, the folder that stores the PDF will be opened after creation.",
         u"5.Remove scanned pages - if this option selected, all scanned pages will be removed once the PDF is generated.",
     }},
    {u"Viewing/Emailing a PDF", 3,
     {
         u"If you want to view a PDF once it's generated, select the \"View PDF (PDF reader required)\" option before you click \"Make PDF\" button.",
         u"You can also open the PDF store folder, and open it with PDF reader software such as Acrobat Reader LE.",
         u"To send a PDF via email once it's generated, select the \"Send PDF via email\" option before you click \"Make PDF\" button, then you can choose an email account on your phone to send the PDF as the attachment.",
     }},
    {u"Settings", 4,
     {
         u"You can click menu \"Menu\"->\"Settings\" on the main screen to open the settings dialog, there are two pages there:",
         u"1.General Settings - you can set a default email account as the sender when sending a PDF via email.",
         u"2.PDF Settings - Set the folder that stores PDF files.",
     }},
};

} // namespace

CDlgHelpDetails::CDlgHelpDetails(int topic, QWidget* parent) : CHelpScreen(IDD_HELP_DETAILS, parent), m_nTopic(topic)
{
    setWindowTitle(QStringLiteral("Vellumo"));
    // The whole client area is painted; nothing to erase first.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (topic >= 0 && topic < kTopicCount) {
        const HelpTopic& entry = kTopics[topic];
        m_strTitle = QString::fromUtf16(entry.title);
        m_nExtraLines = entry.extraLines;
        for (const char16_t* paragraph : entry.paragraphs) {
            if (!paragraph)
                break;
            if (!m_strBody.isEmpty())
                m_strBody += QStringLiteral("\r\n\r\n");
            m_strBody += QString::fromUtf16(paragraph);
        }
    }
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
