#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

// "Available Fields" and "Selected Fields" with "A&dd", "&Add All", "&Remove", "R&emove All",
// "&Up" and "&Down": the page on which a wizard's user picks list fields in order.
class FieldChooserPage : public QWidget
{
    Q_OBJECT
public:
    FieldChooserPage(const QStringList& fields, QWidget* parent = nullptr);

    QStringList SelectedFields() const;
    // Fields not known stay out; the others leave the available list.
    void SetSelectedFields(const QStringList& fields);
    QListWidget* Available() const { return m_available; }
    QListWidget* Selected() const { return m_selected; }

private:
    void move(QListWidget* from, QListWidget* to, bool all);
    void updateButtons();
    QStringList m_fields;
    QListWidget* m_available;
    QListWidget* m_selected;
    QList<QPushButton*> m_buttons; // add, add all, remove, remove all, up, down
};
