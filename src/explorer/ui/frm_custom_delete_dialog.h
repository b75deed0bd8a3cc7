#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

// What happens to the files of the rows being removed.
enum class DeleteChoice { ListOnly, RecycleBin, Harddisk };

// "Confirm Delete": the message and the two delete choices, neither chosen at first.
class TfrmCustomDeleteDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCustomDeleteDialog(const QString& message, QWidget* parent = nullptr);
    DeleteChoice Choice() const;

    QLabel* lblMessage;
    QRadioButton* rbRecycle;
    QRadioButton* rbHarddisk;
};
