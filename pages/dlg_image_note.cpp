#include "pages/dlg_image_note.h"

#include "platform/device_screen.h"
#include "ui/shell_bars.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace vellumo {

namespace {

// The template's 132 x 34 dialog units in the screen's font.
QSize TemplateSize(const QWidget* dialog)
{
    const QFontMetrics metrics(dialog->font());
    const int baseX = metrics.averageCharWidth();
    const int baseY = metrics.height();
    return {132 * baseX / 4, 34 * baseY / 8};
}

} // namespace

CDlgImageNote::CDlgImageNote(const QString& note, CDialogBase* parent) : CDlgPopup(kTemplate, parent), m_strNote(note)
{
    // Our own caption row carries the title, OK and close, whatever the desktop draws.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Annotation"));
    CreateCaptionBar(true);

    m_editNote = new QPlainTextEdit(this);
    SetDlgItemId(m_editNote, IDC_NOTE);
    m_editNote->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_editNote, &QPlainTextEdit::textChanged, this, &CDlgImageNote::OnNoteChanged);
    m_editNote->installEventFilter(this);
    ResizeClient(TemplateSize(this));
}

void CDlgImageNote::OnSize(int, int)
{
    // The edit covers the client area inside the thin frame.
    const Rect client = ClientRect();
    m_editNote->setGeometry(client.left + 1, client.top, client.Width() - 2, client.Height() - 1);
}

bool CDlgImageNote::OnInitDialog()
{
    HideShellBars(false);
    {
        const QSignalBlocker block(m_editNote);
        m_editNote->setPlainText(m_strNote);
    }
    // Centred on the screen, in front, the note ready for typing.
    const QRect screen = DeviceScreenRect();
    move(screen.center() - QPoint(width() / 2, height() / 2));
    m_editNote->moveCursor(QTextCursor::End);
    return true;
}

void CDlgImageNote::showEvent(QShowEvent* event)
{
    CDlgPopup::showEvent(event);
    // In front with the note ready for typing, each time it is shown.
    raise();
    activateWindow();
    m_editNote->setFocus();
}

void CDlgImageNote::OnDestroy()
{
    ShowShellMenuBar();
}

bool CDlgImageNote::eventFilter(QObject* watched, QEvent* event)
{
    // Return is a new line in the note; Ctrl+Return keeps the note.
    if (watched == m_editNote && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            OnCommand(IDOK);
            return true;
        }
    }
    return CDlgPopup::eventFilter(watched, event);
}

void CDlgImageNote::OnNoteChanged() { m_strNote = m_editNote->toPlainText(); }

void CDlgImageNote::OnCommand(int id)
{
    if (id == IDOK) {
        EndDialog(IDOK);
        emit NoteDone(true, m_strNote);
    } else if (id == IDCANCEL) {
        EndDialog(IDCANCEL);
        emit NoteDone(false, m_strNote);
    }
}

void CDlgImageNote::paintEvent(QPaintEvent*)
{
    // A thin frame around the borderless window.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vellumo
