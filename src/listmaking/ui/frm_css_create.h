#pragma once

#include "listmaking/css_class.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTextBrowser;
class QToolButton;
class THtmlColorEdit;

// "Orvane - Cascading Style Sheets Editor": one style-sheet class of an HTML list, with a preview.
class TfrmCSSCreate : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCSSCreate(QWidget* parent = nullptr);

    // A fixed name ("Default", "Header") cannot be changed.
    void SetSettings(const CssClassSettings& settings, bool fixedName);
    // The class as set; an empty name is "Undefined".
    CssClassSettings Settings() const;
    void ShowPreview();

private:
    QComboBox* m_family;
    QLineEdit* m_size;
    QComboBox* m_unit;
    THtmlColorEdit* m_color;
    QLineEdit* m_name;
    QToolButton* m_bold;
    QToolButton* m_italic;
    QToolButton* m_underline;
    QTextBrowser* m_preview;
};
