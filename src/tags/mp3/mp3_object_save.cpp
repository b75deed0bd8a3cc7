/*
 * Writes MP3 tags to disk in three ways: a full rewrite of a file from its parts, a single tag as
 * the whole content of a file, and a cached tag applied to an existing target. The full rewrite
 * relies on what an earlier load left in the object: the audio range and the size, time and inode
 * of the loaded file. The cached writes use only the options and leave the byte work to tagcache.
 * The rewrite and the cached writes can both lift a target's read-only mode for the duration of
 * the write, if OverrideReadOnly allows it.
 */
#include "tags/mp3/mp3_object.h"

#include "tags/file/file_access.h"
#include "tags/file/safe_rewrite.h"
#include "tags/file/tag_cache.h"

#include <string_view>

namespace {

const char* const kWriteProtected =
    "Couldn't save file:\r\r%s\r\rThe file is write protected, and Orvane couldn't override "
    "that.\r\rPossible reasons for this is that the file might be placed on an CD-ROM";

// Only the first "%s" is replaced and the inserted value is not searched again, so a file name
// that itself contains "%s" comes out as it is. A pattern without the placeholder is returned
// unchanged and the value is dropped.
std::string format(std::string_view pattern, const std::string& value)
{
    const auto at = pattern.find("%s");
    if (at == std::string_view::npos)
        return std::string(pattern);
    std::string text(pattern.substr(0, at));
    text.append(value).append(pattern.substr(at + 2));
    return text;
}

// The prefix and the error are joined without a separator, so the prefix has to bring its own line
// end.
Status saveError(const char* prefix, const std::string& error, const std::string& fileName)
{
    std::string text(prefix);
    text.append(error).append("\r File:").append(fileName);
    return Status::failure(std::move(text));
}

} // namespace

// Collects the new content in file order: ID3v2 tag, audio, Lyrics3 block, ID3v1 tag. A part whose
// flag is false is not added. The commit comes last, after the parts have been rendered or read
// without an error.
Status TMP3Object::SaveFile(const std::string& fileName, bool writeID3v2, bool writeID3v1,
                            bool writeLyrics3)
{
    // Without the audio of a load the file would lose its audio: refuse rather than destroy it.
    if (!m_audioLoaded)
        return saveError("MP3Object: SaveFile Error: \r",
                         "The audio of the file was not loaded, so the file cannot be rewritten.",
                         fileName);
    // Writing over a tag that was not understood would lose what it holds.
    if (writeID3v2 && !m_id3v2Broken.empty() && !m_options.ReplaceBrokenTag)
        return saveError("MP3Object: SaveFile Error: \r",
                         "The ID3v2 tag cannot be read (" + m_id3v2Broken +
                             "), so it was not replaced: its contents would be lost.",
                         fileName);
    unsigned previousMode = 0;
    bool clearedReadOnly = false;
    // A writable file skips this block, and restore then does nothing. If clearing is not allowed
    // or fails, the method returns here with no mode to put back.
    if (isReadOnly(fileName)) {
        if (!m_options.OverrideReadOnly || !clearReadOnly(fileName, previousMode))
            return Status::failure(format(kWriteProtected, fileName));
        clearedReadOnly = true;
    }
    // Each return below has to call this first, or a file that was read-only would stay writable.
    auto restore = [&] {
        if (clearedReadOnly)
            restoreMode(fileName, previousMode);
    };

    SafeRewrite rewrite(fileName);
    if (writeID3v2) {
        auto tag = m_id3v2->Render(m_options.WriteVersion3 ? TID32WriteVersion::Version3
                                                           : TID32WriteVersion::Version4);
        if (!tag.Ok) {
            restore();
            return saveError("MP3Object: SaveFile Error: \r", tag.Error, fileName);
        }
        rewrite.addBytes(std::move(tag.Bytes));
    }
    // The audio is streamed from the file it was loaded from; no audio is nothing to write.
    // Audio of a file that was changed, replaced or removed since its load would be stale.
    FileReader source(m_fileName);
    // Tested even when there is no audio to copy, and against the loaded file rather than the
    // target, so saving under another name also needs an unchanged source. The inode tells a
    // replacement apart even if its size and time are the same.
    if (!source.isOpen() || source.length() != m_fileSize || source.modified() != m_fileModified ||
        source.inode() != m_fileInode) {
        restore();
        return saveError("MP3Object: SaveFile Error: \r", "The file changed since it was read.",
                         fileName);
    }
    if (m_audioSize > 0) {
        // The names are compared as text. For a different name the audio is read into memory as a
        // whole, because the original range is a range of the file being rewritten. A short read
        // gives fewer bytes than m_audioSize and ends the save before the commit.
        if (fileName != m_fileName) {
            ByteVector audio = source.read(m_audioStart, static_cast<std::size_t>(m_audioSize));
            if (static_cast<std::int64_t>(audio.size()) != m_audioSize) {
                restore();
                return saveError("MP3Object: SaveFile Error: \r",
                                 "Couldn't save the file. 0 bytes written.", fileName);
            }
            rewrite.addBytes(std::move(audio));
        } else {
            rewrite.addOriginalRange(m_audioStart, m_audioSize);
        }
    }
    if (writeLyrics3) {
        auto block = m_lyrics3.Render();
        if (!block.Ok) {
            restore();
            return saveError("MP3Object: SaveFile Error: \r", block.Error, fileName);
        }
        rewrite.addBytes(std::move(block.Bytes));
    }
    // ID3v1 readers look for the tag at the very end of the file, so it has to be the last part
    // added, with the Lyrics3 block directly before it.
    if (writeID3v1)
        rewrite.addBytes(m_id3v1.Render());
    Status written = rewrite.commit();
    // Runs before the result is looked at, so the mode comes back after a failed commit too.
    restore();
    if (!written)
        return saveError("MP3Object: SaveFile Error: \r", written.message(), fileName);
    return {};
}

