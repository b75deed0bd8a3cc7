#pragma once

#include "explorer/ate_lyrics3.h"
#include "explorer/ui/ate/ate_dialogs.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class MainServices;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TRegObject;

// "Lyrics3 Tag Editor": the Lyrics3 v2 block of the selected files, one file at a time: title,
// artist, album, author, the lyrics with their time stamps and the information lines. "Save"
// writes the block through the tag writer (in place at the end of the file); a block without
// any text is taken away.
class TfrmLyrics3Editor : public QDialog
{
    Q_OBJECT
public:
    TfrmLyrics3Editor(MainServices& services, TRegObject& settings, const QStringList& files,
                      QWidget* parent = nullptr);

    void SetDialogs(std::unique_ptr<AteDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    // Shows file index of the selection; false when the user kept the changes of the file shown.
    bool ShowFile(int index);
    // Writes the form into the file shown; false (the user told why) when it could not.
    bool Save();
    Lyrics3Values FormValues() const;
    bool HasChanges() const { return FormValues() != m_loaded; }

protected:
    void reject() override;

private:
    void insertStamp();
    // Asks to save changes before they would be lost; false when the user cancels.
    bool offerChanges();

    MainServices& m_services;
    TRegObject& m_settings;
    std::unique_ptr<AteDialogs> m_dialogs;
    QStringList m_files;
    int m_current = -1;
    Lyrics3Values m_loaded;
    QComboBox* m_file;
    QLabel* m_state;
    QLineEdit* m_title;
    QLineEdit* m_artist;
    QLineEdit* m_album;
    QLineEdit* m_author;
    QPlainTextEdit* m_lyrics;
    QPlainTextEdit* m_info;
};
