#pragma once

#include "tags/mp3/mp3_object.h"

#include <QDialog>
#include <functional>

class MainServices;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class TMP3ListView;

// "Orvane - Match to time": selects the rows of a file list whose play times add up to less
// than a target time, first fit in list order.
class TmatchtoTimeForm : public QDialog
{
    Q_OBJECT
public:
    TmatchtoTimeForm(MainServices& services, TMP3Options options, QWidget* parent = nullptr);

    void SetListView(TMP3ListView* listView) { m_list = listView; }

    // The target in seconds as the window's choices give it.
    std::int64_t TargetSeconds() const;
    void SetTotalTimeChoice(int index);
    void SetUserDefinedMinutes(bool on, int minutes);
    // Reads the rows' play times, changes the list's selection, tells the total and closes.
    void OkBtnClick();

    // How the window tells; tests replace it.
    std::function<void(const QString& message)> inform;

private:
    void userDefinedChanged();

    MainServices& m_services;
    TMP3Options m_options;
    TMP3ListView* m_list = nullptr;
    QGroupBox* m_totalTime;
    QButtonGroup* m_choices;
    QCheckBox* m_userDefined;
    QSpinBox* m_minutes;
    QLabel* m_minutesLabel;
};
