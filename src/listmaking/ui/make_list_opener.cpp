/*
 * Runs the make-list wizard modally for files or for catalogue records: the files go in first,
 * then Prepare, then exec, which returns when the wizard closes.
 */
#include "listmaking/ui/make_list_opener.h"

#include "catalogue/dm_orvane.h"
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

void OpenRecordListWizard(CatalogueToolRequest& request, TRegObject& settings)
{
    if (!request.catalogue || !request.services)
        return;
    // The ids set the number of records; value(i) gives an empty text where a name list is
    // shorter.
    QList<CatalogueListRecord> records;
    for (int i = 0; i < request.recordIds.size(); ++i)
        records.append({request.files.value(i), request.aliasNames.value(i),
                        int(request.recordIds[i])});
    TfrmMakeList wizard(*request.services, settings, RecordListKind(), request.parent);
    for (const CatalogueListRecord& record : records)
        wizard.AddFile(record.fileName);
    const QSqlDatabase db = request.catalogue->database();
    // Captures copies, so each call can build a new source; the copied database handle still
    // refers to the same connection.
    wizard.SetSource([db, records] { return std::make_unique<CatalogueListSource>(db, records); });
    wizard.Prepare();
    wizard.exec();
}
