#pragma once

#include "explorer/simple_tag_values.h"

#include <QDialog>

#include <functional>
#include <map>

class MainServices;
class QCheckBox;
class QLineEdit;
class TLabelledField;
class TRegObject;

// "Simple Tag Editor": corrects the tags another window has prepared for one file in the tag
// cache. It reads and writes those cached tags only, never the audio file itself.
class TfrmSimpleTagEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmSimpleTagEdit(MainServices& services, TRegObject& settings, QWidget* parent = nullptr);

    // Fills the lists, clears every unlocked field and updates which fields are enabled.
    void Prepare();
    // Shows the file's name and the values of its cached tags; a locked field keeps its value.
    void OpenFile(const QString& fileName);
    // Writes the chosen tags into the cache files ("&Ok"); false with the user told why.
    bool SaveCachedTags();

    TLabelledField* Field(SimpleField field) const { return m_fields.at(field); }
    QCheckBox* SaveID3v1Box() const { return m_saveV1; }
    QCheckBox* SaveID3v2Box() const { return m_saveV2; }
    SimpleCacheFiles CacheFiles() const { return m_caches; }

    // How the dialog tells the user things and opens the tempo counter (tests replace them).
    std::function<void(const QString& text)> inform;
    std::function<std::optional<QString>()> countBPM;

private:
    void addField(SimpleField field, TLabelledField* widget);
    SimpleTagValues formValues() const;
    void showValue(SimpleField field, const SimpleFieldValue& value);
    void updateEnabled();
    void transformOnLeave(TLabelledField* field);

    MainServices& m_services;
    TRegObject& m_settings;
    QString m_fileName;
    SimpleCacheFiles m_caches;
    SimpleCachedTags m_opened;
    SimpleTagValues m_shown;
    std::map<SimpleField, TLabelledField*> m_fields;
    QLineEdit* m_file;
    QCheckBox* m_saveV1;
    QCheckBox* m_saveV2;
    QCheckBox* m_capitalizer;
};
