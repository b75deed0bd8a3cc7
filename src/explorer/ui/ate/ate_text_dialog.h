#pragma once

#include "explorer/ui/ate/ate_dialogs.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The one dialog of the text lists: user texts, lyrics, comments, user links, terms of use and
// the credit lists. It shows a language, a description and the text as its spec asks; "Import"
// loads a text file into the text.
class TfrmATETextDialog : public QDialog
{
    Q_OBJECT
public:
    TfrmATETextDialog(const AteTextDialogSpec& spec, const AteTextInput& input,
                      QWidget* parent = nullptr);

    AteTextInput Input() const;

private:
    QComboBox* m_language = nullptr;
    QLineEdit* m_description = nullptr;
    QPlainTextEdit* m_text;
};
