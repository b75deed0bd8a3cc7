#pragma once

#include <QGroupBox>
#include <QList>

class QRadioButton;
class THtmlColorEdit;

// "Coloring Mode" and "Tag Coloring" of a list: no colouring or a row colour per tag set, and
// for file lists the colour of texts taken from ID3v1. Colours are the stored 0x00BBGGRR values.
class TagColourPanel : public QWidget
{
    Q_OBJECT
public:
    enum class TextColour { Without, With };
    explicit TagColourPanel(TextColour textColour, QWidget* parent = nullptr);

    int Method() const;
    void SetMethod(int method);
    // tagSet is one of settings_groups::kTagSetColorValues.
    int Colour(int tagSetIndex) const;
    void SetColour(int tagSetIndex, int value);
    int TextColourValue() const;
    void SetTextColourValue(int value);
    void SetColouringTitle(const QString& title);

    QRadioButton* NoColouring() const { return m_none; }
    QRadioButton* TagColouring() const { return m_tag; }
    THtmlColorEdit* ColourEdit(int tagSetIndex) const { return m_colours.value(tagSetIndex); }
    THtmlColorEdit* TextColourEdit() const { return m_text; }

private:
    QRadioButton* m_none;
    QRadioButton* m_tag;
    QGroupBox* m_colourBox;
    QList<THtmlColorEdit*> m_colours;
    THtmlColorEdit* m_text = nullptr;
};
