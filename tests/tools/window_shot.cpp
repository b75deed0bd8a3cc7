// Photographs windows of the program with sample content for the documentation, without a
// display:
//   QT_QPA_PLATFORM=offscreen window_shot NAME OUT.png
//   window_shot --list    the names, each with the file name its picture takes in docs/
//   window_shot --check   makes and photographs every window; fails when one cannot be made
// A window is added with one entry in shots() below: its name, its picture's file name and a
// function that makes it with sample content.
#include "base/ui/components/html_color_edit.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_date.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/components/labelled_spin.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/components/picture_combo_box.h"
#include "base/ui/components/textured_panel.h"
#include "tools/ui/frm_bpm.h"
#include "window_shot.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The counter after ten taps half a second apart, still counting.
std::unique_ptr<QWidget> bpmCounter()
{
    // The time is shared by this function and the form's lambda. The lambda's copy of the pointer
    // keeps it alive after the return, when the form may still ask for it.
    auto clock = std::make_shared<qint64>(0);
    auto form = std::make_unique<TfrmBPM>(nullptr, [clock] { return *clock; });
    auto* beat = form->findChild<QPushButton*>("beat");
    beat->click();
    // The click before the loop falls at 0 ms and the loop adds ten more, at 500 to 5000 ms. That
    // makes ten intervals of 500 ms, a steady 120 beats per minute that does not depend on the
    // real time.
    for (int tap = 1; tap <= 10; ++tap) {
        *clock = tap * 500;
        form->TimerTick();
        beat->click();
    }
    *clock = 5200;
    form->TimerTick();
    return form;
}

// A woven look in the colours of a light skin.
QPixmap sampleTexture()
{
    QPixmap texture(12, 12);
    texture.fill(QColor(226, 221, 206));
    QPainter p(&texture);
    p.setPen(QColor(206, 199, 180));
    // i takes 0, 4 and 8, and the furthest mark ends at 10, so the pattern stays inside the
    // 12-pixel tile.
    for (int i = 0; i < 12; i += 4) {
        p.drawLine(i, 0, i, 2);
        p.drawLine(0, i + 2, 2, i + 2);
        p.drawLine(i + 2, 6, i + 2, 8);
        p.drawLine(6, i, 8, i);
    }
    return texture;
}

QIcon swatchIcon(const QColor& color)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(color.darker(140));
    p.setBrush(color);
    p.drawRoundedRect(2, 4, 19, 15, 3, 3);
    return QIcon(picture);
}

// Every interface component on one textured panel, filled as an editor shows a file.
std::unique_ptr<QWidget> components()
{
    auto panel = std::make_unique<TTexturedPanel>();
    panel->setWindowTitle("Interface components");
    panel->SetTexture(sampleTexture());
    // The layout belongs to the panel, and addWidget below makes the panel the parent of each
    // widget. The bare pointers need no delete, but a widget created here and never added to the
    // grid would leak.
    auto* grid = new QGridLayout(panel.get());
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);

    auto* artist = new TLabelledComboBox("&Artist/Group", TLabelledComboBox::Kind::Editable);
    artist->SetItems({"Marta Vell", "Northern Lights", "The Quiet Hours"});
    artist->SetText("Northern Lights");
    artist->SetLocked(true);
    auto* title = new TLabelledEdit("&Title");
    title->SetText("Open Water");
    auto* genre = new TLabelledComboBox("&Genre", TLabelledComboBox::Kind::DropDownList);
    genre->SetItems({"Ambient", "Jazz", "Pop", "Rock"});
    genre->SetText("Jazz");
    auto* year = new TLabelledSpin("Recording &Year");
    year->SetSaveBoxVisible(true);
    year->SetValue(1998);
    year->SetSaved(true);
    auto* date = new TLabelledMaskEdit("Recording &Date");
    date->SetInputMask("99-99;0");
    date->SetSaveBoxVisible(true);
    date->SetText("05-17");
    auto* bpm = new TLabelledMaskEdit("&BPM");
    bpm->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
    bpm->SetSaveBoxVisible(true);
    // The text fills the mask's three and two digits, hence 095 for 95. The decimal point is the
    // locale's, so it reads 095.50 or 095,50.
    bpm->SetText("095" + QLocale().decimalPoint() + "50");
    bpm->SetSaved(true);
    auto* track = new TLabelledTrack("Trac&k");
    track->SetText("5/12");
    track->SetSaved(true);
    track->SetTotalLocked(true);
    auto* purchase = new TLabelledDate("Date Of &Purchase");
    purchase->SetValue(QDate(2004, 3, 21));

    auto* pictureType = new TPictureComboBox;
    pictureType->SetItems(QList<TPictureComboBox::Item>{
        {swatchIcon(QColor(200, 200, 200)), "Other"},
        {swatchIcon(QColor(70, 120, 200)), "Cover (front)"},
        {swatchIcon(QColor(200, 120, 70)), "Cover (back)"},
    });
    pictureType->SetValue(1);
    auto* color = new THtmlColorEdit;
    color->SetText("#456789");
    auto* badColor = new THtmlColorEdit;
    badColor->SetText("#45G789");

    grid->addWidget(artist, 0, 0);
    grid->addWidget(title, 0, 1);
    grid->addWidget(genre, 1, 0);
    grid->addWidget(year, 1, 1);
    grid->addWidget(date, 2, 0);
    grid->addWidget(bpm, 2, 1);
    grid->addWidget(track, 3, 0);
    grid->addWidget(purchase, 3, 1);
    grid->addWidget(new QLabel("Picture Type"), 4, 0);
    grid->addWidget(new QLabel("Table headers (HTML colour)"), 4, 1);
    grid->addWidget(pictureType, 5, 0);
    grid->addWidget(color, 5, 1);
    grid->addWidget(new QLabel("Not a colour"), 6, 1);
    grid->addWidget(badColor, 7, 1);
    // resize marks the window as sized, so photograph keeps the width of 620. The height of 0 does
    // not last: the layout's minimum size raises it.
    panel->resize(620, 0);
    return panel;
}

