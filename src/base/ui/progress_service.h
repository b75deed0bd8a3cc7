#pragma once

#include <QPointer>
#include <QString>

#include "base/ui/frm_progress_form.h"

class QWidget;
class TSkinObject;

// The one progress window of the program. Create and Delete are the actions actCreateProgress
// and actDeleteProgress; the other operations act on the window when it exists and do nothing
// otherwise, so nested users can share it.
class ProgressService
{
public:
    ProgressService(QWidget* owner, const TSkinObject& skin);
    ~ProgressService();

    bool Exists() const { return !m_form.isNull(); }
    TfrmProgressForm* Form() const { return m_form; }

    void Create();
    void Delete();

    void SetProgressCommand(const QString& text, int animation);
    void SetProgressMax(int maximum);
    void StepProgress();
    void StepProgressText(const QString& text);
    void ShowProgressImage(int tile);
    void AnimateProgress();
    void LowerProgressCommand();

private:
    QWidget* m_owner;
    const TSkinObject& m_skin;
    QPointer<TfrmProgressForm> m_form;
    // The window that was active when the progress window came up: it is active again after.
    QPointer<QWidget> m_wasActive;
};
