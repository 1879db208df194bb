#pragma once

#include "platform/dialog_base.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_button_pair.h"

class QCheckBox;

namespace vellumo {

class CGeneralSettings;

// The camera tip: how to photograph a page, shown before the camera unless the
// user ticked "Don't show this screen again". OK goes on to the camera.
class CDlgScanPage : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 255;
    static constexpr int IDC_DONT_SHOW = 1012;

    explicit CDlgScanPage(QWidget* parent = nullptr);

    SkinButtonPair m_bmpButtons;  // Cancel and OK, with their six skin pieces
    SkinBitmap m_bmpIllustration;
    QString m_strTip;
    bool m_bDontShow = false;
    CGeneralSettings* m_pGeneralSettings = nullptr;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    Rect m_rcPicture, m_rcTip, m_rcCheck;
    QCheckBox* m_checkDontShow = nullptr;

    // Recomputes every rectangle from the client size.
    void Layout();

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnSize(int cx, int cy) override;
    void paintEvent(QPaintEvent* event) override;
    // Return is OK and Escape Cancel wherever the focus is; Space is OK while the
    // drawn OK button has the focus (the check box takes it when focused).
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnDontShowClicked();
    QFont TipFont() const;
};

} // namespace vellumo
