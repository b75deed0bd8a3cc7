#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;

// One field of the editor and wizard forms: a caption above a row holding an optional save box,
// the editor and a lock. A locked field keeps its value (and save box) when the form is cleared
// for the next file; the save box says whether the value is written at all. Remember() marks the
// value just loaded, and IsChanged() tells whether the user has changed it since: typing the
// remembered value back makes the field unchanged again.
class TLabelledField : public QWidget
{
    Q_OBJECT
public:
    QString Caption() const;
    void SetCaption(const QString& caption);

    // The value as text: what the change tracking compares and what the forms read and write.
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;

    virtual bool IsLocked() const;
    virtual void SetLocked(bool locked);
    // Whether the value is to be written. Kept also while the box is hidden.
    bool IsSaved() const;
    void SetSaved(bool saved);

    virtual void SetLockVisible(bool visible);
    bool IsLockVisible() const;
    void SetSaveBoxVisible(bool visible);
    bool IsSaveBoxVisible() const;

    // Empties an unlocked field and clears its save box; a locked field keeps both.
    virtual void Clear();
    // The current value and save state become the ones IsChanged() compares with.
    void Remember();
    bool IsChanged() const;

signals:
    // The user changed the value or the save box. Setters and Clear() do not emit it, so filling
    // a form from a file is not an edit.
    void changed();
    // The keyboard focus left the editor (forms capitalise the text then).
    void left();

protected:
    TLabelledField(const QString& caption, QWidget* parent);

    // Puts the editor between the save box and the lock and makes it the caption's buddy, so the
    // caption's mnemonic reaches it.
    void SetEditor(QWidget* editor);
    // The row of the save box, the editor and the lock, for fields with more than one editor.
    QHBoxLayout* Row() const { return m_row; }
    QAbstractButton* LockBox() const { return m_lock; }
    // Sets the value the way Clear() does, whether locked or not.
    virtual void ClearValue() = 0;
    // Connected to the editors' change signals: a change that no setter made is an edit.
    void NoteEdit();
    // Watches an editor for the focus leaving it.
    void WatchFocus(QWidget* editor);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Held by setters, so the editors' change signals they cause are not taken for edits.
    class Quiet
    {
    public:
        explicit Quiet(TLabelledField* field) : m_field(field) { ++m_field->m_quiet; }
        ~Quiet() { --m_field->m_quiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        TLabelledField* m_field;
    };

    // A lock: a small toggle showing a padlock, open or shut, named after the field for screen
    // readers.
    static QAbstractButton* MakeLockBox(const QString& objectName, const QString& fieldCaption,
                                        QWidget* parent);

private:
    QLabel* m_caption;
    QCheckBox* m_save;
    QAbstractButton* m_lock;
    QHBoxLayout* m_row;
    QString m_rememberedText;
    bool m_rememberedSaved = false;
    int m_quiet = 0;
};
