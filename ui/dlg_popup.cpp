/*
 * Makes popup dialogs keep their own size instead of filling the screen.
 */
#include "ui/dlg_popup.h"

namespace vellumo {

CDlgPopup::CDlgPopup(int templateId, QWidget* parent) : CDialogBase(templateId, parent)
{
    SetFullScreen(false);
}

} // namespace vellumo
