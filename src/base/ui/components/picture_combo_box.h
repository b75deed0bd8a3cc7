#pragma once

#include <QComboBox>
#include <QIcon>
#include <QList>

// A drop-down list whose entries carry a picture beside their text: the picture types of an
// attached picture, the pictures of a skin.
class TPictureComboBox : public QComboBox
{
    Q_OBJECT
public:
    struct Item
    {
        QIcon picture;
        QString text;
    };

    explicit TPictureComboBox(QWidget* parent = nullptr);

    // Replaces the entries and chooses the first.
    void SetItems(const QList<Item>& items);
    // Entries with text only.
    void SetItems(const QStringList& texts);
    void AddItem(const QIcon& picture, const QString& text);

    // The chosen entry's text; setting a text that no entry equals chooses none.
    QString Text() const;
    void SetText(const QString& text);
    // The position of the chosen entry, -1 for none.
    int Value() const { return currentIndex(); }
    void SetValue(int index);

signals:
    // The user chose an entry; setters do not emit it.
    void changed();
};
