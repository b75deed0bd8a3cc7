// Where the catalogue lives, on the "Database Content" page of the Preferences.
#include "app/preferences/ui/frm_preferences.h"

#include "app/preferences/catalogue_connection.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Creates the controls without values; loadCatalogueConnection fills them and sets which are
// enabled.
QWidget* TfrmPreferences::makeCatalogueBox(QWidget* parent)
{
    auto* box = new QGroupBox("Catalogue", parent);
    box->setObjectName("gbCatalogue");
    rbCatalogueFile = new QRadioButton("Catalogue file of this computer", box);
    rbCatalogueFile->setObjectName("rbCatalogueFile");
    rbCatalogueServer = new QRadioButton("PostgreSQL server", box);
    rbCatalogueServer->setObjectName("rbCatalogueServer");
    edtServerHost = new QLineEdit(box);
    edtServerHost->setObjectName("edtServerHost");
    edtServerPort = new QSpinBox(box);
    edtServerPort->setObjectName("edtServerPort");
    // The spin box also clamps values set by code, so a stored 0 would appear as 1.
    edtServerPort->setRange(1, 65535);
    edtServerDatabase = new QLineEdit(box);
    edtServerDatabase->setObjectName("edtServerDatabase");
    edtServerUser = new QLineEdit(box);
    edtServerUser->setObjectName("edtServerUser");
    edtServerPassword = new QLineEdit(box);
    edtServerPassword->setObjectName("edtServerPassword");
    // A password is never shown.
    edtServerPassword->setEchoMode(QLineEdit::Password);
    edtServerPassword->setPlaceholderText("empty: ~/.pgpass");

    auto* server = new QFormLayout;
    server->addRow("Host:", edtServerHost);
    server->addRow("Port:", edtServerPort);
    server->addRow("Database:", edtServerDatabase);
    server->addRow("User:", edtServerUser);
    server->addRow("Password:", edtServerPassword);
    auto* note = new QLabel("Taken when Orvane starts next.", box);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(rbCatalogueFile);
    layout->addWidget(rbCatalogueServer);
    layout->addLayout(server);
    layout->addWidget(note);
    layout->addStretch();

    // One connection is enough: the two radio buttons share a parent and exclude each other, so
    // choosing the file unchecks the server button and this runs with false.
    connect(rbCatalogueServer, &QRadioButton::toggled, this, [this](bool on) {
        for (QWidget* field : std::initializer_list<QWidget*>{
                 edtServerHost, edtServerPort, edtServerDatabase, edtServerUser, edtServerPassword})
            field->setEnabled(on);
    });
    return box;
}

void TfrmPreferences::loadCatalogueConnection()
{
    const CatalogueConnection c = ReadCatalogueConnection(m_settings);
    // A checked button of an exclusive pair ignores setChecked(false). The change is made by
    // whichever of these two calls passes true, which releases the other button.
    rbCatalogueFile->setChecked(!c.server);
    rbCatalogueServer->setChecked(c.server);
    edtServerHost->setText(c.host);
    edtServerPort->setValue(c.port);
    edtServerDatabase->setText(c.database);
    edtServerUser->setText(c.user);
    edtServerPassword->setText(c.password);
    // toggled is sent only when the state changes. The server button starts unchecked, so loading
    // a file catalogue would send nothing and leave the fields enabled without this loop.
    for (QWidget* field : std::initializer_list<QWidget*>{
             edtServerHost, edtServerPort, edtServerDatabase, edtServerUser, edtServerPassword})
        field->setEnabled(c.server);
}

// The server fields are written even when the file is chosen, so their details are still there
// when the user switches back.
void TfrmPreferences::writeCatalogueConnection()
{
    CatalogueConnection c;
    c.server = rbCatalogueServer->isChecked();
    c.host = edtServerHost->text().trimmed();
    c.port = edtServerPort->value();
    c.database = edtServerDatabase->text().trimmed();
    c.user = edtServerUser->text().trimmed();
    // Not trimmed like the other texts, because a space can be part of a password.
    c.password = edtServerPassword->text();
    WriteCatalogueConnection(m_settings, c);
}
