#pragma once

#include "ui/dlg_popup.h"

class QPlainTextEdit;

namespace vellumo {

// WM_NOTEDONE: the editor's answer, posted to the window it reports to; the
// first parameter is 1 when the note was confirmed, 0 when the editor was closed.
constexpr unsigned WM_NOTEDONE = 0x500;

// The small modeless "Annotation" editor of the current page's note. Every change
// goes at once into the note string it was given; the main screen stores it only
// when the editor was confirmed.
class CDlgImageNote : public CDlgPopup {
    Q_OBJECT
public:
    static constexpr int kTemplate = 267;
    static constexpr int IDC_NOTE = 1043;

    CDlgImageNote(QString* pNoteText, CDialogBase* parent);

    QString m_strNote;
    QString* m_pNoteText;
    CDialogBase* m_pNotifyWnd;
    QPlainTextEdit* m_editNote = nullptr;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    // IDOK confirms (the caption's OK, Ctrl+Return); IDCANCEL closes (its close button, Escape).
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnNoteChanged();
};

} // namespace vellumo
