#pragma once

#include "explorer/ate_values.h"

#include <QDialog>

#include <functional>
#include <vector>

// A frame of any editable kind, one input per field of its description: texts, a language from
// the language table, numbers, a picture type or "received as" from their names, bytes loaded
// from and saved to files.
class TfrmATEFrameDialog : public QDialog
{
    Q_OBJECT
public:
    TfrmATEFrameDialog(const AteRow& row, QWidget* parent = nullptr);

    AteRow Row() const;

private:
    AteRow m_row;
    // Reads each input back into its field's value.
    std::vector<std::function<void(AteRow&)>> m_readers;
};
