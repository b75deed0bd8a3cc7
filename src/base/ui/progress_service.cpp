/*
 * Keeps at most one progress form and forwards calls to it while it exists. Create builds, places
 * and shows the form, Delete destroys it and reactivates the window used before. The forwarding
 * methods test m_form, which turns null when the form is destroyed, also by its parent.
 */
#include "base/ui/progress_service.h"

#include "base/skin/skin_object.h"
#include "base/ui/frm_progress_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

ProgressService::ProgressService(QWidget* owner, const TSkinObject& skin)
    : m_owner(owner), m_skin(skin)
{
}

ProgressService::~ProgressService()
{
    Delete();
}

void ProgressService::Create()
{
    if (m_form)
        return;
    // Read before the form is shown, because showing it can change the active window.
    m_wasActive = QApplication::activeWindow();
    m_form = new TfrmProgressForm(m_owner);
    QRect area(0, 0, 800, 600);
    if (m_owner && m_owner->isVisible())
        area = m_owner->geometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Centres the form: in the fallback area of 800 by 600 a form of 380 by 124 lands at 210, 238.
    m_form->move(area.center() - m_form->rect().center());
    m_form->show();
    m_form->raise();
}

void ProgressService::Delete()
{
    if (m_form) {
        m_form->hide();
        // The deletion clears the QPointer, so Exists turns false and the next Create builds a new
        // form.
        delete m_form.data();
        if (m_wasActive && m_wasActive->isVisible())
            m_wasActive->activateWindow();
    }
}

void ProgressService::SetProgressCommand(const QString& text, int animation)
{
    if (m_form)
        m_form->SetCommand(text, animation);
}

void ProgressService::SetProgressMax(int maximum)
{
    if (m_form)
        m_form->SetMax(maximum);
}

void ProgressService::StepProgress()
{
    if (m_form)
        m_form->Step();
}

void ProgressService::StepProgressText(const QString& text)
{
    if (m_form)
        m_form->StepText(text);
}

void ProgressService::ShowProgressImage(int tile)
{
    if (m_form)
        m_form->ShowImage(m_skin.ProgressImage(tile));
}

void ProgressService::AnimateProgress()
{
    if (m_form)
        m_form->Animate();
}

void ProgressService::LowerProgressCommand()
{
    if (m_form)
        m_form->LowerCommand();
}
