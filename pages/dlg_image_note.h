#pragma once

#include "ui/dlg_popup.h"

class QPlainTextEdit;

namespace vellumo {

// The small modeless "Annotation" editor of the current page's note. It
// answers once, with NoteDone: confirmed with the text as typed, or closed.
class CDlgImageNote : public CDlgPopup {
    Q_OBJECT
public:
    static constexpr int kTemplate = 267;
    static constexpr int IDC_NOTE = 1043;

    CDlgImageNote(const QString& note, CDialogBase* parent);

    QString m_strNote;
    QPlainTextEdit* m_editNote = nullptr;

signals:
    void NoteDone(bool confirmed, const QString& note);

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
