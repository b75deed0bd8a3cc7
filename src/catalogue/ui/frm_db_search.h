#pragma once

#include "catalogue/catalogue_search.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/catalogue_tools.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class MainServices;
class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TRegObject;
class TdmOrvane;
class TfrmResultView;

// "Orvane - Search Database": finds catalogue records by one field (normal search) or by a list
// of conditions joined with AND and OR (advanced search). Each search opens a result window; the
// dialog stays open for further searches.
class TfrmDBSearch : public QDialog
{
    Q_OBJECT

public:
    TfrmDBSearch(MainServices& services, TRegObject& settings, TdmOrvane& catalogue,
                 CatalogueDialogs& dialogs, const CatalogueTools& tools,
                 QWidget* parent = nullptr);

    QTabWidget* pages = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;

    // Normal search: the item's radio button and its input (a QComboBox, QSpinBox or QLineEdit).
    QRadioButton* ItemButton(const QString& item) const;
    QWidget* ItemInput(const QString& item) const;
    QComboBox* ItemOperator(const QString& item) const;

    // Advanced search: the rows' widgets.
    struct ConditionRow
    {
        QComboBox* field = nullptr;
        QComboBox* op = nullptr;
        QWidget* value = nullptr;
        QComboBox* join = nullptr;
    };
    const QList<ConditionRow>& Rows() const { return m_rows; }
    void AddRow();
    void DeleteRow();
    // Sets the value input of a row, whatever its kind.
    static void SetInputText(QWidget* input, const QString& text);
    static QString InputText(const QWidget* input);

    // Builds the statement of the active page and opens a result window with it.
    void Search();
    // The result windows opened so far and still open.
    QList<TfrmResultView*> Results() const;

private:
    struct NormalItem
    {
        QRadioButton* button = nullptr;
        QWidget* input = nullptr;
        QComboBox* op = nullptr;
    };
    QWidget* makeNormalPage();
    QWidget* makeAdvancedPage();
    QWidget* makeValueInput(const QString& field, QWidget* parent);
    void fieldChanged(int row);

    MainServices& m_services;
    TRegObject& m_settings;
    TdmOrvane& m_catalogue;
    CatalogueDialogs& m_dialogs;
    const CatalogueTools& m_tools;
    QList<NormalItem> m_items; // in the order of cataloguesearch::NormalItems()
    QButtonGroup* m_itemGroup = nullptr;
    QGridLayout* m_rowsLayout = nullptr;
    QList<ConditionRow> m_rows;
    QList<QPointer<TfrmResultView>> m_results;
};
