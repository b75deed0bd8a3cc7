/*
 * Leads the user from a list type, and for text and HTML lists a template, to the written file.
 * m_step drives it: 0 is the type page, 1 to 3 are template, fields and editor of a plain list, 4
 * to 6 the same for HTML, and folder and extension follow from it. Next and Previous change the
 * step, and both kinds share the template and field pages. Templates are held in the two editors,
 * which the list writers read even when no editor is shown. Files must be added before Prepare,
 * which takes preview values from the first one.
 */
#include "listmaking/ui/frm_make_list.h"

#include "listmaking/ui/field_chooser_page.h"

#include "base/files/folder_services.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/files/bounded_file_read.h"
#include "base/files/local_path.h"
#include "base/ui/batch_progress_window.h"
#include "listmaking/list_fields.h"
#include "listmaking/list_source.h"
#include "listmaking/list_writers.h"
#include "listmaking/template_folder.h"
#include "listmaking/ui/field_chooser_page.h"
#include "listmaking/ui/html_template_editor.h"
#include "listmaking/ui/make_list_dialogs.h"
#include "listmaking/ui/plain_template_editor.h"
#include "listmaking/ui/template_rows_editor.h"
#include "player/playlists/playlist_files.h"
#include "tags/mp3/mp3_object.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr char kChooseFields[] =
    "You must choose one ore more fields\r\nbefore you can proceed to the next step.";
constexpr char kSelectTemplate[] = "You must select a template to load.";
constexpr char kSaveBeforeRunning[] = "Would you like to save the template before running\r\nthe "
                                      "wizard?";

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    // Scales the default size: 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}

} // namespace

TfrmMakeList::TfrmMakeList(MainServices& services, TRegObject& settings, const MakeListKind& kind,
                           QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings), m_kind(kind), m_dialogs(std::make_unique<MakeListDialogs>()),
      m_pages(new QStackedWidget(this)), m_plain(new PlainTemplateEditor(kind.dialect.fields, this)),
      m_html(new HtmlTemplateEditor(kind.dialect.fields, this)), m_previous(new QPushButton("&Previous", this)),
      m_next(new QPushButton("&Next", this))
{
    setObjectName("frmMakeList");
    setWindowTitle(kind.caption);
    auto* title = heading(kind.heading, this);
    // Both editors start under a default name, since either can be reached without loading a
    // template.
    m_plain->SetTemplateName(defaultName(false));
    m_html->SetTemplateName(defaultName(true));
    // The order fixes the page indexes that showPage takes: 0 type, 1 template, 2 fields, 3 plain
    // editor, 4 HTML editor. makeTypePage also creates m_types, which the end of the constructor
    // needs.
    m_pages->addWidget(makeTypePage());
    m_pages->addWidget(makeTemplatePage());
    m_pages->addWidget(makeFieldPage());
    m_pages->addWidget(m_plain);
    m_pages->addWidget(m_html);
    // m_dialogs is looked up when a class is edited, so an object set later through SetDialogs is
    // used here too.
    m_html->editClass = [this](CssClassSettings& s, bool fixed) {
        return m_dialogs->EditCssClass(this, s, fixed);
    };
    // Both editors share these handlers. Previewing, saving and importing tell from the current
    // page which editor asked; loading tells it from the step.
    for (TemplateEditorBase* editor : {static_cast<TemplateEditorBase*>(m_plain),
                                       static_cast<TemplateEditorBase*>(m_html)}) {
        connect(editor, &TemplateEditorBase::previewRequested, this, &TfrmMakeList::previewList);
        connect(editor, &TemplateEditorBase::loadRequested, this,
                &TfrmMakeList::loadTemplateWithChooser);
        connect(editor, &TemplateEditorBase::saveRequested, this, [this] { saveTemplate(false); });
        connect(editor, &TemplateEditorBase::saveAsRequested, this, [this] { saveTemplate(true); });
        connect(editor, &TemplateEditorBase::importRequested, this, &TfrmMakeList::importText);
    }

    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    m_previous->setObjectName("btnPrevious");
    m_next->setObjectName("btnNext");
    m_next->setDefault(true);
    m_previous->setEnabled(false);
    connect(cancel, &QPushButton::clicked, this, &TfrmMakeList::CancelWizard);
    connect(m_previous, &QPushButton::clicked, this, &TfrmMakeList::Previous);
    connect(m_next, &QPushButton::clicked, this, &TfrmMakeList::Next);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(820, 560);

    // A stored value from 0 to 3 is a button id of the type page. Another value, such as the -1
    // stored when a new plain template is begun, leaves every type unchecked.
    const int last = m_settings.GetMakelistLastTemplate();
    if (last >= 0 && last <= 3)
        m_types->button(last)->setChecked(true);
}

