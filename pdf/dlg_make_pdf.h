#pragma once

#include "platform/dialog_base.h"
#include "platform/rect.h"
#include "platform/scroll_info.h"
#include "platform/scroll_request.h"

#include <QColor>
#include <QString>
#include <array>

class QCheckBox;
class QDateTime;
class QLineEdit;
class QScrollBar;

namespace vellumo {

class PageSession;

class CPDFSettings;

// The Make PDF screen: names the PDF, shows where it goes, and keeps the four
// after-actions. Make PDF writes the file through the progress screen and then
// opens it, opens its folder, removes the pages and e-mails it, as chosen.
// Ends with OK only when the pages were removed.
class CDlgMakePDF : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 258;

    // The PDF is made of `pages`, which it removes when asked to.
    explicit CDlgMakePDF(PageSession& pages, QWidget* parent = nullptr);
    ~CDlgMakePDF() override;

    // "PDF_Dec-11_20-03-59": English month names whatever the user's locale.
    static QString ProposedPdfName(const QDateTime& localTime);
    // Why a name cannot be a file name on the device; empty when it can.
    static QString PdfNameProblem(const QString& name);

    // Data exchange: true takes the controls into the members, false the reverse.
    void UpdateData(bool saveAndValidate);
    // The twelve rectangles and the scroll bar from the client size, from the top.
    void LayoutScreen(int cx, int cy);
    // The platform's scroll codes: SB_LINEUP 0 ... SB_BOTTOM 7.
    void OnVScroll(int code, int thumbPosition);


    QString m_strPdfName;
    bool m_bViewPdf = false;
    bool m_bSendByEmail = false;
    bool m_bOpenStoreFolder = false;
    bool m_bRemovePages = true;
    CPDFSettings* m_pPdfOptions = nullptr;
    QColor m_brushBack;
    int m_nScrollPos = 1;
    ScrollInfo m_siVert{1, 1, 1, 1};
    QString m_strPdfPath;  // the file the Make PDF command asked for
    PageSession& m_pages;

    Rect m_rcOutputHeading;   // "Output File"
    Rect m_rcOutputLine;
    Rect m_rcNameLabel;       // "PDF name:"
    Rect m_rcName;            // edit 1022
    Rect m_rcFolderLabel;     // "Save to:"
    Rect m_rcFolder;          // the store folder
    Rect m_rcOptionsHeading;  // "Opitons for PDF file"
    Rect m_rcOptionsLine;
    Rect m_rcViewPdf;         // check box 1021
    Rect m_rcSendByEmail;     // 1023
    Rect m_rcOpenFolder;      // 1025
    Rect m_rcRemovePages;     // 1024

    QLineEdit* m_editPdfName;
    QCheckBox* m_chkViewPdf;
    QCheckBox* m_chkSendByEmail;
    QCheckBox* m_chkOpenFolder;
    QCheckBox* m_chkRemovePages;
    QScrollBar* m_wndVScroll;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnMakePdf();
    void StoreOption(int id);
    void MoveControls();
    std::array<Rect*, 12> AllRects();
    // Where the PDF went, with Open and Show in Folder, when nothing was to open.
    void TellWhereThePdfIs(const QString& folder);
    // The viewer or file manager, or the user told that none could be started.
    void ShowPdf();
    void ShowFolder(const QString& folder);  // in layout order
};

} // namespace vellumo
