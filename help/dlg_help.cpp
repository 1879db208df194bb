/*
 * Runs the help index. The constructor creates a heading link and one link per topic, with heights
 * taken from the dialog template's units. LayoutContent stacks their rectangles from the top.
 * OffsetContent shifts the rectangles while scrolling, and PlaceControls moves the links onto
 * them. A tapped link opens that topic modally from OnCommand.
 */
#include "help/dlg_help.h"

#include "help/dlg_help_details.h"
#include "res/resource_ids.h"
#include "ui/skin_drawing.h"

namespace vellumo {

namespace {

// Control heights of the dialog template, in dialog units.
constexpr int kTitleHeight = 12;
constexpr int kTopicHeight = 10;

} // namespace

const int CDlgHelp::kTopicIds[kTopicCount] = {IDC_HELP_TOPIC1, IDC_HELP_TOPIC2, IDC_HELP_TOPIC3, IDC_HELP_TOPIC4,
                                              IDC_HELP_TOPIC5};

CDlgHelp::CDlgHelp(QWidget* parent) : CHelpScreen(IDD_HELP, parent)
{
    setWindowTitle(QStringLiteral("Vellumo"));
    m_lnkTitle.Create(HelpIndexTitle(), IDC_HELP_TITLE, this);
    for (int i = 0; i < kTopicCount; ++i)
        m_lnkTopics[i].Create(HelpTopicLink(i), kTopicIds[i], this);
    // Only the heights come from the template; each link keeps its width until PlaceControls sets
    // its geometry.
    m_lnkTitle.resize(m_lnkTitle.width(), TemplateHeight(kTitleHeight));
    for (CLinkLabel& link : m_lnkTopics)
        link.resize(link.width(), TemplateHeight(kTopicHeight));
    // Closed with the caption's OK, also where no window manager offers a close button.
    CreateCaptionBar(false);
}

CDlgHelp::~CDlgHelp() = default;

bool CDlgHelp::OnInitDialog()
{
    m_lnkTitle.SetTitleStyle();
    return true;
}

void CDlgHelp::OnCommand(int id)
{
    for (int topic = 0; topic < kTopicCount; ++topic) {
        if (id != kTopicIds[topic])
            continue;
        // The topic runs modally with no parent. If it ends with Cancel, the index closes as well,
        // with OK.
        CDlgHelpDetails details(topic, nullptr);
        if (details.DoModal() == IDCANCEL)
            EndDialog(IDOK);
        return;
    }
    // Any other id, such as the caption's OK, goes to the shared help-screen handling.
    CHelpScreen::OnCommand(id);
}

int CDlgHelp::LayoutContent(int cx)
{
    const int b = GetLineHeight(this);
    // Half a line is both the side margin and the gap between links. For b = 16, the heading
    // starts at y 8 and each link follows 8 pixels below the one before.
    const int c = b / 2;
    m_rcTitle = {c, c, cx - c, c + m_lnkTitle.height()};
    int top = m_rcTitle.bottom + c;
    for (Rect& topic : m_rcTopics) {
        // Every topic rectangle takes the first link's height, since the constructor gave all
        // links the same one.
        topic = {c, top, cx - c, top + m_lnkTopics[0].height()};
        top = topic.bottom + c;
    }
    // The last link's bottom plus a line is the scroll maximum that OnSize expects.
    return m_rcTopics[kTopicCount - 1].bottom + b;
}

void CDlgHelp::OffsetContent(int delta)
{
    // Only the rectangles move here; the links follow when PlaceControls runs.
    m_rcTitle.top += delta;
    m_rcTitle.bottom += delta;
    for (Rect& topic : m_rcTopics) {
        topic.top += delta;
        topic.bottom += delta;
    }
}

void CDlgHelp::PlaceControls()
{
    m_lnkTitle.setGeometry(ToWindow(m_rcTitle));
    for (int i = 0; i < kTopicCount; ++i)
        m_lnkTopics[i].setGeometry(ToWindow(m_rcTopics[i]));
}

} // namespace vellumo
