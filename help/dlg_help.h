#pragma once

#include "help/help_screen.h"
#include "help/help_topics.h"
#include "platform/rect.h"
#include "ui/link_label.h"

namespace vellumo {

// The user manual's index: a heading and one link per topic. A tapped link runs
// that topic's screen; leaving a topic with Cancel closes the index too.
class CDlgHelp : public CHelpScreen {
    Q_OBJECT
public:
    static constexpr int kTopicCount = kHelpTopicCount;
    // The links' control numbers, topic 0 first.
    static const int kTopicIds[kTopicCount];

    explicit CDlgHelp(QWidget* parent = nullptr);
    ~CDlgHelp() override;

    CLinkLabel m_lnkTopics[kTopicCount];
    CLinkLabel m_lnkTitle;
    Rect m_rcTitle;
    Rect m_rcTopics[kTopicCount];

protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;

    int LayoutContent(int cx) override;
    void OffsetContent(int delta) override;
    void PlaceControls() override;
};

} // namespace vellumo
