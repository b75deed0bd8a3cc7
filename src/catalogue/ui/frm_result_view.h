#pragma once

#include "catalogue/catalogue_records.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/catalogue_record_commands.h"
#include "catalogue/ui/catalogue_tools.h"

#include <QMainWindow>
#include <memory>

class MainServices;
class QAction;
class QLabel;
class TMP3ListView;
class TRegObject;
class TdmOrvane;

// "Orvane - Database search result": the records a search found, with the record commands of the
// Database Explorer's list.
class TfrmResultView : public QMainWindow
{
    Q_OBJECT

public:
    TfrmResultView(MainServices& services, TRegObject& settings, TdmOrvane& catalogue,
                   CatalogueDialogs& dialogs, const CatalogueTools& tools,
                   QWidget* parent = nullptr);
    ~TfrmResultView() override;

    // Lists the records of the statement; the catalogue's message when it cannot be run.
    SqlStatus ShowResults(const cataloguerecords::RecordQuery& query);
    // Runs the last search again (after its layout or the catalogue changed).
    SqlStatus ShowResultsAgain() { return ShowResults(cataloguerecords::RecordQuery(m_query)); }

    TMP3ListView* lvResult = nullptr;
    QString StatusText() const;
    QAction* actPlay = nullptr;
    QAction* actMakeList = nullptr;
    QAction* actDelete = nullptr;
    QAction* actAddToFavoriter = nullptr;
    QAction* actEditRecords = nullptr;
    QAction* actSelectAll = nullptr;
    QAction* actSelectNone = nullptr;
    QAction* actSelectInverted = nullptr;
    CatalogueRecordCommands& Records() { return *m_records; }

private:
    void selectionChanged();
    void showCount();

    MainServices& m_services;
    TRegObject& m_settings;
    // The commands show their questions through the search dialog's dialogs.
    std::unique_ptr<CatalogueDialogs> m_dialogsView;
    std::unique_ptr<CatalogueRecordCommands> m_records;
    QLabel* m_status = nullptr;
    bool m_bulk = false;
    cataloguerecords::RecordQuery m_query;
};
