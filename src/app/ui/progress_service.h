#pragma once

#include <QPointer>
#include <QString>

#include "app/ui/frm_progress_form.h"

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
};

// Creates the progress window for a scope unless one exists, and deletes it again at the end of
// the scope (also when the operation fails), leaving an outer user's window alone.
class ScopedProgress
{
public:
    explicit ScopedProgress(ProgressService& progress);
    ~ScopedProgress();
    ScopedProgress(const ScopedProgress&) = delete;
    ScopedProgress& operator=(const ScopedProgress&) = delete;
    bool Created() const { return m_created; }

private:
    ProgressService& m_progress;
    bool m_created;
};
