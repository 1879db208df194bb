#pragma once

#include "platform/dialog_base.h"

#include <QPointer>
#include <initializer_list>

class QCheckBox;

namespace vellumo {

// What the settings screen's two pages share: a child window without caption,
// placed by the screen inside its tab control, that stores itself with Apply.
class COptionPage : public CDialogBase {
    Q_OBJECT
public:
    // Stores the page into its options record: true on success or when the
    // record is not marked changed, false after a message.
    virtual bool Apply() = 0;
    // Sets the page up as a child window of `parent`.
    bool Create(QWidget* parent);

protected:
    explicit COptionPage(int templateId);

    // A control's place in the page template, from dialog units in the page's font.
    Rect TemplateRect(int x, int y, int cx, int cy) const;
    // Focus on a control of the page; on a hidden page it arrives once the
    // screen shows the page.
    void FocusControl(QWidget* control);

    // Enter and Escape belong to the settings screen: a page never ends itself.
    void OnCommand(int id) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> m_pendingFocus;
};

// Margin of the stretched controls: 7 pixels at 96 dots per inch.
int StretchMargin(int dpi);

// Moves each listed control of the page to the left margin and gives it the
// page's client width less both margins; its top and height stay. With
// `columns`, the width is shared between that many columns a margin apart and
// the controls go into column `column` (from 0).
void StretchControlsToWidth(CDialogBase& page, std::initializer_list<int> controls, int column = 0, int columns = 1);


} // namespace vellumo