// MakeListDialogs is a complete type here, which the unique_ptr in m_dialogs needs in order to
// delete it.
TfrmMakeList::~TfrmMakeList() = default;

// Takes ownership and destroys the former dialogs object, so a pointer to that one must not be
// used afterwards.
void TfrmMakeList::SetDialogs(std::unique_ptr<MakeListDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void TfrmMakeList::AddFile(const QString& fileName)
{
    m_files.append(fileName);
}

void TfrmMakeList::SetSource(std::function<std::unique_ptr<ListSource>()> makeSource)
{
    m_makeSource = std::move(makeSource);
}

// A source set through SetSource takes the place of the added files. Each preview and each written
// list asks for its own source, and for files the options are read from the settings at that
// moment.
std::unique_ptr<ListSource> TfrmMakeList::makeSource() const
{
    if (m_makeSource)
        return m_makeSource();
    return std::make_unique<FileListSource>(m_files, ReadMP3Options(m_settings));
}

QString TfrmMakeList::extension() const
{
    return isHtml() ? m_kind.dialect.htmlExtension : m_kind.dialect.plainExtension;
}

// The kind is an argument because the constructor names both editors, whatever the step. The name
// carries its extension, which TemplatePath then does not add again.
QString TfrmMakeList::defaultName(bool html) const
{
    return QString("Noname00") + (html ? m_kind.dialect.htmlExtension : m_kind.dialect.plainExtension);
}

// Built at the first call and kept until the program ends, so a wizard may hold on to the
// reference. The folders are functions of the settings and not stored paths, so a folder changed
// in the settings counts from the next access.
const MakeListKind& FileListKind()
{
    static const MakeListKind kind{
        "Orvane - Make List Wizard", "Make List Wizard", FileTemplates(),
        [](const TRegObject& s) { return s.GetMakelistMP3EPlainTextPath(); },
        [](const TRegObject& s) { return s.GetMakelistMP3EHTMLPath(); }, false};
    return kind;
}

// Differs from FileListKind in its captions, templates and folders, and in the closing true, which
// makes Prepare show sample values and open no file.
const MakeListKind& RecordListKind()
{
    static const MakeListKind kind{
        "Orvane - Database Make List Wizard", "Database Make List Wizard", CatalogueTemplates(),
        [](const TRegObject& s) { return s.GetMakelistDBEPlainTextPath(); },
        [](const TRegObject& s) { return s.GetMakelistDBEHTMLPath(); }, true};
    return kind;
}

// Without a file, or when the first one cannot be read, the preview values stay empty. Both
// editors get the same values.
void TfrmMakeList::Prepare()
{
    // Lets the field step add the default style classes once more.
    m_defaultClassesAdded = false;
    // The row previews show the first file's values; a list of records shows sample values.
    m_previewValues = TParseObject(m_kind.dialect.fields);
    if (m_kind.records) {
        m_previewValues.LoadSampleValues();
    } else if (!m_files.isEmpty()) {
        TMP3Object file(ReadMP3Options(m_settings));
        if (file.LoadFromFile(LocalPath(m_files.first()), true))
            m_previewValues.LoadValues(file, m_files.first());
    }
    m_plain->SetPreviewValues(m_previewValues);
    m_html->SetPreviewValues(m_previewValues);
}

QWidget* TfrmMakeList::makeTypePage()
{
    auto* page = new QWidget(this);
    page->setObjectName("frameMListWiz11");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading("Which Type Of List Would You Like To Create?", page));
    m_types = new QButtonGroup(page);
    const std::pair<const char*, const char*> kinds[] = {
        {"M3U playlist", "A playlist most players read: the files, one per line."},
        {"PLS playlist", "A playlist with numbered entries, titles and lengths."},
        {"Plain text list", "A text file with a line per file, built from a template."},
        {"HTML list", "A web page with a table row per file, built from a template with styles."}};
    auto* grid = new QGridLayout;
    // The loop index becomes the button id, so the order of kinds must match the ListType values
    // that Next compares and the 0 to 3 that the constructor accepts.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(kinds[i].first, page);
        m_types->addButton(radio, i);
        auto* description = new QLabel(kinds[i].second, page);
        description->setWordWrap(true);
        grid->addWidget(radio, i, 0);
        grid->addWidget(description, i, 1);
    }
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget* TfrmMakeList::makeTemplatePage()
{
    auto* page = new QWidget(this);
    page->setObjectName("frameMListWiz21");
    // Stays empty until Next knows whether a plain or an HTML template is wanted.
    m_templateHeading = heading(QString(), page);
    m_choices = new QButtonGroup(page);
    auto* create = new QRadioButton("&Create a new template", page);
    auto* edit = new QRadioButton("&Edit an existing template", page);
    auto* use = new QRadioButton("&Use an existing template", page);
    m_choices->addButton(create, Create);
    m_choices->addButton(edit, EditExisting);
    m_choices->addButton(use, UseExisting);
    create->setChecked(true);
    m_editList = new QListWidget(page);
    m_editList->setObjectName("lbEditTemplates");
    m_useList = new QListWidget(page);
    m_useList->setObjectName("lbUseTemplates");
    m_deleteTemplate = new QPushButton("&Delete", page);
    m_renameTemplate = new QPushButton("&Rename", page);
    m_deleteTemplate->setEnabled(false);
    m_renameTemplate->setEnabled(false);
    // Pressing a name also checks the radio button of its list and clears the other list, so that
    // choice and selection agree when chosenTemplate reads them.
    const auto entered = [this](QListWidget* list, Choice choice) {
        m_choices->button(choice)->setChecked(true);
        (list == m_editList ? m_useList : m_editList)->clearSelection();
        m_deleteTemplate->setEnabled(true);
        m_renameTemplate->setEnabled(true);
    };
    // The slots copy "entered", a local that is gone when they run. itemPressed comes from the
    // mouse alone, so clearing or refilling a list does not run them.
    connect(m_editList, &QListWidget::itemPressed, this, [=, this] { entered(m_editList, EditExisting); });
    connect(m_useList, &QListWidget::itemPressed, this, [=, this] { entered(m_useList, UseExisting); });
    connect(m_deleteTemplate, &QPushButton::clicked, this, &TfrmMakeList::deleteTemplate);
    connect(m_renameTemplate, &QPushButton::clicked, this, &TfrmMakeList::renameTemplate);

    auto* lists = new QGridLayout;
    lists->addWidget(edit, 0, 0);
    lists->addWidget(use, 0, 1);
    lists->addWidget(m_editList, 1, 0);
    lists->addWidget(m_useList, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_deleteTemplate);
    buttons->addWidget(m_renameTemplate);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_templateHeading);
    layout->addWidget(create);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmMakeList::makeFieldPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("frameMListWiz31");
    m_fieldChooser = new FieldChooserPage(m_kind.dialect.fields.SortedNames(), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading("Which Fields You Would Like To Use?", page));
    layout->addWidget(m_fieldChooser, 1);
    return page;
}

