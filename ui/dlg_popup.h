#pragma once

#include "platform/dialog_base.h"

namespace vellumo {

// Base of the small popup screens (annotation editor, progress): they keep their
// own size instead of covering the screen.
class CDlgPopup : public CDialogBase {
    Q_OBJECT
public:
    CDlgPopup(int templateId, QWidget* parent);
};

} // namespace vellumo
