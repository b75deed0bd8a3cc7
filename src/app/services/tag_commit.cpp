#include "app/services/tag_commit.h"

#include "app/program_folder.h"
#include "app/settings/reg_object.h"
#include "tags/file/file_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMinimumPadding = 2048;

const char* const kWriteProtected =
    "Couldn't save file:\r\r%1\r\rThe file is write protected, and Orvane couldn't override "
    "that.\r\rPossible reasons for this is that the file might be placed on an CD-ROM.";
const char* const kMissing =
    "Couldn't save file:\r\r%1\r\rThe file no longer exists; its tags were not written.";
const char* const kInUse =
    "Orvane was unable to write the tag for file: \r\r%1 \r\rA possible reason is that the file "
    "is either playing\ror that the file is in use outside Orvane.";

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

Status applyID3v2(const std::string& target, const std::string& cache,
                  const TagCommitOptions& options, const WritabilityCheck& writable,
                  const QString& fileName)
{
    const std::int64_t oldSize = tagcache::ID3v2SizeOnDisk(target);
    const std::int64_t newSize = tagcache::ID3v2SizeOnDisk(cache);
    if (newSize < 0) // a tag without frames: every frame goes
        return tagcache::RemoveAllFramesInPlace(target, oldSize, options.version);
    if (newSize < oldSize)
        return tagcache::ApplyCachedID3v2Smaller(target, cache, newSize, oldSize, options.version);
    if (newSize == oldSize)
        return tagcache::ApplyCachedID3v2Equal(target, cache, newSize, options.version);
    if (!writable(fileName))
        return Status::failure(QString(kInUse).arg(fileName).toStdString());
    return tagcache::ApplyCachedID3v2Larger(target, cache, options.padding, newSize, oldSize,
                                            options.version);
}

} // namespace

TagCommitOptions ReadTagCommitOptions(const TRegObject& settings)
{
    TagCommitOptions options;
    options.padding = std::max(settings.GetPadding(), kMinimumPadding);
    options.overrideReadOnly = settings.GetOverrideReadonly() != 0;
    options.version =
        settings.GetCompatibleMode() ? tagcache::WriteVersion::V3 : tagcache::WriteVersion::V4;
    return options;
}

bool IsWritable(const QString& fileName)
{
    if (isReadOnly(local(fileName)))
        return false;
    QFile file(fileName);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

TagCommitResult CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                                 const QString& id3v1CacheFile, const TagCommitOptions& given,
                                 const WritabilityCheck& writable)
{
    TagCommitResult result;
    TagCommitOptions options = given;
    options.padding = std::max(options.padding, kMinimumPadding);
    const std::string target = local(fileName);
    const bool hasV2 = !id3v2CacheFile.isEmpty() && QFileInfo(id3v2CacheFile).isFile();
    const bool hasV1 = !id3v1CacheFile.isEmpty() && QFileInfo(id3v1CacheFile).isFile();
    auto removeCaches = [&] {
        if (hasV2)
            QFile::remove(id3v2CacheFile);
        if (hasV1)
            QFile::remove(id3v1CacheFile);
    };
    auto fail = [&](const std::string& message) {
        result.ok = false;
        result.messages.append(QString::fromStdString(message));
    };

    // A file removed or renamed since it was edited must not come back holding only tags.
    if (!fileExists(target)) {
        fail(QString(kMissing).arg(fileName).toStdString());
        removeCaches();
        return result;
    }
    unsigned previousMode = 0;
    bool clearedReadOnly = false;
    if (isReadOnly(target)) {
        if (!options.overrideReadOnly || !clearReadOnly(target, previousMode)) {
            fail(QString(kWriteProtected).arg(fileName).toStdString());
            removeCaches();
            return result;
        }
        clearedReadOnly = true;
    }

    if (hasV2) {
        Status s = applyID3v2(target, local(id3v2CacheFile), options, writable, fileName);
        if (!s)
            fail(s.message());
    }
    if (hasV1) {
        Status s = tagcache::ApplyCachedID3v1(target, local(id3v1CacheFile));
        if (!s)
            fail(s.message());
    }
    removeCaches();
    if (clearedReadOnly)
        restoreMode(target, previousMode);
    return result;
}

QString GetTagCacheFolder(const TRegObject& settings)
{
    QString folder = AddTrailingBackslash(settings.GetCacheDir());
    QDir().mkpath(folder);
    return folder;
}

QString TagCacheFileName(const QString& cacheFolder, const QString& audioFile,
                         const QString& extension)
{
    return AddTrailingBackslash(cacheFolder) + QFileInfo(audioFile).fileName() + extension;
}
