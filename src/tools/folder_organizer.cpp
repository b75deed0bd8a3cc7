/*
 * Sorts files into folders named after their tags. Plan reads each file's tags, builds a target
 * path from the chosen levels, and notes files that are unreadable, already in place or whose
 * target is taken; it changes nothing on disk. Perform works from the stored steps without reading
 * tags again: it checks the target anew, creates missing folders and has the placement functions
 * copy or move the file.
 */
#include "tools/folder_organizer.h"

#include "base/files/local_path.h"
#include "base/files/program_folder.h"
#include "tags/file/file_access.h"
#include "tools/file_placement.h"

#include <QSet>
#include <cerrno>
#include <sys/stat.h>

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isFolder(const QString& path)
{
    struct stat st {};
    return ::stat(LocalPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so even a link that leads nowhere counts as a taken name.
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(LocalPath(path).c_str(), &st) == 0;
}

// A field name not listed here gives an empty value. The names must match those of OrganizerFields
// letter for letter.
QString fieldValue(const TMP3Object& m, const QString& field)
{
    std::string value;
    if (field == "Artist")
        value = m.GetArtist();
    else if (field == "Album")
        value = m.GetAlbum();
    else if (field == "BPM")
        value = m.GetBPM();
    else if (field == "Genre")
        value = m.GetGenre();
    else if (field == "Mood")
        value = m.GetFrameText("TMOO");
    else if (field == "Release Year")
        value = m.GetYear();
    return QString::fromStdString(value);
}

QString undefinedLevel(const QString& field, const FolderOrganizerOptions& o)
{
    // With the undefined name "None", Mood gives "None (Mood)" and Release Year gives "None
    // (Year)", before illegal characters are replaced. If the result is not a safe level, the
    // fixed "_undefined" takes the place of the user's name.
    const QString suffix = field == "Release Year" ? QString(" (Year)") : " (" + field + ")";
    const QString name = ReplaceIllegalChars(o.undefinedName + suffix, o.illegal);
    return IsSafeFolderLevel(name) ? name : "_undefined" + suffix;
}

QString fileNameOf(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the whole string is the name.
    return path.mid(path.lastIndexOf('/') + 1);
}

QString takenText(const FolderOrganizer::Step& step)
{
    return QString("%1 was left where it is: %2 exists already.").arg(step.file, step.target);
}

} // namespace

const QStringList& OrganizerFields()
{
    static const QStringList fields = {"Artist", "Album", "BPM", "Genre", "Mood", "Release Year"};
    return fields;
}

QString OrganizerFieldByName(const QString& name)
{
    // Case, outer spaces, hyphens and underscores do not matter: "release_year" and "Release-Year"
    // both find "Release Year", as does the short "year". An unknown name gives an empty string.
    QString key = name.trimmed().toLower();
    key.replace('-', ' ').replace('_', ' ');
    if (key == "year")
        return "Release Year";
    for (const QString& field : OrganizerFields())
        if (field.toLower() == key)
            return field;
    return {};
}

QString FolderLevelName(const TMP3Object& file, const QString& field,
                        const FolderOrganizerOptions& options)
{
    QString value = fieldValue(file, field).trimmed();
    if (field != "Release Year")
        value = ReplaceIllegalChars(value, options.illegal);
    // Tag text is free text, so it becomes a folder name only if it passes this check; otherwise
    // the file goes into the field's undefined folder.
    return IsSafeFolderLevel(value) ? value : undefinedLevel(field, options);
}

