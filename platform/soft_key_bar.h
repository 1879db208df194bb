#pragma once

#include <QKeySequence>
#include <QString>
#include <QVector>
#include <QWidget>

class QPushButton;

namespace vellumo {

// A soft key runs its command, or pops up its items when it has any. An item's
// key is shown beside it in the popup; the screen that owns the menu answers it.
struct SoftKeyItem {
    QString text;
    int command = 0;  // 0 marks a separator
    QKeySequence key = {};
};

struct SoftKey {
    QString text;
    int command = 0;
    QVector<SoftKeyItem> popup;
};

struct SoftKeyMenu {
    SoftKey left;
    SoftKey right;
};

// The handset's soft-key menu bar: two keys along the bottom of a screen. F1 and
// F2 press the left and right key, as handset emulators map them.
class SoftKeyBar : public QWidget {
    Q_OBJECT
public:
    SoftKeyBar(const SoftKeyMenu& menu, QWidget* window);

    static int PreferredHeight(const QWidget* window);
    const SoftKeyMenu& Menu() const { return m_menu; }
    // The command of the popup item whose key this is, 0 for none.
    int CommandForKey(const QKeySequence& key) const;
    // Presses a key the way the pen or F1/F2 would.
    void PressLeft() { Press(m_menu.left, m_left); }
    void PressRight() { Press(m_menu.right, m_right); }

signals:
    void Command(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Press(const SoftKey& key, QPushButton* button);

    SoftKeyMenu m_menu;
    QPushButton* m_left;
    QPushButton* m_right;
};

} // namespace vellumo
