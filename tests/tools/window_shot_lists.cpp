// Sample windows of list making for window_shot: the make-list wizard on its HTML editor with
// rows and classes, and the style sheet editor.
#include "base/settings/reg_object.h"
#include "explorer/explorer_window_fakes.h"
#include "listmaking/list_templates.h"
#include "listmaking/ui/frm_css_create.h"
#include "listmaking/ui/frm_make_list.h"
#include "listmaking/ui/html_template_editor.h"
#include "window_shot.h"

#include <QTemporaryDir>

namespace {

// The settings path is built from dir, so dir has to be declared before settings.
struct ListSample
{
    QTemporaryDir dir;
    TRegObject settings{dir.path() + "/shot.ini"};
    FakeServices services;
};

ListSample& listSample()
{
    // Allocated once and never deleted, so the services and settings that the wizard takes stay
    // valid for as long as the process runs.
    static ListSample* s = new ListSample;
    return *s;
}

std::unique_ptr<QWidget> makeListWizard()
{
    ListSample& s = listSample();
    // Set before the wizard is constructed, so that the wizard finds the folder from the start.
    s.settings.SetMakelistMP3EHTMLPath(s.dir.path() + "/html/");
    auto wizard = std::make_unique<TfrmMakeList>(s.services, s.settings);
    wizard->Prepare();
    wizard->SetListType(TfrmMakeList::Html);
    wizard->Next();
    wizard->Next();
    // The fields can be chosen only after two steps forward; one more step follows before the
    // template is read from the HTML editor.
    wizard->SetSelectedFields({"Current Track", "Artist", "Title", "Album", "Song Length"});
    wizard->Next();
    // The template is read, changed and written back, so everything in it but the title stays as
    // the wizard made it.
    HtmlTemplate html = wizard->HtmlEditor()->Template();
    html.docTitle = "My albums";
    wizard->HtmlEditor()->SetTemplate(html);
    wizard->resize(900, 560);
    return wizard;
}

std::unique_ptr<QWidget> cssEditor()
{
    auto dialog = std::make_unique<TfrmCSSCreate>();
    CssClassSettings settings;
    settings.name = "Title";
    settings.family = "Arial,Helvetica,sans-serif";
    settings.size = "12";
    settings.color = "456789";
    settings.bold = true;
    dialog->SetSettings(settings, false);
    return dialog;
}

} // namespace

std::vector<Shot> ListShots()
{
    return {{"make-list-wizard", "make-list-wizard.png", makeListWizard},
            {"css-editor", "css-editor.png", cssEditor}};
}
