#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemView;
class PlayerControl;
class TSkinObject;

// The services of the main window that other windows call.
class MainServices
{
public:
    virtual ~MainServices() = default;

    // Writes the cached tags into the audio file and shows what went wrong; true when every
    // cached tag was written.
    virtual bool CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                                  const QString& id3v1CacheFile) = 0;
    // True when the file can be written now; otherwise offers to stop the player and retry.
    virtual bool WaitUntilWritable(const QString& fileName) = 0;

    // The mask of the files lists take ("WildFileAdd" chooses it; the frame follows changes).
    virtual QString GetAudioFileMask() const = 0;

    // The progress window.
    virtual void actCreateProgress() = 0;
    virtual void actDeleteProgress() = 0;
    virtual bool ProgressExists() const = 0;
    // The user asked the running batch to stop (the progress window's Stop button).
    virtual bool ProgressCancelled() const = 0;
    virtual void SetProgressCommand(const QString& text, int animation) = 0;
    virtual void SetProgressMax(int maximum) = 0;
    virtual void StepProgress() = 0;
    virtual void StepProgressText(const QString& text) = 0;
    virtual void ShowProgressImage(int tile) = 0;
    virtual void AnimateProgress() = 0;
    virtual void LowerProgressCommand() = 0;

    virtual void UpdateMoveActions(QAbstractItemView* listView) = 0;
    virtual void UpdateCloseAll() = 0;

    // Set by a file list window while it deletes files itself (delete notices are ignored).
    virtual void SetOwnDelete(bool on) = 0;
    // Set by a file list window while one of its rows is selected (keeps Play usable).
    virtual void SetFileSelected(bool on) = 0;

    // A file list window calls this when its rows changed, so their folders are watched.
    virtual void UpdateWatchedFolders() = 0;

    // Null when no player controller is available.
    virtual PlayerControl* Player() = 0;
    // The play-state panel of the status bar ("Playing: ...").
    virtual void ShowPlayerState(const QString& text) = 0;
    virtual const TSkinObject& Skin() const = 0;
    // Opens the help page of a context number.
    virtual void ShowHelpContext(int context) = 0;

    // The user's text transforms (word rules and capitalisation) run over a text.
    virtual QString ApplyTextTransforms(const QString& text) = 0;
    // Rereads the action sequence and the rule options from the settings.
    virtual void ReloadTextTransformSettings() = 0;
    // Opens the Word / Character Converter on a page: 0 the word rules, 1 the capitaliser.
    virtual void ShowTextTransformSettings(int page) = 0;

    // The catalogue's value histories (tblArtists, tblTitles, ...): the texts typed before, for
    // the completion lists of the editors. Empty when no catalogue is open.
    virtual QStringList ReadValueHistory(const QString& table) = 0;
    virtual void AddValueHistory(const QString& table, const QString& text) = 0;
};
