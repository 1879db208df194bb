/*
 * Builds the caption row: a bold title label that follows the window's title through
 * windowTitleChanged, an OK button and an optional close button, each click re-emitted as Command
 * with IDOK or IDCANCEL for the owning screen to route.
 */
#include "platform/caption_bar.h"

#include "platform/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace vellumo {

CaptionBar::CaptionBar(QWidget* window, bool withClose) : QWidget(window), m_title(new QLabel(window->windowTitle(), this))
{
    setObjectName(QStringLiteral("CaptionBar"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    connect(window, &QWidget::windowTitleChanged, m_title, &QLabel::setText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 2, 2);
    // Stretch 1 lets the title take the spare width, pushing the buttons to the right edge.
    row->addWidget(m_title, 1);
    auto* ok = new QToolButton(this);
    ok->setText(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("CaptionOk"));
    connect(ok, &QToolButton::clicked, this, [this] { emit Command(IDOK); });
    row->addWidget(ok);
    if (withClose) {
        auto* close = new QToolButton(this);
        close->setText(QStringLiteral("\u2715"));
        close->setObjectName(QStringLiteral("CaptionClose"));
        close->setToolTip(QStringLiteral("Close without keeping the changes"));
        connect(close, &QToolButton::clicked, this, [this] { emit Command(IDCANCEL); });
        row->addWidget(close);
    }
}

void CaptionBar::paintEvent(QPaintEvent*)
{
    // A line under the row parts it from the screen's content.
    QPainter painter(this);
    // The whole rect is filled with the window brush first, so the row is opaque over whatever
    // lies beneath; the line then runs along the last pixel row, y = height - 1.
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

} // namespace vellumo
