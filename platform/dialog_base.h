#pragma once

#include "platform/message_box.h"
#include "platform/rect.h"

#include <QDialog>
#include <QHash>

namespace vellumo {

class CaptionBar;
class SoftKeyBar;
struct SoftKeyMenu;

// What every screen of the program rests on: a modal run that answers IDOK or
// IDCANCEL, timers by id, controls found by number and an optional soft-key
// bar under the client area.
class CDialogBase : public QDialog {
    Q_OBJECT
public:
    explicit CDialogBase(int templateId, QWidget* parent = nullptr);
    ~CDialogBase() override;

    // Initialises, runs until EndDialog, destroys; returns the EndDialog result.
    int DoModal();
    // Modeless: initialises and shows the window.
    bool Create(QWidget* parent);
    // Modeless end: OnDestroy, then the window closes.
    void DestroyWindow();
    void EndDialog(int result);

    int SetTimer(int id, int milliseconds);
    void KillTimer(int id);

    QWidget* GetDlgItem(int id) const;
    static void SetDlgItemId(QWidget* control, int id);
    // Moves a control onto a rectangle; one turned inside out by a screen too
    // small leaves the control empty.
    static void PlaceControl(QWidget* control, const Rect& rect);

    bool CreateMenuBar(const SoftKeyMenu& menu);
    SoftKeyBar* MenuBar() const { return m_menuBar; }
    // The caption row with the window's title and OK (and close) along the top;
    // Return then is OK too.
    void CreateCaptionBar(bool withClose);
    CaptionBar* Caption() const { return m_captionBar; }
    // The window less the caption row and the soft-key bar, in window coordinates.
    Rect ClientRect() const;
    // A rectangle in client coordinates (0, 0 at the client's corner) in the window.
    QRect ToWindow(const Rect& client) const;
    // Resizes the window so that its client area gets this size.
    void ResizeClient(QSize size) { resize(size.width(), size.height() + height() - ClientRect().Height()); }

    // Full-screen screens cover the device screen when they open.
    void SetFullScreen(bool fullScreen) { m_bFullScreen = fullScreen; }

    int TemplateId() const { return m_templateId; }
    bool IsInitialised() const { return m_initialised; }

    // Runs a command as if a menu, a key or a control had sent it.
    void SendCommand(int id) { OnCommand(id); }

protected:
    virtual bool OnInitDialog() { return true; }
    virtual void OnDestroy() {}
    virtual void OnTimer(int id) {}
    // IDOK and IDCANCEL end the dialog; other commands are the screen's.
    virtual void OnCommand(int id);
    // The client area's new size.
    virtual void OnSize(int cx, int cy) {}

    void accept() override { OnCommand(IDOK); }
    void reject() override { OnCommand(IDCANCEL); }
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Initialise();
    void Destroy();

    int m_templateId;
    bool m_bFullScreen = true;
    bool m_initialised = false;
    bool m_destroyed = false;
    SoftKeyBar* m_menuBar = nullptr;
    CaptionBar* m_captionBar = nullptr;
    QHash<int, int> m_timers;  // Qt timer id -> program timer id
};

} // namespace vellumo
