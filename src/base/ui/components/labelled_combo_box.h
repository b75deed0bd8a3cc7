#pragma once

#include "base/ui/components/labelled_field.h"

#include <QStringList>

class QComboBox;

// A labelled drop-down. Editable, it is a text field with a history list that completes what is
// typed inline, without regard to case. As a drop-down list (genres, media types) it offers only
// its entries, after an empty first entry that stands for "none".
class TLabelledComboBox : public TLabelledField
{
    Q_OBJECT
public:
    enum class Kind { Editable, DropDownList };

    explicit TLabelledComboBox(const QString& caption, Kind kind = Kind::Editable,
                               QWidget* parent = nullptr);

    Kind ComboKind() const { return m_kind; }

    // Editable: the text as typed. Drop-down list: the chosen entry; setting a text that no
    // entry equals (case and all) chooses the empty entry.
    QString Text() const override;
    void SetText(const QString& text) override;

    // The entries, in the given order; a drop-down list puts the empty entry before them. The
    // text stays as it was (a drop-down list keeps it when an entry still equals it).
    void SetItems(const QStringList& items);
    // The entries without the empty one of a drop-down list.
    QStringList Items() const;
    // At most this many characters typed (editable only).
    void SetMaxLength(int length);

    QComboBox* Editor() const { return m_combo; }

protected:
    void ClearValue() override;

private:
    Kind m_kind;
    QComboBox* m_combo;
};