// The rendered tag is the entire content passed on, without audio, so fileName must not name an
// audio file that is to be kept.
Status TMP3Object::SaveID3v2ToFile(const std::string& fileName) const
{
    auto tag = m_id3v2->Render(m_options.WriteVersion3 ? TID32WriteVersion::Version3
                                                       : TID32WriteVersion::Version4);
    if (!tag.Ok)
        return saveError("MP3Object: SaveID32 Error: \r", tag.Error, fileName);
    Status s = writeWholeFile(fileName, tag.Bytes);
    if (!s)
        return saveError("MP3Object: SaveID32 Error: \r", s.message(), fileName);
    return {};
}

Status TMP3Object::SaveID3v1ToFile(const std::string& fileName) const
{
    Status s = writeWholeFile(fileName, m_id3v1.Render());
    if (!s)
        return saveError("MP3Object: SaveID31 Error: \r", s.message(), fileName);
    return {};
}

std::int64_t TMP3Object::ID3v2SizeOnDisk(const std::string& fileName)
{
    return TID32Object::SizeOnDisk(fileName);
}

namespace {

// Follows the same option as SaveFile, so cached and direct writes ask for the same tag version.
tagcache::WriteVersion versionOf(const TMP3Options& options)
{
    return options.WriteVersion3 ? tagcache::WriteVersion::V3 : tagcache::WriteVersion::V4;
}

// The cached tag goes in whole: in place when it fits, else by a rewrite; the sizes the callers
// found are the ones the commit finds again.
constexpr std::int64_t kDefaultPadding = 2048;

} // namespace

// The size arguments are ignored; the call is the same as in ApplyCachedID3v2Equal.
Status TMP3Object::ApplyCachedID3v2Smaller(const std::string& target, const std::string& cacheFile,
                                           std::int64_t, std::int64_t) const
{
    return withReadOnlyCleared(target, [&] {
        return tagcache::ApplyCachedID3v2(target, cacheFile, kDefaultPadding, versionOf(m_options));
    });
}

Status TMP3Object::ApplyCachedID3v2Equal(const std::string& target, const std::string& cacheFile,
                                         std::int64_t) const
{
    return withReadOnlyCleared(target, [&] {
        return tagcache::ApplyCachedID3v2(target, cacheFile, kDefaultPadding, versionOf(m_options));
    });
}

// Differs from the other two variants in passing on the caller's padding instead of
// kDefaultPadding.
Status TMP3Object::ApplyCachedID3v2Larger(const std::string& target, const std::string& cacheFile,
                                          std::int64_t padding, std::int64_t, std::int64_t) const
{
    return withReadOnlyCleared(target, [&] {
        return tagcache::ApplyCachedID3v2(target, cacheFile, padding, versionOf(m_options));
    });
}

Status TMP3Object::ApplyCachedID3v1(const std::string& target, const std::string& cacheFile) const
{
    return withReadOnlyCleared(target,
                               [&] { return tagcache::ApplyCachedID3v1(target, cacheFile); });
}

// Runs write at most once, between clearing and restoring the mode. If the protection cannot be
// lifted, write is not called at all. Its Status is returned unchanged, and the mode is restored
// whether it succeeded or not.
Status TMP3Object::withReadOnlyCleared(const std::string& target,
                                       const std::function<Status()>& write) const
{
    unsigned previousMode = 0;
    bool cleared = false;
    if (isReadOnly(target)) {
        if (!m_options.OverrideReadOnly || !clearReadOnly(target, previousMode))
            return Status::failure(format(kWriteProtected, target));
        cleared = true;
    }
    Status s = write();
    if (cleared)
        restoreMode(target, previousMode);
    return s;
}
