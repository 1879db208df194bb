#pragma once

#include "help/help_screen.h"
#include "platform/rect.h"
#include "ui/link_label.h"

#include <QString>

namespace vellumo {

// One topic of the user manual: its heading, its text and "Return Home Page",
// which goes back to the index (OK). Cancel ends it too, and the index with it.
class CDlgHelpDetails : public CHelpScreen {
    Q_OBJECT
public:
    // Topics 0 to 4, in the order of the index's links (help/help_topics).
    explicit CDlgHelpDetails(int topic, QWidget* parent = nullptr);
    ~CDlgHelpDetails() override;

    int m_nTopic = 0;
    // Lines the body's height estimate adds for the topic's paragraph breaks.
    int m_nExtraLines = 0;
    QString m_strTitle;
    // The paragraphs, separated by an empty line (CR LF CR LF).
    QString m_strBody;
    Rect m_rcTitle;
    Rect m_rcBody;
    Rect m_rcLink;
    CLinkLabel m_lnkHome;

protected:
    void OnCommand(int id) override;
    // Escape and Return go back to the index, one level, as its link does.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    int LayoutContent(int cx) override;
    void OffsetContent(int delta) override;
    void PlaceControls() override;

private:
    // The body as Qt draws it.
    QString DisplayBody() const;
};

} // namespace vellumo
