/*
 * Puts text and index setters on a QComboBox and reports only choices made by hand, so setters
 * need no guard against their own signals.
 */
#include "base/ui/components/picture_combo_box.h"

TPictureComboBox::TPictureComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName("pictureCombo");
    setIconSize(QSize(24, 24));
    // Only a choice by hand is an edit; activated is not sent for changes made in code.
    connect(this, &QComboBox::activated, this, &TPictureComboBox::changed);
}

void TPictureComboBox::SetItems(const QList<Item>& items)
{
    // The first entry added to the emptied box becomes the chosen one; an empty list leaves none
    // chosen.
    clear();
    for (const Item& item : items)
        addItem(item.picture, item.text);
}

void TPictureComboBox::SetItems(const QStringList& texts)
{
    clear();
    addItems(texts);
}

void TPictureComboBox::AddItem(const QIcon& picture, const QString& text)
{
    addItem(picture, text);
}

QString TPictureComboBox::Text() const
{
    return currentText();
}

void TPictureComboBox::SetText(const QString& text)
{
    // No match gives -1, which deselects; among equal texts the first is chosen.
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TPictureComboBox::SetValue(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}
