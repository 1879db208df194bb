/*
 * Runs a screen's life in a fixed order: Initialise (once: full-screen geometry, then
 * OnInitDialog), exec or show, then Destroy (once, only after Initialise: OnDestroy, the shell's
 * soft keys back, timers killed). m_timers maps Qt timer ids to program ids, controls carry their
 * id as a dynamic property, and ClientRect lays out the caption row and soft-key bar on every
 * resize.
 */
#include "platform/dialog_base.h"

#include "platform/caption_bar.h"
#include "platform/device_screen.h"
#include "platform/soft_key_bar.h"

#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <algorithm>

namespace vellumo {

namespace {

const char* const kControlId = "vellumoControlId";

} // namespace

CDialogBase::CDialogBase(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CDialogBase::~CDialogBase() = default;

void CDialogBase::Initialise()
{
    if (m_initialised)
        return;
    m_initialised = true;
    // The main window itself is not moved onto its own area.
    if (m_bFullScreen && DeviceScreenWindow() && DeviceScreenWindow() != this)
        setGeometry(DeviceScreenRect());
    OnInitDialog();
}

void CDialogBase::Destroy()
{
    // Runs once, and only for a screen that was initialised.
    if (m_destroyed || !m_initialised)
        return;
    m_destroyed = true;
    OnDestroy();
    // A screen that hid the shell's menu bar never leaves the main screen without its soft keys.
    if (SoftKeyBar* bar = ShellMenuBar(); bar && DeviceScreenWindow() != this)
        bar->show();
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it)
        killTimer(it.key());
    m_timers.clear();
}

int CDialogBase::DoModal()
{
    Initialise();
    const int result = exec();
    Destroy();
    return result;
}

bool CDialogBase::Create(QWidget* parent)
{
    // Passing the current flags matters: the one-argument setParent resets them and the dialog
    // would stop being a window of its own.
    if (parent)
        setParent(parent, windowFlags());
    Initialise();
    show();
    return true;
}

void CDialogBase::DestroyWindow()
{
    Destroy();
    hide();
}

void CDialogBase::EndDialog(int result)
{
    done(result);
}

int CDialogBase::SetTimer(int id, int milliseconds)
{
    // One program id has at most one Qt timer; startTimer's 0 means failure and is passed on.
    KillTimer(id);
    const int qtId = startTimer(milliseconds);
    if (qtId == 0)
        return 0;
    m_timers.insert(qtId, id);
    return id;
}

void CDialogBase::KillTimer(int id)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it.value() == id) {
            killTimer(it.key());
            // erase returns the next entry, so removal does not break the walk.
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void CDialogBase::timerEvent(QTimerEvent* event)
{
    const auto it = m_timers.constFind(event->timerId());
    if (it == m_timers.cend()) {
        QDialog::timerEvent(event);
        return;
    }
    OnTimer(it.value());
}

QWidget* CDialogBase::GetDlgItem(int id) const
{
    for (QWidget* child : findChildren<QWidget*>()) {
        // An untagged child reads as 0, so id 0 matches the first untagged child findChildren
        // returns.
        if (child->property(kControlId).toInt() == id)
            return child;
    }
    return nullptr;
}

void CDialogBase::SetDlgItemId(QWidget* control, int id)
{
    control->setProperty(kControlId, id);
}

void CDialogBase::OnCommand(int id)
{
    if (id == IDOK || id == IDCANCEL)
        EndDialog(id);
}

bool CDialogBase::CreateMenuBar(const SoftKeyMenu& menu)
{
    delete m_menuBar;
    m_menuBar = new SoftKeyBar(menu, this);
    connect(m_menuBar, &SoftKeyBar::Command, this, [this](int id) { OnCommand(id); });
    // Shown before ClientRect, which counts the bar only while it is not hidden, so the bar lands
    // below the shrunk client area.
    m_menuBar->show();
    const Rect client = ClientRect();
    m_menuBar->setGeometry(0, client.bottom, width(), height() - client.bottom);
    return true;
}

void CDialogBase::CreateCaptionBar(bool withClose)
{
    delete m_captionBar;
    m_captionBar = new CaptionBar(this, withClose);
    connect(m_captionBar, &CaptionBar::Command, this, [this](int id) { OnCommand(id); });
    m_captionBar->setGeometry(0, 0, width(), m_captionBar->PreferredHeight());
    m_captionBar->show();
}

Rect CDialogBase::ClientRect() const
{
    const int bar = m_menuBar && !m_menuBar->isHidden() ? SoftKeyBar::PreferredHeight(this) : 0;
    const int caption = m_captionBar ? m_captionBar->PreferredHeight() : 0;
    // max keeps the bottom from rising above the top: height 30, caption 20 and bar 26 give bottom
    // max(20, 4) = 20, an empty client.
    return {0, caption, width(), std::max(caption, height() - bar)};
}

void CDialogBase::PlaceControl(QWidget* control, const Rect& rect)
{
    control->setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
}

QRect CDialogBase::ToWindow(const Rect& client) const
{
    const Rect origin = ClientRect();
    // With a 20-pixel caption, client (5, 5) lands at window (5, 25).
    return client.ToQRect().translated(origin.left, origin.top);
}

void CDialogBase::keyPressEvent(QKeyEvent* event)
{
    // Return answers the caption's OK, as Escape answers its close.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked so keypad Enter counts; Return with other modifiers goes on to
    // QDialog.
    if (m_captionBar && enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        OnCommand(IDOK);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogBase::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const Rect client = ClientRect();
    if (m_menuBar)
        m_menuBar->setGeometry(0, client.bottom, width(), height() - client.bottom);
    if (m_captionBar)
        m_captionBar->setGeometry(0, 0, width(), client.top);
    OnSize(client.Width(), client.Height());
}

} // namespace vellumo
