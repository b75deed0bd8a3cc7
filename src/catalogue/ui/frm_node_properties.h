#pragma once

#include <QDialog>
#include <QStringList>

class CatalogueDialogs;
class QLineEdit;
class QSqlDatabase;
class QVBoxLayout;
class TPictureComboBox;

// The properties dialogs of the Database Explorer's tree nodes: a heading, lines of counts and
// dates, and for collections and aliases the fields that can be changed.
class TfrmNodeProperties : public QDialog
{
    Q_OBJECT

public:
    TfrmNodeProperties(const QString& caption, const QString& heading, const QStringList& lines,
                       QWidget* parent = nullptr);
    const QStringList& Lines() const { return m_lines; }

protected:
    // The layout the fields go into, above the lines.
    QVBoxLayout* fields() const { return m_fields; }

private:
    QStringList m_lines;
    QVBoxLayout* m_fields = nullptr;
};

// "Orvane - Collection Properties": counts, dates and the collection's name.
class TfrmCollectionProperties : public TfrmNodeProperties
{
    Q_OBJECT

public:
    // Reads the counts; false with the message when the catalogue cannot be read.
    static TfrmCollectionProperties* Create(QSqlDatabase& db, int cid, const QString& name,
                                            CatalogueDialogs& dialogs, QWidget* parent,
                                            QString& message);
    // The name after OK ("" when unchanged or cancelled).
    QString NewName() const { return m_newName; }

    QLineEdit* edtName = nullptr;

private:
    TfrmCollectionProperties(QSqlDatabase& db, int cid, const QString& name,
                             const QStringList& lines, CatalogueDialogs& dialogs,
                             QWidget* parent);
    void btnOKClick();

    QSqlDatabase& m_db;
    int m_cid;
    QString m_name;
    QString m_newName;
    CatalogueDialogs& m_dialogs;
};

// "Orvane - Alias Properties": counts, dates, name, icon and map path.
class TfrmAliasProperties : public TfrmNodeProperties
{
    Q_OBJECT

public:
    static TfrmAliasProperties* Create(QSqlDatabase& db, int aid, const QString& name,
                                       CatalogueDialogs& dialogs, QWidget* parent,
                                       QString& message);
    bool Changed() const { return m_changed; }

    QLineEdit* edtName = nullptr;
    TPictureComboBox* cmbIcon = nullptr;
    QLineEdit* edtMapPath = nullptr;

private:
    TfrmAliasProperties(QSqlDatabase& db, int aid, const QString& name, int iconIndex,
                        const QString& mapPath, const QStringList& lines,
                        CatalogueDialogs& dialogs, QWidget* parent);
    void btnOKClick();

    QSqlDatabase& m_db;
    int m_aid;
    QString m_name;
    int m_icon;
    QString m_mapPath;
    bool m_changed = false;
    CatalogueDialogs& m_dialogs;
};
