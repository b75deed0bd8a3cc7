#include "listmaking/ui/make_list_opener.h"

#include "listmaking/catalogue_list_source.h"
#include "listmaking/ui/frm_make_list.h"

void OpenMakeListWizard(ExplorerToolRequest& request, TRegObject& settings)
{
    TfrmMakeList wizard(*request.services, settings, FileListKind(), request.parent);
    for (const QString& file : request.files)
        wizard.AddFile(file);
    wizard.Prepare();
    wizard.exec();
}

void OpenRecordListWizard(QWidget* parent, MainServices& services, TRegObject& settings,
                          const QSqlDatabase& db, const QList<CatalogueListRecord>& records)
{
    TfrmMakeList wizard(services, settings, RecordListKind(), parent);
    for (const CatalogueListRecord& record : records)
        wizard.AddFile(record.fileName);
    wizard.SetSource([db, records] { return std::make_unique<CatalogueListSource>(db, records); });
    wizard.Prepare();
    wizard.exec();
}
