/*
 * Draws a dark bar with two flat buttons that split its width, and routes both pen clicks and the
 * window's F1/F2 shortcuts to PressLeft and PressRight. Both go through Press, which either emits
 * Command at once for a key without a popup or builds a menu whose actions emit the chosen item's
 * command. CommandForKey lets the owning screen turn a key press into the command of the popup
 * item that shows that key.
 */
#include "platform/soft_key_bar.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace vellumo {

namespace {
const QColor kBarColor(24, 24, 24);
}

SoftKeyBar::SoftKeyBar(const SoftKeyMenu& menu, QWidget* window)
    : QWidget(window), m_menu(menu), m_left(new QPushButton(menu.left.text, this)),
      m_right(new QPushButton(menu.right.text, this))
{
    setObjectName(QStringLiteral("SoftKeyBar"));
    // NoFocus keeps a click on a key from taking keyboard focus away from the screen's own
    // widgets.
    for (QPushButton* key : {m_left, m_right}) {
        key->setFlat(true);
        key->setFocusPolicy(Qt::NoFocus);
        key->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; border: none; }"
                                          "QPushButton:pressed { background: #2f6fc0; }"));
    }
    m_left->setToolTip(QStringLiteral("F1"));
    m_right->setToolTip(QStringLiteral("F2"));
    connect(m_left, &QPushButton::clicked, this, &SoftKeyBar::PressLeft);
    connect(m_right, &QPushButton::clicked, this, &SoftKeyBar::PressRight);
    // The shortcuts belong to the window, not the bar, so they fire wherever focus is inside that
    // window.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), window);
    connect(f1, &QShortcut::activated, this, &SoftKeyBar::PressLeft);
    connect(f2, &QShortcut::activated, this, &SoftKeyBar::PressRight);
}

int SoftKeyBar::PreferredHeight(const QWidget* window)
{
    // One line of the window's font plus 12 pixels of padding.
    return window->fontMetrics().height() + 12;
}

int SoftKeyBar::CommandForKey(const QKeySequence& key) const
{
    for (const SoftKey* soft : {&m_menu.left, &m_menu.right}) {
        for (const SoftKeyItem& item : soft->popup) {
            // Separators (command 0) and items without a key are skipped, so an empty sequence
            // never matches.
            if (item.command != 0 && !item.key.isEmpty() && item.key == key)
                return item.command;
        }
    }
    return 0;
}

void SoftKeyBar::Press(const SoftKey& key, QPushButton* button)
{
    // The F1/F2 shortcuts stay active while the bar is hidden; this makes them do nothing then.
    if (!isVisible())
        return;
    if (key.popup.isEmpty()) {
        if (key.command != 0)
            emit Command(key.command);
        return;
    }
    QMenu menu(this);
    for (const SoftKeyItem& item : key.popup) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        const int command = item.command;
        // Text after a tab is the menu's key column.
        const QString shown = item.key.isEmpty() ? item.text : item.text + u'\t' + item.key.toString(QKeySequence::NativeText);
        QAction* action = menu.addAction(shown);
        connect(action, &QAction::triggered, this, [this, command] { emit Command(command); });
        // Separators are skipped here too, so the first real item becomes the active one.
        if (!menu.activeAction())
            menu.setActiveAction(action);
    }
    // The popup opens upwards from the key, as on the handset, its first item
    // ready for the arrows and Return.
    const QSize size = menu.sizeHint();
    // exec runs its own event loop until the menu closes; shifting the origin up by the menu's
    // height puts its bottom edge on the key's top edge.
    menu.exec(button->mapToGlobal(QPoint(0, -size.height())), menu.activeAction());
}

void SoftKeyBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBarColor);
}

void SoftKeyBar::resizeEvent(QResizeEvent*)
{
    // An odd width goes to the right key: a width of 241 gives 120 and 121.
    const int half = width() / 2;
    m_left->setGeometry(0, 0, half, height());
    m_right->setGeometry(half, 0, width() - half, height());
}

} // namespace vellumo
