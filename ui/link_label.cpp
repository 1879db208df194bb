/*
 * A clickable text label on a dialog. It paints its own text and focus frame, and turns a tap, or
 * Return, Enter or Space, into a command sent to its parent dialog with the label's control id.
 * Create makes the dialog its parent and stores the id that Follow later sends. SetTitleStyle
 * turns it into a bold, black, unfocusable heading whose keys no longer follow.
 */
#include "ui/link_label.h"

#include "platform/dialog_base.h"

#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vellumo {

CLinkLabel::CLinkLabel(QWidget* parent) : QLabel(parent) {}

CLinkLabel::~CLinkLabel() = default;

void CLinkLabel::Create(const QString& text, int id, CDialogBase* dialog)
{
    // Follow reads the parent back as a CDialogBase, so the dialog must be the parent for commands
    // to reach it.
    setParent(dialog);
    setText(text);
    m_nCtrlId = id;
    CDialogBase::SetDlgItemId(this, id);
    setFocusPolicy(Qt::StrongFocus);
    show();
}

void CLinkLabel::SetTitleStyle()
{
    // A title is black, bold and not underlined, and without focus it cannot be followed from the
    // keyboard.
    m_crText = QColor(0, 0, 0);
    m_bBold = true;
    m_bTitleFont = true;
    m_bUnderline = false;
    setFocusPolicy(Qt::NoFocus);
    update();
}

QFont CLinkLabel::DrawingFont() const
{
    QFont drawing = font();
    drawing.setItalic(m_bItalic);
    drawing.setUnderline(m_bUnderline);
    drawing.setStrikeOut(m_bStrikeOut);
    drawing.setStyleStrategy(m_bAntialias ? QFont::PreferAntialias : QFont::PreferDefault);
    if (m_bTitleFont) {
        // A title font is 2 pixels smaller than the label's own font, but never below 1 pixel.
        drawing.setPixelSize(std::max(1, QFontInfo(font()).pixelSize() - 2));
        drawing.setWeight(m_bBold ? QFont::Bold : QFont::Normal);
    }
    return drawing;
}

void CLinkLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a brush of its own, the label fills with the palette's Base brush.
    painter.fillRect(rect(), m_bOwnBackground ? m_hbrBackground : palette().brush(QPalette::Base));
    painter.setPen(m_crText);
    painter.setFont(DrawingFont());
    Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
    // Centre wins over right when both are set.
    if (m_bCenter)
        align = Qt::AlignTop | Qt::AlignHCenter;
    else if (m_bRight)
        align = Qt::AlignTop | Qt::AlignRight;
    // Word breaks only; an ampersand is drawn as itself.
    const QRect drawn = painter.boundingRect(rect(), int(align) | Qt::TextWordWrap, text());
    painter.drawText(rect(), int(align) | Qt::TextWordWrap, text());
    // The keyboard's place: a dotted frame around the link's words.
    if (hasFocus()) {
        painter.setPen(QPen(m_crText, 1, Qt::DotLine));
        painter.drawRect(drawn.intersected(rect().adjusted(0, 0, -1, -1)));
    }
}

void CLinkLabel::keyPressEvent(QKeyEvent* event)
{
    const bool follow = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Other keys, and every key on a title, go to QLabel's own handling.
    if (!follow || m_bTitleFont) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    Follow();
}

void CLinkLabel::Follow()
{
    // With no CDialogBase parent, nothing is sent.
    if (auto* dialog = qobject_cast<CDialogBase*>(parentWidget()))
        dialog->SendCommand(m_nCtrlId);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Only a left-button press arms a tap; any other button clears it.
    m_bPenDown = event->button() == Qt::LeftButton;
    event->accept();
}

// A tap is the pen going down and up on the label; the dialog may run a screen
// of its own from the command, so it comes after the pen is up.
void CLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must be a left button inside the label after an armed press; sliding off before
    // lifting cancels the tap.
    const bool tapped = m_bPenDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_bPenDown = false;
    event->accept();
    if (tapped)
        Follow();
}

} // namespace vellumo
