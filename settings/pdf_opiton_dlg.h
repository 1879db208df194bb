#pragma once

#include "settings/option_page.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vellumo {

class CPDFSettings;

// The settings screen's PDF page: the PDF store folder, chosen from the usual
// folders and the first storage card, or typed. The page size list stays hidden.
// Below them: whether PDFs are made searchable, the language pages are read in,
// and how straightened pages look.
class CPDFOpitonDlg : public COptionPage {
    Q_OBJECT
public:
    CPDFOpitonDlg();
    ~CPDFOpitonDlg() override;

    bool Apply() override;

    QComboBox* m_comboPageSize;
    QComboBox* m_comboFolder;
    QCheckBox* m_checkSearchable;
    QComboBox* m_comboOcrLanguage;
    QComboBox* m_comboPageLook;
    CPDFSettings* m_pPdfOptions = nullptr;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;

private:
    void FillFolderList();
    // The store folder chosen or typed, as a device path; empty when the text
    // names none.
    QString ChosenFolder() const;
    void FillLanguageList();
    void OnChanged();
    // Shows the message, puts the focus on the folder and fails.
    bool RejectFolder(const QString& text);

    QLabel* m_wndFolderLabel;
    QLabel* m_wndPageSizeLabel;
    QLabel* m_wndOcrLanguageLabel;
    QLabel* m_wndPageLookLabel;
    const QString m_strSearchableText = QStringLiteral("Make PDF searchable (text recognition)");
};

} // namespace vellumo
