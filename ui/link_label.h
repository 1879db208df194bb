#pragma once

#include <QBrush>
#include <QColor>
#include <QLabel>

namespace vellumo {

class CDialogBase;

// A static text that paints itself as a link (blue, underlined) or, after
// SetTitleStyle, as a heading, and tells its dialog when it is tapped: the
// dialog gets the control's number as a command. A link is also reached with
// Tab and followed with Return or Space.
class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit CLinkLabel(QWidget* parent = nullptr);
    ~CLinkLabel() override;

    // Takes the place of the dialog's static text `id`: its text, its number.
    void Create(const QString& text, int id, CDialogBase* dialog);

    // Black, bold, not underlined, two pixels smaller than the base font.
    void SetTitleStyle();

    // The font the next paint draws with, derived from the widget's font.
    QFont DrawingFont() const;

    bool m_bBold = false;          // honoured only with m_bTitleFont
    bool m_bItalic = false;
    bool m_bUnderline = true;
    bool m_bStrikeOut = false;
    bool m_bAntialias = false;
    bool m_bOwnBackground = false; // m_hbrBackground instead of the window colour
    bool m_bTitleFont = false;
    bool m_bCenter = false;
    bool m_bRight = false;         // when not centred
    QColor m_crText = QColor(0, 0, 255);
    QBrush m_hbrBackground;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Follow();

    int m_nCtrlId = 0;
    bool m_bPenDown = false;
};

} // namespace vellumo
