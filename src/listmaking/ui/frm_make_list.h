#pragma once

#include "listmaking/list_templates.h"
#include "listmaking/list_writers.h"
#include "listmaking/parse_object.h"

#include <functional>

#include <QDialog>

#include <memory>

class FieldChooserPage;
class MainServices;
class MakeListDialogs;
class HtmlTemplateEditor;
class PlainTemplateEditor;
class QButtonGroup;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QLabel;
class ListSource;
class TRegObject;

// What differs between the wizard over files and the one over catalogue records.
struct MakeListKind
{
    QString caption;
    QString heading;
    const TemplateDialect& dialect;
    std::function<QString(const TRegObject&)> plainFolder;
    std::function<QString(const TRegObject&)> htmlFolder;
    // Records: previews show sample values, and the page has no generator line.
    bool records = false;
};
const MakeListKind& FileListKind();
const MakeListKind& RecordListKind();

// "Orvane - Make List Wizard": the selected files as an M3U or PLS playlist, a plain text list
// or an HTML page, with the templates of the last two created, edited or picked on its pages.
class TfrmMakeList : public QDialog
{
    Q_OBJECT
public:
    enum ListType { M3U = 0, PLS = 1, PlainText = 2, Html = 3 };
    enum Choice { Create = 0, EditExisting = 1, UseExisting = 2 };

    TfrmMakeList(MainServices& services, TRegObject& settings,
                 const MakeListKind& kind = FileListKind(), QWidget* parent = nullptr);
    ~TfrmMakeList() override;

    void SetDialogs(std::unique_ptr<MakeListDialogs> dialogs);
    void AddFile(const QString& fileName);
    // Where the list's rows come from (the files added, unless given).
    void SetSource(std::function<std::unique_ptr<ListSource>()> makeSource);
    void Prepare();

    // The buttons.
    void Next();
    void Previous();
    void CancelWizard();

    int Step() const { return m_step; }
    void SetListType(ListType type);
    void SetChoice(Choice choice, const QString& templateName = {});
    // The fields chosen on the field page, in order.
    void SetSelectedFields(const QStringList& fields);
    PlainTemplateEditor* PlainEditor() const { return m_plain; }
    HtmlTemplateEditor* HtmlEditor() const { return m_html; }

private:
    QWidget* makeTypePage();
    QWidget* makeTemplatePage();
    QWidget* makeFieldPage();
    void showPage(int page, int step);
    bool isHtml() const;
    QString templateFolder() const;
    QString extension() const;
    QString defaultName(bool html) const;
    std::unique_ptr<ListSource> makeSource() const;
    PageHead pageHead() const { return m_kind.records ? PageHead::WithoutGenerator : PageHead::WithGenerator; }
    void fillTemplateLists();
    QString chosenTemplate() const;
    bool loadTemplate(const QString& name);
    void writePlaylist(bool pls);
    void writeList();
    void saveTemplate(bool askName);
    void loadTemplateWithChooser();
    void previewList();
    void importText(bool header);
    void deleteTemplate();
    void renameTemplate();

    MainServices& m_services;
    TRegObject& m_settings;
    const MakeListKind& m_kind;
    std::function<std::unique_ptr<ListSource>()> m_makeSource;
    std::unique_ptr<MakeListDialogs> m_dialogs;
    QStringList m_files;
    TParseObject m_previewValues;
    int m_step = 0;
    bool m_defaultClassesAdded = false;

    QStackedWidget* m_pages;
    QButtonGroup* m_types;
    QLabel* m_templateHeading;
    QButtonGroup* m_choices;
    QListWidget* m_editList;
    QListWidget* m_useList;
    QPushButton* m_deleteTemplate;
    QPushButton* m_renameTemplate;
    FieldChooserPage* m_fieldChooser;
    PlainTemplateEditor* m_plain;
    HtmlTemplateEditor* m_html;
    QPushButton* m_previous;
    QPushButton* m_next;
};