// The table is built on the first call and kept until the program ends, so the reference stays
// valid. Its entries hold the function that makes a window, not the window itself. --list follows
// the table's order, and if two entries shared a name, a request by NAME would find the first.
const std::vector<Shot>& shots()
{
    static const std::vector<Shot> table = [] {
        std::vector<Shot> all = {
            {"bpm-counter", "bpm-counter.png", bpmCounter},
            {"components", "interface-components.png", components},
        };
        for (std::vector<Shot> more : {EditorShots(), ListShots(), BatchToolShots(), AteShots(),
                                        CatalogueShots(), NamingShots(), AlbumShots(),
                                        PreferencesShots()})
            all.insert(all.end(), more.begin(), more.end());
        for (const Shot& shot : EncodingShots())
            all.push_back(shot);
        return all;
    }();
    return table;
}

QImage photograph(QWidget& window)
{
    // A window given a size keeps it; the others take the size their contents ask for.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    window.show();
    // No event loop runs here, so the pending show, layout and paint events are delivered by hand
    // before the picture is taken.
    QApplication::processEvents();
    return window.grab().toImage();
}

} // namespace

QString SampleMusicFolder()
{
    // Removed after main returns, when every window is gone.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    // Each call makes another folder, with the X characters replaced by random ones. The vector
    // holds pointers, so a folder object stays where it is when the vector grows.
    folders.push_back(std::make_unique<QTemporaryDir>(QDir::tempPath() + "/Music-XXXXXX"));
    return folders.back()->path();
}

int main(int argc, char** argv)
{
    // Widgets and pixmaps need the application object, so it comes before any shot is made. Qt
    // takes its own options, such as -platform, out of the arguments, so the comparisons with args
    // below do not see them.
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (args == QStringList{"--list"}) {
        for (const Shot& shot : shots())
            out << shot.name << ' ' << shot.file << '\n';
        return 0;
    }
    if (args == QStringList{"--check"}) {
        int failures = 0;
        for (const Shot& shot : shots()) {
            // The window is destroyed at the end of each round, before the next one is made.
            const std::unique_ptr<QWidget> window = shot.make();
            const QImage image = photograph(*window);
            // A null image or one under 50 pixels either way counts as a failure, but the loop
            // goes on, so one run can name several such windows.
            if (image.isNull() || image.width() < 50 || image.height() < 50) {
                err << shot.name << ": no picture\n";
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    }
    if (args.size() == 2) {
        for (const Shot& shot : shots()) {
            if (shot.name != args[0])
                continue;
            const std::unique_ptr<QWidget> window = shot.make();
            // The format is fixed, so the output file gets PNG data whatever its extension.
            if (!photograph(*window).save(args[1], "PNG")) {
                err << "Could not write " << args[1] << '\n';
                return 1;
            }
            return 0;
        }
        err << "No window named " << args[0] << "; --list names them\n";
        // Exit code 2 stands for a request that cannot be understood, 1 for a picture that failed.
        return 2;
    }
    err << "Usage: window_shot NAME OUT.png | --list | --check\n";
    return 2;
}
