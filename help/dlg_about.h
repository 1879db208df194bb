#pragma once

#include "platform/dialog_base.h"
#include "platform/rect.h"
#include "ui/skin_bitmap.h"

#include <QString>

namespace vellumo {

// The about screen: the logo, the program's name and version, our web address
// and rights notice, laid out from the client width. It has no controls; the
// caption's OK, Return or Escape ends it.
class CDlgAbout : public CDialogBase {
    Q_OBJECT
public:
    static const QString kNameLine;
    static const QString kWebLine;
    // The years, an empty line, the maker's name.
    static const QString kNotice;

    explicit CDlgAbout(QWidget* parent = nullptr);
    ~CDlgAbout() override;

    SkinBitmap m_bmpLogo;
    Rect m_rcLogo;
    Rect m_rcName;
    Rect m_rcWeb;
    Rect m_rcNotice;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellumo
