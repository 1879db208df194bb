#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace vellumo {

// The shell's caption row along the top of a screen: the screen's title, the
// caption OK button and, where the screen has one, a close button. OK sends
// IDOK and close IDCANCEL; it works with or without a window manager.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    CaptionBar(QWidget* window, bool withClose);

    int PreferredHeight() const { return sizeHint().height(); }

signals:
    void Command(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
};

} // namespace vellumo