void TfrmMakeList::SetListType(ListType type)
{
    m_types->button(type)->setChecked(true);
}

// Call it after Next has left the type page: that step fills the lists and sets the choice itself,
// so an earlier call would find no names and be overruled. Create has no list, and templateName is
// then ignored.
void TfrmMakeList::SetChoice(Choice choice, const QString& templateName)
{
    m_choices->button(choice)->setChecked(true);
    QListWidget* list = choice == EditExisting ? m_editList : choice == UseExisting ? m_useList : nullptr;
    if (list)
        for (QListWidgetItem* item : list->findItems(templateName, Qt::MatchExactly))
            list->setCurrentItem(item);
}

void TfrmMakeList::SetSelectedFields(const QStringList& fields)
{
    m_fieldChooser->SetSelectedFields(fields);
}

// The step must be set before anything that asks for the template folder or the extension, since
// both are decided here.
bool TfrmMakeList::isHtml() const
{
    return m_step >= 4;
}

QString TfrmMakeList::templateFolder() const
{
    return isHtml() ? m_kind.htmlFolder(m_settings) : m_kind.plainFolder(m_settings);
}

// Both lists get the same names. Refilling drops the selection, so Delete and Rename stay off
// until a name is pressed.
void TfrmMakeList::fillTemplateLists()
{
    const QStringList names = TemplateNames(templateFolder(), extension());
    m_editList->clear();
    m_useList->clear();
    m_editList->addItems(names);
    m_useList->addItems(names);
    m_deleteTemplate->setEnabled(false);
    m_renameTemplate->setEnabled(false);
}

