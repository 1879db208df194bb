#include "platform/message_box.h"

#include "platform/device_screen.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QShowEvent>
#include <QTextLayout>

namespace vellumo {

namespace {

// Room for a window manager's frame around the box.
constexpr int kFrameAllowance = 16;
// Either side of a button's text on a small screen.
constexpr int kButtonPadding = 16;
// Below this the text is no longer worth narrowing.
constexpr int kNarrowestText = 48;

// The text broken at word boundaries into lines no wider than `width` (a word
// wider than that is broken where it must be).
QString WrapText(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines << QString();
    }
    return lines.join(u'\n');
}

// A message box that stays on the handset's screen: its text is wrapped to the
// screen's width and the box is centred on it.
class ScreenMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void SetFittedText(const QString& text)
    {
        const int limit = DeviceScreenRect().width() - kFrameAllowance;
        const QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QFont font = label ? label->font() : this->font();
        setText(text);
        // The style's smallest button is wider than a small screen's share:
        // there the buttons are as wide as their texts need.
        if (layout()->totalMinimumSize().width() > limit) {
            for (QAbstractButton* button : buttons())
                button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + kButtonPadding);
        }
        // Narrower text until the whole box (icon, margins, buttons) fits.
        for (int width = limit; layout()->totalMinimumSize().width() > limit && width > kNarrowestText; width -= 8)
            setText(WrapText(text, font, width));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QRect screen = DeviceScreenRect();
        const QSize frame = frameGeometry().size();
        move(screen.x() + std::max(0, (screen.width() - frame.width()) / 2),
             screen.y() + std::max(0, (screen.height() - frame.height()) / 2));
    }
};

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

int ShowQtMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style)
{
    ScreenMessageBox box(owner);
    box.setWindowTitle(caption);
    QAbstractButton* open = nullptr;
    QAbstractButton* folder = nullptr;
    switch (style & 0xf0) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (style & 0x0f) {
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MB_OPENFOLDEROK:
        open = box.addButton(QStringLiteral("Open"), QMessageBox::AcceptRole);
        folder = box.addButton(QStringLiteral("Show in Folder"), QMessageBox::ActionRole);
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // After the icon and buttons, which take their share of the width.
    box.SetFittedText(text);
    const int answer = box.exec();
    if (open && box.clickedButton() == open)
        return IDOPEN;
    if (folder && box.clickedButton() == folder)
        return IDFOLDER;
    switch (answer) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return (style & 0x0f) == MB_YESNO ? IDNO : IDOK;
    }
}

} // namespace

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style)
{
    if (Handler())
        return Handler()(owner, text, caption, style);
    return ShowQtMessageBox(owner, text, caption, style);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

} // namespace vellumo