FolderOrganizer FolderOrganizer::Plan(const QStringList& files, const QList<int>& rows,
                                      const FolderOrganizerOptions& options,
                                      const TMP3Options& mp3)
{
    FolderOrganizer plan;
    plan.m_options = options;
    // Level names are appended directly to this. Perform builds it the same way and cuts it off by
    // length, so the two must stay alike.
    const QString root = AddTrailingBackslash(options.destination);
    // Planning goes on without the folder, so a preview is still possible; Perform then fails
    // every step with this text.
    if (!isFolder(options.destination))
        plan.m_destinationProblem =
            QString("The destination folder %1 does not exist.").arg(options.destination);
    QSet<QString> taken;
    for (int i = 0; i < files.size(); ++i) {
        Step step;
        step.file = files[i];
        // Rows run parallel to the files; -1 stands for a file without one.
        step.row = i < rows.size() ? rows[i] : -1;
        TMP3Object m(mp3);
        const Status loaded = m.LoadFromFile(LocalPath(files[i]), false);
        if (!loaded) {
            step.note = Step::Note::Unreadable;
            step.problem = QString::fromStdString(loaded.message());
            plan.m_steps.push_back(std::move(step));
            continue;
        }
        step.folder = root;
        for (const QString& field : options.levels)
            step.folder += FolderLevelName(m, field, options) + "/";
        // With destination /music and levels Artist and Album, /in/a.mp3 becomes
        // /music/<artist>/<album>/a.mp3.
        step.target = step.folder + fileNameOf(files[i]);
        // Must come before the test for a taken name: a file already in place would otherwise find
        // itself there and be noted as taken.
        if (canonicalPath(LocalPath(step.target)) == canonicalPath(LocalPath(step.file))) {
            step.note = Step::Note::InPlace;
        } else if (taken.contains(step.target) || exists(step.target)) {
            step.note = Step::Note::Taken;
            step.problem = takenText(step);
        }
        // Remembers targets that do not exist on disk yet. If /a/x.mp3 and /b/x.mp3 have the same
        // tags, the first claims the target and the second is noted as taken.
        taken.insert(step.target);
        plan.m_steps.push_back(std::move(step));
    }
    return plan;
}

std::vector<FileResult> FolderOrganizer::Perform(
    BatchProgress& progress, const std::function<void(int, const QString&)>& moved) const
{
    std::vector<FileResult> results;
    const int total = static_cast<int>(m_steps.size());
    progress.SetMaximum(total);
    if (!m_destinationProblem.isEmpty()) {
        for (const Step& step : m_steps)
            results.push_back({step.file, Result::failure(m_destinationProblem)});
        return results;
    }
    const QString root = AddTrailingBackslash(m_options.destination);
    // Also decides about the moved callback, which is called only after a successful move, never
    // for a copy.
    const bool move = m_options.method == FolderOrganizerOptions::Method::Move;
    for (int i = 0; i < total && !progress.StopRequested(); ++i) {
        const Step& step = m_steps[std::size_t(i)];
        progress.StepFile(i + 1, total);
        FileResult result{step.file, {}};
        if (step.note == Step::Note::Unreadable)
            result.result.fail(step.problem);
        // A file in place gets a result without a failure. A taken note does not end the step
        // here: the target is tested again below, so the file can still go there if the name is
        // free by now.
        if (step.note == Step::Note::Unreadable || step.note == Step::Note::InPlace) {
            results.push_back(std::move(result));
            continue;
        }
        // Looked at again now: an earlier file of the batch may have taken the name.
        if (exists(step.target)) {
            result.result.fail(takenText(step));
            results.push_back(std::move(result));
            continue;
        }
        // The chain of folders, created level by level below the destination.
        QString path = root;
        bool made = true;
        // For a folder root + "X/Y/" this gives "X" and "Y"; the empty part after the last slash
        // is skipped.
        for (const QString& level : step.folder.mid(root.size()).split('/', Qt::SkipEmptyParts)) {
            // The folder is tested again after a failed mkdir, because another program may have
            // created it in between; that is no error.
            path += level + "/";
            // A name taken by something that is no folder fails too.
            if (!isFolder(path) && ::mkdir(LocalPath(path).c_str(), 0777) != 0 &&
                !isFolder(path)) {
                result.result.fail(QString("Unable to create the dir: %1").arg(path));
                made = false;
                break;
            }
        }
        if (made) {
            const std::string source = LocalPath(step.file), target = LocalPath(step.target);
            // Placement refuses a taken name by itself, which covers a file that appears after the
            // test above.
            const Status done = move ? placement::MoveNoReplace(source, target)
                                     : placement::CopyNoReplace(source, target);
            if (!done)
                result.result.fail(QString::fromStdString(done.message()));
            else if (move && moved)
                moved(step.row, step.folder);
        }
        results.push_back(std::move(result));
    }
    // After a stop there are fewer results than steps; the remaining files were not touched.
    return results;
}