// Only the list that belongs to the checked choice counts. An empty string means that nothing is
// selected there, and the callers stop on it.
QString TfrmMakeList::chosenTemplate() const
{
    const QListWidget* list = m_choices->checkedId() == EditExisting ? m_editList : m_useList;
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

// Page and step are separate numbers: steps 1 and 4 both show page 1, steps 2 and 5 both show page
// 2. The editors, steps 3 and 6, end their branch, so the button reads "Finish" there.
void TfrmMakeList::showPage(int page, int step)
{
    m_pages->setCurrentIndex(page);
    m_step = step;
    m_previous->setEnabled(step != 0);
    const bool last = step == 3 || step == 6;
    m_next->setText(last ? "&Finish" : "&Next");
}

// The file is read into a local template and handed to the editor only on success, so a failed
// read leaves the editor's template as it was.
bool TfrmMakeList::loadTemplate(const QString& name)
{
    const QString path = TemplatePath(templateFolder(), name, extension());
    QStringList warnings;
    Result read;
    if (isHtml()) {
        HtmlTemplate html;
        read = ReadHtmlTemplate(path, html, warnings, m_kind.dialect);
        if (read)
            m_html->SetTemplate(html);
    } else {
        PlainTemplate plain;
        read = ReadPlainTemplate(path, plain, warnings, m_kind.dialect);
        if (read)
            m_plain->SetTemplate(plain);
    }
    if (!read) {
        m_dialogs->Inform(this, read.text());
        return false;
    }
    (isHtml() ? static_cast<void>(m_html->SetTemplateName(QDir(path).dirName()))
              : m_plain->SetTemplateName(QDir(path).dirName()));
    return true;
}

// Checks the input of the current step and goes on; a return without showPage keeps the page. The
// wizard can also end before an editor is shown: with a playlist from step 0, or with an existing
// template from step 1 or 4.
void TfrmMakeList::Next()
{
    const int choice = m_choices->checkedId();
    switch (m_step) {
    case 0: {
        const int type = m_types->checkedId();
        if (type == M3U || type == PLS) {
            writePlaylist(type == PLS);
            return;
        }
        // Without a checked button checkedId is -1, and the wizard waits on the type page.
        if (type < 0)
            return;
        // Set before fillTemplateLists, which takes folder and extension from the step: with the
        // old 0, an HTML list would be offered plain templates.
        m_step = type == Html ? 4 : 1;
        m_templateHeading->setText(
            QString("Would You Like To Create A New %1 Template, Edit An Existing Or Use An "
                    "Existing Template?")
                .arg(type == Html ? "HTML" : "Plain Text"));
        fillTemplateLists();
        // A negative setting preselects Create, any other value UseExisting.
        m_choices->button(m_settings.GetMakelistLastTemplate() < 0 ? Create : UseExisting)
            ->setChecked(true);
        showPage(1, m_step);
        return;
    }
    case 1:
    case 4: {
        const bool html = m_step == 4;
        if (choice == Create) {
            if (!html)
                m_settings.SetMakelistLastTemplate(-1);
            showPage(2, html ? 5 : 2);
            return;
        }
        if (!html && choice == EditExisting)
            m_settings.SetMakelistLastTemplate(1);
        const QString name = chosenTemplate();
        if (name.isEmpty()) {
            m_dialogs->Inform(this, kSelectTemplate);
            return;
        }
        // loadTemplate has already told the user why it failed.
        if (!loadTemplate(name))
            return;
        // The template is now in its editor, where writeList reads it, so the editor page need not
        // be shown.
        if (choice == UseExisting) {
            writeList();
            return;
        }
        showPage(html ? 4 : 3, html ? 6 : 3);
        return;
    }
    case 2:
    case 5: {
        const QStringList fields = m_fieldChooser->SelectedFields();
        if (fields.isEmpty()) {
            m_dialogs->Inform(this, kChooseFields);
            return;
        }
        if (m_step == 2) {
            // The rows are built anew from the chosen fields, so going back from the editor and
            // pressing Next again drops the texts entered around the values.
            QList<PlainRow> rows;
            for (const QString& field : fields)
                rows.append({field, {}, {}});
            m_plain->Rows()->SetPlainRows(rows);
            showPage(3, 3);
        } else {
            // Starts from the editor's present template, so its other parts stay and only the rows
            // are replaced. A field F becomes a row of class "default" with the heading F and no
            // texts around its value.
            HtmlTemplate html = m_html->Template();
            html.rows.clear();
            for (const QString& field : fields)
                html.rows.append({field, "default", {}, {}, field});
            // Moving back and forth between fields and editor must not add the same classes twice.
            if (!m_defaultClassesAdded) {
                html.classes += DefaultCssClasses();
                m_defaultClassesAdded = true;
            }
            m_html->SetTemplate(html);
            showPage(4, 6);
        }
        return;
    }
    case 3:
    case 6: {
        const int rows = m_step == 3 ? m_plain->Rows()->RowCount() : m_html->Rows()->RowCount();
        if (rows == 0) {
            m_dialogs->Inform(this, kChooseFields);
            return;
        }
        // Only a new template is offered for saving. Changes to a loaded one go into this list,
        // but reach its file only when saving is asked for in the editor.
        if (choice == Create && m_dialogs->AskYesNo(this, kSaveBeforeRunning))
            saveTemplate(false);
        writeList();
        return;
    }
    default:
        return;
    }
}

// Steps 1 and 4 return to the type page; the later steps go back within their own branch, so a
// plain list stays plain.
void TfrmMakeList::Previous()
{
    const int choice = m_choices->checkedId();
    switch (m_step) {
    case 1:
    case 4:
        if (m_step == 4)
            m_html->SetTemplateName(defaultName(true));
        showPage(0, 0);
        break;
    case 2:
        showPage(1, 1);
        break;
    case 5:
        showPage(1, 4);
        break;
    case 3:
    case 6:
        // A new template came through the field page, a loaded one straight from the template
        // page, so each goes back the way it came.
        if (choice == Create) {
            showPage(2, m_step == 3 ? 2 : 5);
        } else {
            // The loaded template's name is dropped, so that a new template begun afterwards is
            // not saved under it.
            if (m_step == 3)
                m_plain->SetTemplateName(defaultName(false));
            else
                m_html->SetTemplateName(defaultName(true));
            // As in Next, the step is set before fillTemplateLists reads it. The lists are
            // refilled because templates may have been saved from the editor meanwhile.
            m_step = m_step == 3 ? 1 : 4;
            fillTemplateLists();
            showPage(1, m_step);
        }
        break;
    default:
        break;
    }
}

// Stores the id of the checked type, or -1 when none is checked; the constructor reads the same
// setting.
void TfrmMakeList::CancelWizard()
{
    m_settings.SetMakelistLastTemplate(m_types->checkedId());
    reject();
}

// The entries come from m_files alone: a playlist uses neither a template nor a source set through
// SetSource.
void TfrmMakeList::writePlaylist(bool pls)
{
    const QString file =
        pls ? m_dialogs->SaveFile(this, "Save playlist",
                                  "PLS Playlists (*.pls)|*.pls|All Playlist Files (*.m3u; *.pls)|*.pls;*.m3u",
                                  "pls")
            : m_dialogs->SaveFile(this, "Save playlist",
                                  "M3U Playlists (*.m3u)|*.m3u|All Playlist Files (*.m3u; *.pls)|*.pls;*.m3u",
                                  "m3u");
    if (!file.isEmpty()) {
        const PlaylistStatus saved = pls ? SavePLS(file, m_files) : SaveM3U(file, m_files);
        if (!saved.ok)
            m_dialogs->Inform(this, saved.error);
    }
    accept();
}

// Runs from the template page as well as from an editor, so the kind is taken from the step and
// not from the current page.
void TfrmMakeList::writeList()
{
    const bool html = isHtml();
    const QString file = m_dialogs->SaveFile(
        this, "Select a filename for the list",
        html ? "HTML files (*.html, *.htm)|*.html;*.htm|All files (*.*)|*.*"
             : "Text files (*.txt)|*.txt|All files (*.*)|*.*",
        html ? "html" : "txt");
    // A cancelled file dialog leaves the wizard open at its present step.
    if (file.isEmpty())
        return;
    const std::unique_ptr<ListSource> source = makeSource();
    BatchProgressWindow progress(m_services, nullptr, "Creating list...", 3);
    // Override cursors are stacked, so this one needs the matching restore below, which comes
    // before a message can be shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result written = html ? WriteHtmlPage(file, *source, m_html->Template(), progress, pageHead())
                                : WritePlainList(file, *source, m_plain->Template(), progress);
    QApplication::restoreOverrideCursor();
    if (!written)
        m_dialogs->Inform(this, written.text());
    accept();
}

// Called only while an editor is shown, so the current page tells the kind. Without askName the
// editor's present name is used and no question is asked about an existing file.
void TfrmMakeList::saveTemplate(bool askName)
{
    const bool html = m_pages->currentWidget() == m_html;
    QString name = html ? m_html->TemplateName() : m_plain->TemplateName();
    const QString ext = html ? m_kind.dialect.htmlExtension : m_kind.dialect.plainExtension;
    const QString folder = html ? m_kind.htmlFolder(m_settings) : m_kind.plainFolder(m_settings);
    if (askName) {
        if (!m_dialogs->GetText(this, "Save template",
                                html ? "Template description: " : "Template decription: ", name))
            return;
        if (!IsTemplateName(name))
            return;
        // The test uses the same full path that is handed to the writer below: with the extension
        // ".ext", the name "a" tests for "a.ext".
        const QString path = TemplatePath(folder, name, ext);
        if (QFileInfo::exists(path) &&
            !m_dialogs->AskYesNo(this, QString(html ? "Rename template \"%1\" already exists.\r\r"
                                                      "Would you like to overwrite the existing "
                                                      "template?"
                                                    : "Template \"%1\" already exists.\r\rWould "
                                                      "you like to overwrite the existing "
                                                      "template?")
                                           .arg(name)))
            return;
    }
    // The folder need not exist before the first template is saved; mkpath also creates missing
    // parents.
    QDir().mkpath(folder);
    QString saved;
    const Result written =
        html ? WriteHtmlTemplate(TemplatePath(folder, name, ext), m_html->Template(), &saved,
                                 m_kind.dialect)
             : WritePlainTemplate(TemplatePath(folder, name, ext), m_plain->Template(), &saved,
                                  m_kind.dialect);
    if (!written) {
        m_dialogs->Inform(this, written.text());
        return;
    }
    // The editor takes over the file name that the writer reports in saved, extension included.
    const QString shown = QFileInfo(saved).fileName();
    html ? m_html->SetTemplateName(shown) : m_plain->SetTemplateName(shown);
}

// An empty name means that nothing was chosen, and the editor keeps its template. Otherwise the
// loaded template replaces it and the page stays.
void TfrmMakeList::loadTemplateWithChooser()
{
    const QString name = m_dialogs->ChooseTemplate(this, TemplateNames(templateFolder(), extension()));
    if (!name.isEmpty())
        loadTemplate(name);
}

// Writes the list as writeList does, but to a fixed name in the temporary folder, so a preview
// replaces the last one of its kind. The wizard stays open, and the file is opened only when
// writing succeeded.
void TfrmMakeList::previewList()
{
    const bool html = m_pages->currentWidget() == m_html;
    const QString file = GetTempFolder(m_settings) + (html ? "~tmphtml.html" : "~tmpplain.txt");
    const std::unique_ptr<ListSource> source = makeSource();
    BatchProgressWindow progress(m_services, nullptr, "Creating list...", 3);
    const Result written = html ? WriteHtmlPage(file, *source, m_html->Template(), progress, pageHead())
                                : WritePlainList(file, *source, m_plain->Template(), progress);
    if (!written)
        m_dialogs->Inform(this, written.text());
    else
        m_dialogs->OpenWithDefaultProgram(file);
}

void TfrmMakeList::importText(bool header)
{
    const QString file = m_dialogs->OpenFile(this, "Select a text file to load",
                                             "Text files (*.txt)|*.txt|All files (*.*)|*.*");
    if (file.isEmpty())
        return;
    // The reader gets a limit of 16 megabytes. When it fails, the editor's texts stay as they are.
    const BoundedFileRead read = ReadRegularFile(file, 16 * kMegabyte);
    if (!read.ok) {
        m_dialogs->Inform(this, "Cannot read " + file + ": " + read.error);
        return;
    }
    // Bytes that are not valid UTF-8 become replacement characters.
    const QString text = QString::fromUtf8(read.bytes);
    if (m_pages->currentWidget() == m_html)
        m_html->ImportText(header, text);
    else
        m_plain->ImportText(header, text);
}

void TfrmMakeList::deleteTemplate()
{
    const bool fromUse = m_choices->checkedId() == UseExisting;
    const QString name = chosenTemplate();
    if (name.isEmpty())
        return;
    const QString question =
        fromUse ? "Are you sure that you would like to delete the template: " + name
                : "Are you sure that you would like to delete template\r\n\r\n" + name;
    if (!m_dialogs->AskYesNo(this, question))
        return;
    // The file goes first and the list entries after it, so a template that could not be deleted
    // stays in both lists.
    if (const Result deleted = DeleteTemplate(templateFolder(), name, extension()); !deleted) {
        m_dialogs->Inform(this, deleted.text());
        return;
    }
    // Deleting an item also takes it out of its list widget. findItems returned a separate list of
    // pointers, so the loop is not disturbed by this.
    for (QListWidget* list : {m_editList, m_useList})
        for (QListWidgetItem* item : list->findItems(name, Qt::MatchExactly))
            delete item;
}

void TfrmMakeList::renameTemplate()
{
    const QString name = chosenTemplate();
    if (name.isEmpty())
        return;
    // The present name is offered for editing. Left unchanged it ends the method, since
    // RenameTemplate would refuse it as already existing.
    QString newName = name;
    if (!m_dialogs->GetText(this, "Enter a new name for the template", "New name", newName) ||
        newName == name)
        return;
    if (const Result renamed = RenameTemplate(templateFolder(), name, newName, extension());
        !renamed) {
        m_dialogs->Inform(this, renamed.text());
        return;
    }
    // Only the text changes, so a renamed template keeps its row until the lists are next refilled
    // in name order.
    for (QListWidget* list : {m_editList, m_useList})
        for (QListWidgetItem* item : list->findItems(name, Qt::MatchExactly))
            item->setText(newName);
}
